/*
 * Pins down the rules of Record, a table with integer and string keys, and of RecordValue, the
 * value it stores: typed lookup, conversion to integers, iteration order, the list part, copying
 * and equality. Records are built in place from initializer lists and then read back through the
 * getters. The getters for strings and records return pointers, null when the key is absent or
 * holds another kind, while the others return optionals. No files or text are involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Record.h"

using engine::Record;
using engine::RecordKey;
using engine::RecordValue;

namespace {

// A whole number answers to both getNumber and getInteger, while 2.5 answers only to getNumber.
TEST(Record, TypedGettersAnswerOnlyForTheirKind) {
    const Record record{
        {"flag", true}, {"count", 3}, {"ratio", 2.5}, {"name", "close.png"}, {"rect", Record{{"x", 1}}}};
    struct Case {
        const char* key;
        bool isBool, isNumber, isInteger, isString, isRecord;
    };
    const Case cases[] = {
        {"flag", true, false, false, false, false},  {"count", false, true, true, false, false},
        {"ratio", false, true, false, false, false}, {"name", false, false, false, true, false},
        {"rect", false, false, false, false, true},  {"missing", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(record.getBool(c.key).has_value(), c.isBool);
        EXPECT_EQ(record.getNumber(c.key).has_value(), c.isNumber);
        EXPECT_EQ(record.getInteger(c.key).has_value(), c.isInteger);
        EXPECT_EQ(record.getString(c.key) != nullptr, c.isString);
        EXPECT_EQ(record.getRecord(c.key) != nullptr, c.isRecord);
    }
    EXPECT_EQ(record.getBool("flag"), true);
    EXPECT_EQ(record.getInteger("count"), 3);
    EXPECT_EQ(*record.getString("name"), "close.png");
    EXPECT_EQ(record.getRecord("rect")->getInteger("x"), 1);
}

TEST(Record, IntegerReadsOnlyIntegralNumbersInRange) {
    // Two to the 63rd is one more than the largest int64 and is exact as a double, while its
    // negative is the smallest int64 and fits. Comparing against the largest int64 turned into a
    // double would not do, because that rounds up to this very number.
    const double kTwo63 = 9223372036854775808.0;
    struct Case {
        double number;
        std::optional<std::int64_t> integer;
    };
    const Case cases[] = {
        {-20, -20},
        {0.5, std::nullopt},
        {-0.0, 0},
        {9007199254740992.0, 9007199254740992},
        {-kTwo63, std::numeric_limits<std::int64_t>::min()},
        {kTwo63, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RecordValue(c.number).asInteger(), c.integer);
    }
}

TEST(Record, IteratesIntegerKeysAscendingThenStringKeysByBytes) {
    Record record;
    for (RecordKey key : {RecordKey("b"), RecordKey(10), RecordKey("B"), RecordKey(-1), RecordKey(2),
                          RecordKey("\xc3\xa9"), RecordKey("a")}) {
        record.set(key, true);
    }
    std::vector<RecordKey> order;
    for (const auto& [key, value] : record) order.push_back(key);
    // Integers sort by value, so 10 follows 2. Strings sort by unsigned bytes: 0xc3 comes after
    // "b", where a signed char would put it before "B".
    const std::vector<RecordKey> expected{-1, 2, 10, "B", "a", "b", "\xc3\xa9"};
    EXPECT_EQ(order, expected);
}

TEST(Record, ListPartIsTheRunOfKeysFromOne) {
    Record record{{0, "zero"}, {1, "a"}, {2, "b"}, {4, "d"}, {"n", 1}};
    EXPECT_EQ(record.listSize(), 2u);
    // Keys 1 and 2 form the run, and key 4 is cut off by the gap. Appending writes to key 3, which
    // closes the gap, so the size jumps from 2 to 4. Keys 0 and "n" do not count.
    record.append("c");
    EXPECT_EQ(record.listSize(), 4u);
    EXPECT_EQ(*record.getString(3), "c");
    EXPECT_EQ(Record{}.listSize(), 0u);
    EXPECT_EQ((Record{{2, 1}}).listSize(), 0u);
}

TEST(Record, InsertKeepsAnExistingKeySetReplacesIt) {
    Record record;
    EXPECT_TRUE(record.insert("level", 1));
    EXPECT_FALSE(record.insert("level", 2));
    EXPECT_EQ(record.getInteger("level"), 1);
    // A set may change the kind of the value as well, here from a number to a string.
    record.set("level", "two");
    EXPECT_EQ(*record.getString("level"), "two");
    EXPECT_TRUE(record.erase("level"));
    EXPECT_FALSE(record.erase("level"));
    EXPECT_TRUE(record.empty());
}

TEST(Record, CopiesAreDeep) {
    Record original{{"grid", Record{{0, Record{{0, Record{{"value", 3}}}}}}}};
    Record copy = original;
    EXPECT_EQ(copy, original);
    // The change is made at the lowest level, so a copy that shared any nested record would alter
    // the original too.
    copy.getRecord("grid")->getRecord(0)->getRecord(0)->set("value", 4);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.getRecord("grid")->getRecord(0)->getRecord(0)->getInteger("value"), 3);
}

TEST(Record, ValueCanBeReplacedByPartOfItself) {
    // The new content lives inside the old one; replacing must take it out first.
    for (bool byMove : {false, true}) {
        // The loop variable is a separate copy, so there is still something to compare with once
        // the record holding the original has been replaced.
        for (RecordValue inner : {RecordValue(7), RecordValue("text"), RecordValue(Record{{"x", 1}})}) {
            Record record{{"outer", Record{{"inner", inner}}}};
            RecordValue& outer = *record.find("outer");
            // Refers to storage inside outer, so it must not be used after the assignment below.
            RecordValue& part = *outer.asRecord()->find("inner");
            if (byMove) {
                outer = std::move(part);
            } else {
                outer = part;
            }
            EXPECT_EQ(outer, inner);
        }
    }
}

TEST(Record, SetRecordReturnsTheStoredRecordForFillingInPlace) {
    Record save;
    // The reference leads to the record stored in save, not to a copy, so filling it afterwards
    // changes save.
    Record& grid = save.setRecord("gridData");
    grid.setRecord(0).set(0, 5);
    EXPECT_EQ(save.getRecord("gridData")->getRecord(0)->getInteger(0), 5);
}

TEST(Record, EqualityComparesKindsAndValues) {
    // The order in which entries are given plays no part. Kinds do, for keys as well as values: 1
    // differs from true and from "1".
    EXPECT_EQ((Record{{"a", 1}, {2, "b"}}), (Record{{2, "b"}, {"a", 1}}));
    EXPECT_NE((Record{{"a", 1}}), (Record{{"a", true}}));
    EXPECT_NE((Record{{"a", 1}}), (Record{{"a", "1"}}));
    EXPECT_NE((Record{{1, 1}}), (Record{{"1", 1}}));
    EXPECT_NE((Record{{"a", Record{}}}), (Record{{"a", Record{{1, 1}}}}));
    EXPECT_EQ(RecordValue(0.0), RecordValue(-0.0));
}

}  // namespace

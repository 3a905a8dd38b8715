/*
 * Checks the container helpers of sv::table on vectors and maps: searching, inserting and
 * removing, then copying and merging. The merge tests differ in which side wins for a key that
 * both maps hold, and in what counts as missing. Where values are shared pointers, the pointer
 * itself is compared, which is how a shallow copy is told from a deep one.
 */
#include "sv/lang/Table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

namespace table = sv::table;
using Strings = std::vector<std::string>;

TEST(Table, ArraysStayFreeOfDuplicates) {
    Strings t{"a", "b", "a"};
    // Positions count from 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(table::indexOf(t, std::string("a")), 1);
    EXPECT_EQ(table::indexOf(t, std::string("z")), 0);
    EXPECT_FALSE(table::insertElement(t, std::string("b")));
    EXPECT_TRUE(table::insertElement(t, std::string("c")));
    EXPECT_EQ(table::removeElement(t, std::string("z")), 0);
    EXPECT_EQ(t, (Strings{"a", "b", "a", "c"}));
    // Only the first match goes: position 1 is returned and the second "a" stays in the list.
    EXPECT_EQ(table::removeElement(t, std::string("a")), 1);
    EXPECT_EQ(t, (Strings{"b", "a", "c"}));

    // Both pointers lead to the value 1 but to different objects, so the insert succeeds and the
    // new entry lands at position 2.
    auto shared = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> objects{std::make_shared<int>(1)};
    EXPECT_TRUE(table::insertElement(objects, shared)) << "objects compare by identity";
    EXPECT_EQ(table::indexOf(objects, shared), 2);
}

TEST(Table, CopyOverwritesTheKeysOfTheSourceAndKeepsTheOthers) {
    const std::map<std::string, int> src{{"a", 1}, {"b", 2}};
    std::map<std::string, int> dest{{"b", 9}, {"c", 3}};
    table::copy(src, dest);
    EXPECT_EQ(dest, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(table::keyOf(dest, 3), std::optional<std::string>("c"));
    EXPECT_EQ(table::keyOf(dest, 7), std::nullopt);
}

TEST(Table, OnlyADeepCopyGivesNestedMapsOfTheirOwn) {
    using Inner = std::map<std::string, int>;
    using Outer = std::map<std::string, std::shared_ptr<Inner>>;
    // The null entry makes deepCopy pass over a pointer that has nothing to clone; it has to come
    // out null again.
    const Outer src{{"inner", std::make_shared<Inner>(Inner{{"x", 1}})}, {"none", nullptr}};
    const Outer shallow = table::copy(src);
    const Outer deep = table::deepCopy(src);
    EXPECT_EQ(shallow.at("inner"), src.at("inner"));
    EXPECT_NE(deep.at("inner"), src.at("inner"));
    EXPECT_EQ(*deep.at("inner"), *src.at("inner"));
    EXPECT_EQ(deep.at("none"), nullptr);
}

TEST(Table, ExtendFillsWhatIsMissingOrFalseAndOverrideCanKeepToExistingKeys) {
    std::map<std::string, bool> flags{{"a", false}, {"b", true}};
    // "a" is present but false, so it is filled; "b" is already true and keeps its value against
    // the false in the source.
    table::extend(std::map<std::string, bool>{{"a", true}, {"b", false}, {"c", true}}, flags);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"a", true}, {"b", true}, {"c", true}}));

    using Refs = std::map<std::string, std::shared_ptr<int>>;
    const auto x = std::make_shared<int>(1);
    const auto y = std::make_shared<int>(2);
    const Refs src{{"a", y}, {"b", y}, {"c", y}};
    Refs onlyExisting{{"a", nullptr}, {"b", x}};
    // With the flag set, a key holding null counts as absent: "a" stays null, "c" is not added and
    // only "b" is replaced.
    table::override(src, onlyExisting, true);
    EXPECT_EQ(onlyExisting, (Refs{{"a", nullptr}, {"b", y}}));
    Refs all{{"a", nullptr}, {"b", x}};
    table::override(src, all);
    EXPECT_EQ(all, src);
}

TEST(Table, DecorateAddsMissingKeysAndReportsTakenOnes) {
    Strings lines;
    // The sink writes into the local lines, so the previous one has to be back in place before
    // this test returns.
    auto previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    std::map<std::string, int> src{{"size", 1}, {"same", 2}};
    // "size" is taken with another value, so 1 stays and the clash is logged. "same" already holds
    // an equal value and passes silently, which is why one line is expected in all.
    table::decorate(src, std::map<std::string, int>{{"size", 5}, {"same", 2}, {"extra", 3}});
    table::decorate(src, std::string("more"), 4);
    engine::setLogSink(previous);

    EXPECT_EQ(src, (std::map<std::string, int>{{"extra", 3}, {"more", 4}, {"same", 2}, {"size", 1}}));
    EXPECT_EQ(lines, (Strings{"ERROR (table.decorate): Extension failed because key size exists."}));
}

}  // namespace

/*
 * Checks the text form of records in both directions: what writeRecordText produces, what
 * parseRecordText accepts, and what each refuses. The writer is tested mainly by reading its
 * output back and comparing records, with one case that fixes the exact layout. The parser takes a
 * single table of plain data, optionally after "return", and everything else must fail with a
 * message that gives line and column. Both sides share the limits kMaxRecordDepth and
 * kMaxRecordTextSize, which are tested at the limit and just beyond it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/RecordText.h"

using engine::kMaxRecordDepth;
using engine::kMaxRecordTextSize;
using engine::parseRecordText;
using engine::Record;
using engine::RecordKey;
using engine::writeRecordText;

namespace {

// Writes a record and parses the result. A failure on either side is recorded as a failed check
// and yields an empty record, so the caller carries on and its own comparison usually fails too.
Record roundTrip(const Record& record) {
    auto text = writeRecordText(record);
    // The error is asked for only when there is one, hence the conditional in the message.
    EXPECT_TRUE(text.ok()) << (text.ok() ? "" : text.error().message);
    if (!text.ok()) return {};
    auto parsed = parseRecordText(text.value());
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message) << "\n" << text.value();
    return parsed.ok() ? parsed.value() : Record{};
}

// For texts that must parse. A refusal is recorded with the text and the parser's message, and an
// empty record is returned.
Record parsed(std::string_view text) {
    auto result = parseRecordText(text);
    EXPECT_TRUE(result.ok()) << text << "\n" << (result.ok() ? "" : result.error().message);
    return result.ok() ? result.value() : Record{};
}

Record nestedRecord(int depth) {
    Record record;
    // Starts at 1 because the empty record already counts as one level: depth 1 gives {}, and
    // depth 3 gives two "down" entries, one inside the other.
    for (int i = 1; i < depth; ++i) record = Record{{"down", record}};
    return record;
}

// The same depth count as nestedRecord, but each inner record is a list entry: depth 3 gives
// return {{{}}}.
std::string nestedText(int depth) { return "return " + std::string(depth, '{') + std::string(depth, '}'); }

TEST(RecordText, NumbersReadBackToTheSameBits) {
    // The literal 9007199254740993.0 has no exact double and becomes 9007199254740992 before the
    // test sees it. The smallest and largest doubles are included because a writer with too few
    // digits, or a reader that rounds carelessly, fails there first.
    const double numbers[] = {0.1,
                              -0.0,
                              0.0,
                              1e300,
                              -1e-300,
                              9007199254740992.0,
                              9007199254740993.0,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min() * 3,
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              1.0 / 3.0,
                              0.671875,
                              0.990234,
                              -20,
                              123456789012345678.0};
    for (double number : numbers) {
        SCOPED_TRACE(number);
        auto back = roundTrip(Record{{"n", number}, {1, number}}).getNumber("n");
        ASSERT_TRUE(back.has_value());
        // Compares bits because 0.0 == -0.0 holds, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(number));
    }
}

TEST(RecordText, StringsAndKeysReadBackEqual) {
    // The text with a zero byte is given its length, 3 + 1 + 4 = 8, as it would otherwise end at
    // that byte. The 9 stands in a literal of its own so that C++ does not take it as part of
    // \x7f; it also checks that a digit following an escaped byte stays separate when read back.
    const std::string strings[] = {"",
                                   "say \"hi\"",
                                   "back\\slash\\",
                                   "two\nlines\r\n",
                                   "tab\there",
                                   std::string("nul\0byte", 8),
                                   "\x01\x1f\x7f"
                                   "9",
                                   "spider -02.png",
                                   "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x91\xbe",
                                   "\xff\xfe not UTF-8",
                                   "]] = nil }"};
    for (const auto& text : strings) {
        SCOPED_TRACE(text);
        // Each text serves as a value and as a key, since keys that are not plain names need
        // quoting and escaping too.
        Record record{{"value", text}, {text, 1}};
        EXPECT_EQ(roundTrip(record), record);
    }
}

TEST(RecordText, NestedRecordsKeepIntegerAndStringKeysApart) {
    // The lowest int64 is written as a subtraction because its digits alone do not fit the type.
    // The highest has no exact double, so a key read only through a double would become two to the
    // 63rd, which is out of range.
    Record record{
        {"gameOver", false},          {0, Record{{0, -3}, {8, 20}}},
        {"0", "string zero"},         {-9223372036854775807 - 1, true},
        {9223372036854775807, "max"}, {"end", "reserved word as a key"},
        {"with space", Record{}},     {"_under9", Record{{1, Record{{1, Record{{"deep", true}}}}}}}};
    Record back = roundTrip(record);
    EXPECT_EQ(back, record);
    ASSERT_NE(back.getRecord(0), nullptr);
    EXPECT_EQ(back.getRecord(0)->getInteger(8), 20);
    // The integer 0 and the string "0" are different keys, so the written text has to keep the
    // quotes of the second.
    EXPECT_EQ(*back.getString("0"), "string zero");
    EXPECT_EQ(back.getBool("gameOver"), false);
}

TEST(RecordText, WritesOneEntryALineWithIntegerKeysInBrackets) {
    Record record{{"texture", "a\"b"},
                  {"frames", Record{{1, Record{{"x", 0.5}}}, {2, Record{}}}},
                  {"end", true},
                  {3, -1}};
    auto text = writeRecordText(record);
    ASSERT_TRUE(text.ok());
    // Integer keys come first and string keys follow in byte order, whatever the order above. The
    // reserved word "end" needs brackets and quotes, while plain names stand bare. Each entry ends
    // with a comma, even the last, and an empty record stays on one line.
    EXPECT_EQ(text.value(),
              "return {\n"
              "    [3] = -1,\n"
              "    [\"end\"] = true,\n"
              "    frames = {\n"
              "        [1] = {\n"
              "            x = 0.5,\n"
              "        },\n"
              "        [2] = {},\n"
              "    },\n"
              "    texture = \"a\\\"b\",\n"
              "}\n");
}

TEST(RecordText, WriterRefusesWhatCannotBeReadBack) {
    struct Case {
        const char* what;
        Record record;
        const char* error;
    };
    // The string in the last case fills the limit by itself, so its quotes and the table around it
    // take the text over. The minus infinity case checks that the message names the key at fault.
    const Case cases[] = {
        {"NaN", Record{{"score", std::nan("")}}, "NaN or infinite"},
        {"infinity", Record{{"a", Record{{"b", std::numeric_limits<double>::infinity()}}}},
         "NaN or infinite"},
        {"minus infinity", Record{{1, -std::numeric_limits<double>::infinity()}}, "[1]"},
        {"too deep", nestedRecord(kMaxRecordDepth + 1), "nested deeper than"},
        {"too long", Record{{"s", std::string(kMaxRecordTextSize, 'a')}}, "text longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = writeRecordText(c.record);
        ASSERT_FALSE(text.ok());
        EXPECT_NE(text.error().message.find(c.error), std::string::npos) << text.error().message;
    }
    // The depth limit is inclusive: a record of exactly that depth is still written.
    EXPECT_TRUE(writeRecordText(nestedRecord(kMaxRecordDepth)).ok());
}

TEST(RecordText, ReadsEveryAcceptedForm) {
    struct Case {
        const char* text;
        Record expected;
    };
    // Entries without a key are numbered from 1 on their own count, whatever keyed entries stand
    // between them, so "c" gets 2 even after [5]. Numeric keys go by value: [2.0] is 2, [1e1] is
    // 10 and [007] is 7. A decimal escape takes at most three digits, so \0659 is byte 65, which
    // is "A", followed by "9". Names that merely begin with a reserved word, such as nil_, remain
    // plain names.
    const Case cases[] = {
        {"return {}", Record{}},
        {"return{}", Record{}},
        {" \t\r\n{ }\n\n", Record{}},
        {"{ 1, 2, 3 }", Record{{1, 1}, {2, 2}, {3, 3}}},
        {"{ \"a\"; true, false; }", Record{{1, "a"}, {2, true}, {3, false}}},
        {"{ x = 1, \"b\", [5] = 2, \"c\" }", Record{{"x", 1}, {1, "b"}, {5, 2}, {2, "c"}}},
        {"{ [\"two words\"] = 1, [ \"end\" ]=2 }", Record{{"two words", 1}, {"end", 2}}},
        {"{ [-5] = 1, [2.0] = 2, [1e1] = 3, [007] = 4 }", Record{{-5, 1}, {2, 2}, {10, 3}, {7, 4}}},
        {"{ -0.5, 1e+3, 2E-2, .25, 5., -7 }",
         Record{{1, -0.5}, {2, 1000}, {3, 0.02}, {4, 0.25}, {5, 5}, {6, -7}}},
        {"{ _x1 = { y = { z = {} } } }", Record{{"_x1", Record{{"y", Record{{"z", Record{}}}}}}}},
        {"{ trueValue = true, nil_ = 1 }", Record{{"trueValue", true}, {"nil_", 1}}},
        {R"({ "\"\\\'\n\r\t\a\b\f\v", "\x41\x6a", "\65\0659\0", "\255" })",
         Record{{1, "\"\\'\n\r\t\a\b\f\v"}, {2, "Aj"}, {3, std::string("AA9\0", 4)}, {4, "\xff"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(c.text), c.expected);
    }
}

// Names, calls, operators and comments are refused even where Lua would accept them, so reading a
// text never means running it.
TEST(RecordText, RefusesAnythingThatIsNotData) {
    struct Case {
        // A string with its own length, because one case contains a zero byte that would end a C
        // string early.
        std::string text;
        const char* error;
    };
    // In "{ x == 1 }" the x is not followed by a single "=", so it is taken for a value and
    // refused as one. A number too small for a double, such as -1e-400, is an error like one too
    // large, not a silent zero. Duplicates are found by the final key: the bare 2 after [1] takes
    // index 1, and [3.0] is the same key as [3].
    const Case cases[] = {
        {"", "expected '{'"},
        {"return", "expected '{'"},
        {"return return {}", "expected '{'"},
        {"x = 1", "expected '{'"},
        {"-- made by a tool\nreturn {}", "comments are not allowed"},
        {"{ x = 1 -- note\n}", "comments are not allowed"},
        {"{ --[[ block ]] }", "comments are not allowed"},
        {"{ x = f() }", "'f' is not a value"},
        {"{ x = os.exit }", "'os' is not a value"},
        {"{ x = function() end }", "'function' is not a value"},
        {"{ x = y }", "'y' is not a value"},
        {"{ x == 1 }", "'x' is not a value"},
        {"{ x = nil }", "nil is not a value"},
        {"{ x = 1 + 2 }", "expected ',' or '}' after a value, found '+'"},
        {"{ x = \"a\" .. \"b\" }", "expected ',' or '}'"},
        {"{ x = \"a\" \"b\" }", "expected ',' or '}'"},
        {"{ x = 1 }}", "unexpected '}' after the record"},
        {"{ x = 1 } return", "after the record"},
        {"{ x = 1", "unexpected end of text"},
        {"{ x =", "unexpected end of text, expected a value"},
        {"{ x = }", "unexpected '}', expected a value"},
        {"{ , }", "unexpected ',', expected a value"},
        {"{ 1,, }", "unexpected ','"},
        {"{ x = [[long]] }", "unexpected '['"},
        {"{ x = 'single' }", "double quotes"},
        {std::string("{ \0 }", 5), "unexpected byte 0x00"},
        {"{ x = -y }", "malformed number '-y'"},
        {"{ x = - 1 }", "malformed number"},
        {"{ x = 0x10 }", "malformed number '0x10'"},
        {"{ x = 1e }", "malformed number"},
        {"{ x = 1.2.3 }", "malformed number"},
        {"{ x = 12abc }", "malformed number"},
        {"{ x = . }", "malformed number"},
        {"{ x = +1 }", "unexpected '+'"},
        {"{ x = 1e400 }", "number out of range"},
        {"{ x = -1e-400 }", "number out of range"},
        {"{ x = \"abc }", "unterminated string"},
        {"{ x = \"a\nb\" }", "unterminated string"},
        {"{ x = \"a\\", "unterminated string"},
        {"{ x = \"\\q\" }", "invalid escape \\q"},
        {"{ x = \"\\u{41}\" }", "invalid escape \\u"},
        {"{ x = \"\\x4\" }", "\\x needs two hex digits"},
        {"{ x = \"\\256\" }", "above 255"},
        {"{ x = 1, x = 2 }", "duplicate key \"x\""},
        {"{ a = 1, [\"a\"] = 2 }", "duplicate key \"a\""},
        {"{ [1] = 1, 2 }", "duplicate key [1]"},
        {"{ [3.0] = 1, [3] = 2 }", "duplicate key [3]"},
        {"{ end = 1 }", "reserved word 'end' as a field name"},
        {"{ true = 1 }", "reserved word 'true'"},
        {"{ [1.5] = 1 }", "must be a string or an integer"},
        {"{ [true] = 1 }", "must be a string or an integer"},
        {"{ [x] = 1 }", "must be a string or an integer"},
        {"{ [1e300] = 1 }", "must be a string or an integer"},
        {"{ [9223372036854775808] = 1 }", "integer key out of range"},
        {"{ [1 = 2 }", "expected ']'"},
        {"{ [\"a\"] 1 }", "expected '='"},
        {"{ [\"a\"] == 1 }", "expected '='"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = parseRecordText(c.text);
        // Asking for the error needs a failed result, so the test stops here if a text was
        // accepted.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().message.find(c.error), std::string::npos) << result.error().message;
    }
}

TEST(RecordText, ErrorsTellLineAndColumn) {
    auto result = parseRecordText("return {\n    a = 1,\n    b = foo,\n}\n");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().line, 3u);
    // Columns count from 1: four spaces, then b, a space, "=" and another space fill columns 1 to
    // 8, so foo begins at 9.
    EXPECT_EQ(result.error().column, 9u);
    EXPECT_EQ(result.error().message, "line 3, column 9: 'foo' is not a value");

    // A fault at the first byte, or just after a line break, counts from that line's start even
    // when a later line break follows.
    struct Case {
        const char* text;
        std::size_t line, column;
    } cases[] = {
        {"]", 1, 1}, {"]\n", 1, 1}, {"]\n{}\n", 1, 1}, {"{\n]\n", 2, 1}, {"\n\n]", 3, 1}, {"{\n", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto failed = parseRecordText(c.text);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().line, c.line);
        EXPECT_EQ(failed.error().column, c.column);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with this text.
        EXPECT_EQ(failed.error().message.rfind("line " + std::to_string(c.line) + ", column " +
                                                   std::to_string(c.column) + ": ",
                                               0),
                  0u)
            << failed.error().message;
    }
}

TEST(RecordText, DepthAndSizeAreLimited) {
    EXPECT_TRUE(parseRecordText(nestedText(kMaxRecordDepth)).ok());
    auto deep = parseRecordText(nestedText(kMaxRecordDepth + 1));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().message.find("nested deeper than"), std::string::npos);
    // The error points at the first brace too many. The word and its space take 7 columns, so with
    // a limit of 3 the fourth brace would stand at column 11.
    EXPECT_EQ(deep.error().column, std::string("return ").size() + kMaxRecordDepth + 1);
    // Far beyond the limit, the parser has to stop at the limit too; one level of recursion for
    // every brace could use up the stack.
    EXPECT_FALSE(parseRecordText(nestedText(100000)).ok());

    const std::string frame = "{\"";
    const std::string close = "\"}";
    // The frame and the closing part take 2 bytes each, so the string gets the limit less 4 and
    // the whole text meets the limit exactly.
    std::string largest = frame + std::string(kMaxRecordTextSize - frame.size() - close.size(), 'a') + close;
    ASSERT_EQ(largest.size(), kMaxRecordTextSize);
    EXPECT_TRUE(parseRecordText(largest).ok());
    // A blank adds no data but still counts, because the limit is on the length of the text and
    // not on what it holds.
    largest.push_back(' ');
    auto large = parseRecordText(largest);
    ASSERT_FALSE(large.ok());
    EXPECT_NE(large.error().message.find("text longer than"), std::string::npos);
}

TEST(RecordText, ReadsAnAtlasDescription) {
    // The second frame leaves out the comma after its last field, while the first has one; both
    // are allowed. The frames have no keys and so become entries 1 and 2.
    const char* text = R"(return {
    texture = "dialog@2x.png",
    frames = {
        {
            name = "arcade-blue.png",
            spriteColorRect = { x = 0, y = 0, width = 326, height = 70 },
            uvRect = { u0 = 0.740234, v0 = 0.789062, u1 = 0.808594, v1 = 0.948242 },
            spriteSourceSize = { width = 326, height = 70 },
            spriteTrimmed = false,
            textureRotated = true,
        },
        {
            name = "spider -02.png",
            spriteColorRect = { x = 3, y = 1, width = 120, height = 98 },
            uvRect = { u0 = 0.671875, v0 = 0.625, u1 = 0.990234, v1 = 0.65918 },
            spriteSourceSize = { width = 126, height = 100 },
            spriteTrimmed = true,
            textureRotated = false
        },
    }
}
)";
    Record atlas = parsed(text);
    EXPECT_EQ(*atlas.getString("texture"), "dialog@2x.png");
    const Record* frames = atlas.getRecord("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->listSize(), 2u);
    // Equal to the list size, so the record holds the two frames and no other keys.
    ASSERT_EQ(frames->size(), 2u);
    const Record& first = *frames->getRecord(1);
    EXPECT_EQ(*first.getString("name"), "arcade-blue.png");
    EXPECT_EQ(first.getBool("textureRotated"), true);
    // Compared exactly, without a tolerance, so the decimal text has to be read as the same double
    // the compiler makes of the literal.
    EXPECT_EQ(first.getRecord("uvRect")->getNumber("v1"), 0.948242);
    EXPECT_EQ(first.getRecord("spriteColorRect")->getInteger("width"), 326);
    const Record& second = *frames->getRecord(2);
    EXPECT_EQ(*second.getString("name"), "spider -02.png");
    EXPECT_EQ(second.getBool("spriteTrimmed"), true);
    EXPECT_EQ(second.getRecord("spriteSourceSize")->getInteger("height"), 100);
    EXPECT_EQ(second.getRecord("spriteColorRect")->getInteger("x"), 3);
}

TEST(RecordText, ReadsASavedGame) {
    std::string text =
        "return { gameOver = false, gameMode = 1, score = 120, moves = 17, level = 2,\n"
        "levelScore = 20, gridData = {\n";
    // Builds the start of an entry with an integer key, such as "[4] = ". The test text is put
    // together by hand so that the parser is checked without relying on the writer.
    auto keyed = [](int key) {
        std::string entry = "[";
        entry += std::to_string(key);
        entry += "] = ";
        return entry;
    };
    for (int row = 0; row < 9; ++row) {
        text += keyed(row) + "{";
        for (int col = 0; col < 9; ++col) {
            // The centre square gets -20. Elsewhere the value is 5 when row plus column divides by
            // 3, as at row 1, column 2, and 0 otherwise.
            int value = row == 4 && col == 4 ? -20 : (row + col) % 3 == 0 ? 5 : 0;
            text += keyed(col) + "{ value = " + std::to_string(value) +
                    ", colorValue = " + (value == -20 ? "3" : "0") +
                    ", timedValue = " + (row == 0 && col == 0 ? "0" : "-1") + " },";
        }
        text += "},\n";
    }
    text += "} }\n";
    Record save = parsed(text);
    EXPECT_EQ(save.getBool("gameOver"), false);
    EXPECT_EQ(save.getInteger("gameMode"), 1);
    EXPECT_EQ(save.getInteger("levelScore"), 20);
    const Record* grid = save.getRecord("gridData");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->size(), 9u);
    // The rows are stored under integers, so the string "0" must find nothing although row 0
    // exists.
    EXPECT_EQ(grid->getRecord("0"), nullptr);
    for (int row = 0; row < 9; ++row) {
        // Rows and columns count from 0, so they are looked up by key; the list part, which starts
        // at 1, would miss the first of each.
        const Record* squares = grid->getRecord(row);
        ASSERT_NE(squares, nullptr);
        EXPECT_EQ(squares->size(), 9u);
        for (const auto& [key, square] : *squares) EXPECT_TRUE(key.isInteger());
    }
    const Record& centre = *grid->getRecord(4)->getRecord(4);
    EXPECT_EQ(centre.getInteger("value"), -20);
    EXPECT_EQ(centre.getInteger("colorValue"), 3);
    EXPECT_EQ(grid->getRecord(0)->getRecord(0)->getInteger("timedValue"), 0);
    EXPECT_EQ(grid->getRecord(8)->getRecord(8)->getInteger("timedValue"), -1);
    // The hand-made layout differs from the writer's, so the records are compared and not the
    // texts.
    EXPECT_EQ(roundTrip(save), save);
}

}  // namespace

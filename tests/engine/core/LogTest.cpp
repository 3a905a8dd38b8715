/*
 * Tests that log lines reach a replaceable sink, and that escaping keeps foreign text on one line.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlatformLog, SinkReceivesEachLineAndCanBeRestored) {
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    engine::platformLog("one");
    engine::platformLog("two\tthree");
    // The sink refers to the local lines, so it must be gone before the test returns.
    engine::setLogSink(previous);
    engine::platformLog("not captured");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\tthree"}));
}

namespace engine {
namespace {

TEST(PlatformLog, OutsideTextIsEscapedSoThatItStaysOnItsLine) {
    // Backslashes are doubled so that a literal \n differs from an escaped line break. The
    // explicit length 14 carries the text past its embedded zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"plain name", "plain name"},
        {"a\nb", "a\\nb"},
        {"tab\there\rcr", "tab\\there\\rcr"},
        {std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapedForLog(text), shown) << shown;
}

}  // namespace
}  // namespace engine

/*
 * Captures log lines through a replacement sink, checks that they arrive unaltered, and puts the
 * previous sink back so later lines bypass the capture.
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
    engine::setLogSink(previous);
    engine::platformLog("not captured");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\tthree"}));
}

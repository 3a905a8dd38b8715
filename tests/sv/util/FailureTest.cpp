/*
 * Checks two ways of failing: raiseError logs and then throws, assertThat only throws. Each test
 * swaps the global log sink for one that fills a local vector, and puts the previous sink back
 * before its first expectation, so that no early return can leave a sink pointing at a dead local.
 */
#include "sv/util/Failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Failure, ARaisedErrorIsLoggedWithATraceThenThrownWithTheSameMessage) {
    Lines lines;
    auto previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    std::string thrown;
    try {
        sv::raiseError("File not found error!");
    } catch (const sv::RaisedError& error) {
        thrown = error.what();
    }
    engine::setLogSink(previous);

    EXPECT_EQ(thrown, "File not found error!");
    // Fatal on purpose: the lines below index the vector up to 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "error: File not found error!");
    EXPECT_EQ(lines[1], "stack traceback:");
    EXPECT_NE(lines[2].find("FailureTest.cpp"), std::string::npos) << lines[2];
}

TEST(Failure, AFailedAssertionIsThrownWithoutALogLine) {
    Lines lines;
    auto previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    std::vector<std::string> messages;
    // The unary plus turns each lambda into a plain function pointer. Without it the three
    // closures have different types and the list has no common one.
    for (auto check : {+[] { sv::assertThat(false); }, +[] { sv::assertThat(false, "texture nil value!"); },
                       +[] { sv::assertThat(true, "never"); }}) {
        try {
            check();
            messages.emplace_back("passed");
        } catch (const sv::AssertionFailed& failure) {
            messages.emplace_back(failure.what());
        }
    }
    engine::setLogSink(previous);

    EXPECT_EQ(messages, (std::vector<std::string>{"assertion failed!", "texture nil value!", "passed"}));
    EXPECT_TRUE(lines.empty());
}

}  // namespace

/*
 * Checks the logger's line format and its level switches through captured log lines. The fixture
 * installs a collecting sink before each test. Afterwards it restores the previous sink and turns
 * the four levels on again, because the selector outlives a test and a level left off would
 * silence later ones.
 */
#include "sv/util/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Lines = std::vector<std::string>;

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previous_);
        for (int level : {sv::Logger::LEVEL_INFO, sv::Logger::LEVEL_WARN, sv::Logger::LEVEL_ERROR,
                          sv::Logger::LEVEL_DEBUG}) {
            sv::Logger::selector()[level] = true;
        }
    }
    Lines lines;

private:
    engine::LogSink previous_;
};

TEST_F(LoggerTest, EachLevelPrintsOneTabJoinedLineWithItsPrefix) {
    sv::Logger::info("tag", "op", 5, 0.25, true);
    sv::Logger::warn("SceneManager", "openScene()", "Scene transitioning!");
    sv::Logger::error("x");
    // With no arguments only the prefix is printed, without a trailing tab.
    sv::Logger::debug();
    EXPECT_EQ(lines, (Lines{"[info]\ttag\top\t5\t0.25\ttrue", "[warn]\tSceneManager\topenScene()\tScene transitioning!",
                            "[error]\tx", "[debug]"}));
}

TEST_F(LoggerTest, ASwitchedOffLevelPrintsNothing) {
    sv::Logger::selector()[sv::Logger::LEVEL_WARN] = false;
    sv::Logger::warn("quiet");
    // A level left on proves that the sink is working, so the missing warning is due to the
    // switch.
    sv::Logger::error("loud");
    EXPECT_EQ(lines, (Lines{"[error]\tloud"}));
}

}  // namespace

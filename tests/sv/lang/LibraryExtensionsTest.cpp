/*
 * Checks the helpers for lists, strings and comparisons, the frame rate monitor, and the table of
 * constructible framework classes. The helper tests are plain calls with fixed answers. The last
 * two touch state shared by the program, namely the action tree, the logger and the resource root,
 * and use no fixture, so they put it back by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameRate.h"
#include "sv/FrameworkClasses.h"
#include "sv/lang/Array.h"
#include "sv/lang/String.h"
#include "sv/util/CompareUtil.h"
#include "sv/util/FpsMonitor.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace {

namespace str = sv::string;

TEST(Array, ListOperations) {
    EXPECT_EQ(sv::array::concat(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sv::array::reverse(std::vector<int>{1, 2, 3}), (std::vector<int>{3, 2, 1}));
    std::vector<int> t = {1, 2, 3, 2};
    // Just the first 2 is removed, leaving the later one; a value that is not there gives 0.
    EXPECT_EQ(sv::array::removeElement(t, 2), 2);
    EXPECT_EQ(t, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(sv::array::removeElement(t, 9), 0);
    // A value already in the list is refused and nothing is added, which is why 4 then lands in
    // fourth place. Positions count from 1, with 0 for not found.
    EXPECT_FALSE(sv::array::insertElement(t, 3));
    EXPECT_TRUE(sv::array::insertElement(t, 4));
    EXPECT_EQ(sv::array::indexOf(t, 4), 4);
    EXPECT_EQ(sv::array::indexOf(t, 7), 0);
}

// The delimiter is taken literally: "." splits at dots, and "%." matches nothing in "a.b". A
// delimiter at the end leaves an empty last piece, and an empty text gives one empty piece.
TEST(String, SplitKeepsEmptyPiecesAndMatchesPlainText) {
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> cases = {
        {"a,b,,c", ",", {"a", "b", "", "c"}}, {"a,b,", ",", {"a", "b", ""}}, {"", ",", {""}},
        {"1.5.x", ".", {"1", "5", "x"}},      {"a.b", "%.", {"a.b"}},        {"x--y--", "--", {"x", "y", ""}},
    };
    for (const auto& [s, delim, want] : cases) EXPECT_EQ(str::split(s, delim), want) << s;
    // Each piece becomes a number if it reads as one and stays text otherwise.
    const auto numbers = str::splitToNumbers("1.5|x", "|");
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(std::get<double>(numbers[0]), 1.5);
    EXPECT_EQ(std::get<std::string>(numbers[1]), "x");
}

TEST(String, ConversionsAndTables) {
    // Pieces without exactly one colon are left out, so "bad" and "x:y:z" vanish and two entries
    // remain.
    const auto table = str::toTable("w:10 h:20 bad x:y:z");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(std::get<double>(table.at("w")), 10);
    EXPECT_EQ(std::get<double>(table.at("h")), 20);
    EXPECT_EQ(str::fromNumberWithZeros(7, 3), "007");
    // The width is a minimum: a longer number is not cut.
    EXPECT_EQ(str::fromNumberWithZeros(1234, 3), "1234");
    const auto rgb = str::hexToRGB("#FF8000");
    ASSERT_TRUE(rgb);
    EXPECT_DOUBLE_EQ((*rgb)[0], 1);
    // 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR((*rgb)[1], 0.502, 1e-3);
    EXPECT_DOUBLE_EQ((*rgb)[2], 0);
    EXPECT_FALSE(str::hexToRGB("#FF80"));
    EXPECT_FALSE(str::hexToRGB("#GG8000"));
    EXPECT_EQ(std::get<double>(str::toNumber(" 0x10 ")), 16);
    // The word stays text, although C's own number parsing would accept it as infinity.
    EXPECT_EQ(std::get<std::string>(str::toNumber("inf")), "inf");
}

TEST(String, SplitToLines) {
    EXPECT_EQ(str::splitToLines("one two three four five"), "one two three#four five ");
    EXPECT_EQ(str::splitToLines("alone"), "alone ");
    // "a b" is 3 characters long. The separator takes the place of the space between two lines,
    // and the result ends with a space.
    EXPECT_EQ(str::splitToLines("a b c d e f", 3, "|"), "a b|c d|e f ");
}

TEST(String, TheByteShiftGoesBack) {
    // A fixed seed makes the run repeatable, and twenty rounds try a range of shifts.
    str::shiftRandom().seed(3);
    for (int i = 0; i < 20; ++i) {
        const auto shifted = str::encrypt("Bramsel Lines 1.0");
        ASSERT_TRUE(shifted);
        // The first byte is 'A' plus the shift, so 'D' to 'I' means shifts of 3 to 8. With a shift
        // of 1, as below, "ab" becomes 'B' followed by "bc".
        EXPECT_GE((*shifted)[0], 'D');
        EXPECT_LE((*shifted)[0], 'I');
        EXPECT_EQ(str::decrypt(*shifted), "Bramsel Lines 1.0");
    }
    EXPECT_EQ(str::encrypt("ab", 1), "Bbc");
    // 0xFE is 254, and 254 + 3 = 257 does not fit in a byte, so nothing is returned.
    EXPECT_FALSE(str::encrypt("\xFE", 3)) << "a byte past 255 - code";
}

TEST(CompareUtil, ByName) {
    using namespace sv::CompareUtil;
    EXPECT_TRUE(compare(2, 3, LT));
    EXPECT_TRUE(compare(3, 3));
    EXPECT_TRUE(compare(3, 2, GE));
    EXPECT_FALSE(compare(2, 3, GE));
    EXPECT_TRUE(compare(2, 3, NE));
    // An unknown comparison name gives false rather than an error.
    EXPECT_FALSE(compare(2, 3, "XX"));
    // The type is named and the lambda wrapped because a template cannot deduce its argument from
    // a bare lambda.
    EXPECT_TRUE(compare<int>(
        4, 5,
        std::function<bool(const int&, const int&)>([](const int& a, const int& b) { return a + 1 == b; })));
}

TEST(FpsMonitor, LogsTheFigureEachSpanWhilePlaying) {
    engine::actionTree().clear();
    engine::frameRate().reset();
    // Thirty frames of 1/30 s set the measured rate to 30. The steps below move the monitor's
    // clock by 1/60 s each, so a figure of 30 shows that it reports the measured rate and not the
    // speed of the steps.
    for (int i = 0; i < 30; ++i) engine::frameRate().frameShown(1.0 / 30);
    std::vector<std::vector<std::string>> lines;
    sv::Logger::Target saved = sv::Logger::logTarget();
    sv::Logger::logTarget() = [&](const std::vector<std::string>& a) { lines.push_back(a); };
    std::vector<double> figures;
    {
        sv::FpsMonitor monitor(1, [&](double fps) { figures.push_back(fps); });
        for (int i = 0; i < 120; ++i) engine::actionTree().step();
        EXPECT_TRUE(lines.empty()) << "nothing before play";
        monitor.play();
        // The span is 1 s, or 60 steps: 59 must log nothing and the next one logs the first line.
        for (int i = 0; i < 59; ++i) engine::actionTree().step();
        EXPECT_TRUE(lines.empty());
        engine::actionTree().step();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (std::vector<std::string>{"[debug]", "FpsMonitor:onTimer", "FPS:", "30"}));
        for (int i = 0; i < 60; ++i) engine::actionTree().step();
        EXPECT_EQ(lines.size(), 2u);
        monitor.stop();
        for (int i = 0; i < 120; ++i) engine::actionTree().step();
        EXPECT_EQ(lines.size(), 2u);
        // The monitor is playing again when it is destroyed at the end of the block, so the 120
        // steps that follow would log twice more if its timer outlived it.
        monitor.play();
    }
    for (int i = 0; i < 120; ++i) engine::actionTree().step();
    // The redirected target refers to the local list, so it is taken out before the test returns.
    sv::Logger::logTarget() = saved;
    EXPECT_EQ(lines.size(), 2u) << "gone with its monitor";
    ASSERT_EQ(figures.size(), 2u);
    for (double f : figures) EXPECT_NEAR(f, 30, 1e-6);
    engine::actionTree().clear();
}

TEST(FrameworkClasses, EveryOneConstructs) {
    const auto savedRoot = sv::ResourceManager::getRoot();
    // The skinned widgets in the table need the resource tree when they are constructed.
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    std::vector<std::string> names;
    for (const auto& c : sv::frameworkExtraClasses()) {
        auto object = c.construct();
        EXPECT_TRUE(object) << c.name;
        names.emplace_back(c.name);
    }
    // The order counts as well as the names, so a class added to the table must be added here in
    // the same place.
    EXPECT_EQ(names, (std::vector<std::string>{"TMXMap", "TMXTileset", "TMXLayer", "TMXObjectGroup",
                                               "TMXObject", "TMXMapLoader", "MapSprite", "BackgroundSprite",
                                               "TMXMapView", "SpriteSheet", "FpsMonitor", "NinePatch",
                                               "Button", "Joystick", "Panel", "MessageBox", "HBoxLayout",
                                               "PhysicsWorld", "PhysicsBody", "PhysicsFixture", "Mesh", "ShaderManager", "Particles",
                                               "SoundManager"}));
    sv::ResourceManager::setRoot(savedRoot);
    engine::actionTree().clear();
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FrameEnd.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/manager/FontManager.h"
#include "sv/manager/ResourceManager.h"

namespace {

using sv::TextLabel;

// Labels read the generated fonts of the build; sprites start at scale 1.
class TextLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::Sprite::setDefaultScale(1, 1);
    }
    void TearDown() override {
        sv::Sprite::setDefaultScale(1, 1);
        sv::ResourceManager::setRoot(savedRoot_);
        engine::endFrame();
    }

  private:
    std::filesystem::path savedRoot_;
};

TEST(TextLabelFit, SidesGetAMarginOfTwoAndAreRoundedUpToEven) {
    struct Case {
        double extent, fitted;
    } cases[] = {{37, 40}, {36, 38}, {36.5, 39.5}, {0, 2}, {1, 4}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextLabel::fittedLength(c.extent), c.fitted) << c.extent;
}

TEST_F(TextLabelTest, PlainStringShowsInWhiteAtTwentyFourPointsInTheDefaultFont) {
    auto label = TextLabel::create("Score");
    EXPECT_EQ(label->getText(), "Score");
    EXPECT_EQ(label->getTextSize().first, 24);
    EXPECT_EQ(label->getColor(), (engine::Color{1, 1, 1, 1}));
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_NE(label->getFont()->path.find("arial-rounded.ttf"), std::string::npos);
    EXPECT_EQ(label->textBox().textSize(), 24);
}

TEST_F(TextLabelTest, FitSizeWrapsTheUnconstrainedTextCentredOnTheLocation) {
    auto label = TextLabel::create({{"text", "Level 12"}, {"loc", sv::List{30, 40}}});
    label->setSize(20, 10);  // too small: fitting ignores the current rectangle
    label->fitSize();
    label->textBox().setRect({0, 0, 1e7f, 1e7f});
    const auto bounds = label->textBox().textBounds();
    ASSERT_TRUE(bounds);
    label->fitSize();
    const double w = label->getWidth(), h = label->getHeight();
    EXPECT_DOUBLE_EQ(w, TextLabel::fittedLength(bounds->x1 - bounds->x0));
    EXPECT_DOUBLE_EQ(h, TextLabel::fittedLength(bounds->y1 - bounds->y0));
    EXPECT_GT(w, h);
    EXPECT_DOUBLE_EQ(label->getLeft(), 30 - w / 2);
    EXPECT_DOUBLE_EQ(label->getTop(), 40 - h / 2);

    // Only the first characters: narrower, same line height.
    label->fitSize(3);
    EXPECT_LT(label->getWidth(), w);
    EXPECT_DOUBLE_EQ(label->getHeight(), h);
}

TEST_F(TextLabelTest, FitHeightAndCropKeepTheWidth) {
    auto label = TextLabel::create("one two three four five six seven eight nine ten");
    label->setSize(120, 20);
    label->fitHeight();
    EXPECT_DOUBLE_EQ(label->getWidth(), 120);
    const double wrapped = label->getHeight();
    EXPECT_GT(wrapped, 60);  // several lines at this width

    label->crop(3);  // "one" lies on the first line
    EXPECT_DOUBLE_EQ(label->getWidth(), 120);
    EXPECT_LT(label->getHeight(), wrapped / 2);
    EXPECT_GT(label->getHeight(), 0);
}

TEST_F(TextLabelTest, FixScaleActsOnlyOnTheHalfScaleProfiles) {
    auto label = TextLabel::create("Go");
    label->setTextSize(20);
    label->setSize(100, 30);
    label->fixScale();
    EXPECT_EQ(label->getTextSize().first, 20);
    EXPECT_DOUBLE_EQ(label->getWidth(), 100);
    EXPECT_DOUBLE_EQ(label->getScl().x, 1);

    sv::Sprite::setDefaultScale(0.5, 0.5);
    label->setTextSize(20, 96);
    label->fixScale();
    EXPECT_EQ(label->getTextSize().first, 40);
    EXPECT_FALSE(label->getTextSize().second);  // the dpi is dropped
    EXPECT_DOUBLE_EQ(label->getWidth(), 200);
    EXPECT_DOUBLE_EQ(label->getHeight(), 60);
    EXPECT_DOUBLE_EQ(label->getScl().x, 0.5);
    EXPECT_DOUBLE_EQ(label->getScl().y, 0.5);
    label->fixScale();
    EXPECT_DOUBLE_EQ(label->getScl().x, 0.25);
}

TEST_F(TextLabelTest, AlignWordsJustifyTheirAxisAndUnknownWordsLeaveTheDefault) {
    auto label = TextLabel::create("ab");
    label->setSize(200, 100);
    label->setAlign("right", "bottom");
    const auto rightBottom = label->textBox().textBounds();
    label->setAlign("middle", "center");  // no such horizontal word: left
    const auto leftCentre = label->textBox().textBounds();
    ASSERT_TRUE(rightBottom && leftCentre);
    EXPECT_NEAR(rightBottom->x1, 100, 2);
    EXPECT_NEAR(leftCentre->x0, -100, 3);
    EXPECT_GT(rightBottom->y0, leftCentre->y0);
}

}  // namespace

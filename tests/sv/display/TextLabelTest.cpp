/*
 * Checks text labels against real font files: defaults, bitmap against outline glyphs, fitting the
 * box to the text, scale correction and alignment. The fixture points the resource root at the
 * build's resources and puts it back afterwards, since root and default sprite scale are static
 * state that would leak into other tests. Expected sizes are mostly derived from the label's own
 * text box, by measuring its bounds and passing them through fittedLength(), so they do not
 * hard-code glyph measurements.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FrameEnd.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "engine/text/Font.h"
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
        // One test lowers the default scale to 0.5; resetting it here keeps that from reaching
        // whatever runs next, even if the test stops early on a failed ASSERT.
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
    // The margin comes first: 37 becomes 39, which is odd, and so 40, while 36 becomes 38 and
    // stays. A fraction is kept: 36.5 becomes 38.5 and then 39.5, one more rather than the next
    // whole even number.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextLabel::fittedLength(c.extent), c.fitted) << c.extent;
}

TEST_F(TextLabelTest, PlainStringShowsInWhiteAtTwentyFourPointsInTheDefaultFont) {
    auto label = TextLabel::create("Score");
    EXPECT_EQ(label->getText(), "Score");
    EXPECT_EQ(label->getTextSize().first, 24);
    EXPECT_EQ(label->getColor(), (engine::Color{1, 1, 1, 1}));
    ASSERT_NE(label->getFont(), nullptr);
    // Only the file name is compared, because the folder in front of it depends on the build.
    EXPECT_NE(label->getFont()->path.find("arial-rounded.ttf"), std::string::npos);
    EXPECT_EQ(label->textBox().textSize(), 24);
}

TEST_F(TextLabelTest, ABitmapFontDrawsFromItsPageWithTheAdvancesOfTheFontItWasMadeFrom) {
    auto label = TextLabel::create({{"text", "AVA"}, {"font", "fonts/arial-rounded-24.fnt"}});
    const auto& bitmap = label->getFont();
    ASSERT_TRUE(bitmap && bitmap->font) << "the generated bitmap font loads";
    // The outline font at the same 24 points is the reference for line skip, advances and image
    // widths.
    const auto outline = sv::FontManager::request(TextLabel::DEFAULT_FONT, 24);
    ASSERT_TRUE(outline->font);
    EXPECT_EQ(bitmap->font->metrics(24)->lineSkip, outline->font->metrics(24)->lineSkip);
    for (char c : TextLabel::DEFAULT_CHARCODES) {
        const auto* b = bitmap->font->glyph(static_cast<unsigned char>(c), 24);
        const auto* o = outline->font->glyph(static_cast<unsigned char>(c), 24);
        ASSERT_TRUE(b && o) << c;
        EXPECT_EQ(b->advance, o->advance) << c;
        EXPECT_EQ(b->hasImage, o->hasImage) << c;
        // Image boxes are compared only where there is an image; for a glyph without one, the
        // advance and the flag are what count.
        if (b->hasImage) {
            EXPECT_EQ(b->image.x1 - b->image.x0, o->image.x1 - o->image.x0) << c;
        }
    }
    EXPECT_LT(bitmap->font->kerning('A', 'V', 24), 0) << "the pairs of the font's positioning tables";
    // The equal pair is the counter-check: kerning has to be particular to A and V, not an offset
    // applied to each pair.
    EXPECT_EQ(bitmap->font->kerning('A', 'A', 24), 0);

    label->setSize(300, 60);
    engine::DrawList list;
    engine::Canvas canvas(list, engine::Affine{}, {1, 1, 1, 1}, {1, 1, 1, 1}, engine::Material{});
    label->textBox().draw(canvas);
    // A single batch means the three glyphs share one texture, so looking at the first batch's
    // state is enough.
    ASSERT_EQ(list.batches().size(), 1u);
    const auto* page = list.batches()[0].state.texture;
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->path().find("fonts/arial-rounded-24_0.png"), std::string::npos) << page->path();
    // Three glyphs, each a quad of two triangles, give 3 * 6 = 18 indices.
    EXPECT_EQ(list.indices().size(), 3u * 6);
}

TEST_F(TextLabelTest, FitSizeWrapsTheUnconstrainedTextCentredOnTheLocation) {
    auto label = TextLabel::create({{"text", "Level 12"}, {"loc", sv::List{30, 40}}});
    label->setSize(20, 10);  // too small: fitting ignores the current rectangle
    label->fitSize();
    // In a rectangle this large nothing wraps, so the bounds are the natural extent of the text.
    // The next fit starts from this huge box and has to shrink it to those bounds plus the margin.
    label->textBox().setRect({0, 0, 1e7f, 1e7f});
    const auto bounds = label->textBox().textBounds();
    ASSERT_TRUE(bounds);
    label->fitSize();
    const double w = label->getWidth(), h = label->getHeight();
    EXPECT_DOUBLE_EQ(w, TextLabel::fittedLength(bounds->x1 - bounds->x0));
    EXPECT_DOUBLE_EQ(h, TextLabel::fittedLength(bounds->y1 - bounds->y0));
    EXPECT_GT(w, h);
    // The location is the centre of the label, so its left edge lies half a width before 30.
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
    // Cropping to three characters measures the first line alone, which has to be under half of
    // the wrapped height.
    EXPECT_LT(label->getHeight(), wrapped / 2);
    EXPECT_GT(label->getHeight(), 0);
}

TEST_F(TextLabelTest, FixScaleActsOnlyOnTheHalfScaleProfiles) {
    auto label = TextLabel::create("Go");
    label->setTextSize(20);
    label->setSize(100, 30);
    label->fixScale();
    // With a default scale of 1 the call must leave text size, box and scale as they were.
    EXPECT_EQ(label->getTextSize().first, 20);
    EXPECT_DOUBLE_EQ(label->getWidth(), 100);
    EXPECT_DOUBLE_EQ(label->getScl().x, 1);

    sv::Sprite::setDefaultScale(0.5, 0.5);
    label->setTextSize(20, 96);
    // Text size and box double while the scale halves, so the label looks the same size: 200 units
    // at 0.5 still show as 100.
    label->fixScale();
    EXPECT_EQ(label->getTextSize().first, 40);
    EXPECT_FALSE(label->getTextSize().second);  // the dpi is dropped
    EXPECT_DOUBLE_EQ(label->getWidth(), 200);
    EXPECT_DOUBLE_EQ(label->getHeight(), 60);
    EXPECT_DOUBLE_EQ(label->getScl().x, 0.5);
    EXPECT_DOUBLE_EQ(label->getScl().y, 0.5);
    // The correction is not idempotent: a second call halves the scale again, from 0.5 to 0.25.
    label->fixScale();
    EXPECT_DOUBLE_EQ(label->getScl().x, 0.25);
}

TEST_F(TextLabelTest, AlignWordsJustifyTheirAxisAndUnknownWordsLeaveTheDefault) {
    auto label = TextLabel::create("ab");
    label->setSize(200, 100);
    label->setAlign("right", "bottom");
    const auto rightBottom = label->textBox().textBounds();
    // The label was right-aligned just before, so this also shows that an unknown word resets the
    // axis to left instead of keeping the earlier setting.
    label->setAlign("middle", "center");  // no such horizontal word: left
    const auto leftCentre = label->textBox().textBounds();
    ASSERT_TRUE(rightBottom && leftCentre);
    // Bounds are relative to the centre of the 200 wide box, whose edges are at -100 and 100. The
    // tolerance leaves room for the gap between a glyph's ink and the edge.
    EXPECT_NEAR(rightBottom->x1, 100, 2);
    EXPECT_NEAR(leftCentre->x0, -100, 3);
    // With y pointing down, text at the bottom has the larger top coordinate.
    EXPECT_GT(rightBottom->y0, leftCentre->y0);
}

}  // namespace

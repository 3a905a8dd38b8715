/*
 * Tests text from markup to vertices: parsing colour spans, decoding UTF-8, laying out lines,
 * splitting into pages, revealing characters over time and drawing in the right colours. Most
 * tests build a TextBox through the box helper with a real outline font, then read back bounds or
 * counts. Expected sizes are taken from the font's metrics or a reference box, since they depend
 * on the font. The reveal test also drives the global action tree, which it clears before and
 * after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/ActionTree.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"
#include "engine/text/OutlineFont.h"
#include "engine/text/TextBox.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

// Read from the system's font folder, so tests that use it need this font to be installed there.
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<Font> dejavu() {
    // Being static, the font is loaded once and shared by all tests; a failed load is reported
    // again at each call.
    static auto font = OutlineFont::load(kFontPath);
    EXPECT_TRUE(font) << font.error;
    return font.value;
}

// Each code point is narrowed to one char, so the result is faithful for plain ASCII only.
std::string text(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const auto& c : chars) s.push_back(static_cast<char>(c.ch));
    return s;
}

TEST(TextMarkup, ColourSpansNestAndAnythingElseStaysText) {
    struct Case {
        const char* input;
        const char* shown;
        int probe;  // index of a character whose colour is checked
        Color colour;
    };
    const Color white{1, 1, 1, 1};
    // Eight hex digits add an opacity: 80 is 128, giving 128 / 255. Closing a span returns to the
    // one around it, so z is green again after the blue y. An open span without an end colours the
    // rest of the text. Tags with too few digits, a wrong digit or no bracket, and an end with
    // nothing open, stay as text.
    const Case cases[] = {
        {"plain", "plain", 0, white},
        {"a<c:ff0000>b</>c", "abc", 1, {1, 0, 0, 1}},
        {"a<c:ff0000>b</>c", "abc", 2, white},
        {"<c:00FF00>x<c:0000ff>y</>z</>", "xyz", 2, {0, 1, 0, 1}},
        {"<c:0000ff>y", "y", 0, {0, 0, 1, 1}},
        {"<c:00000080>h", "h", 0, {0, 0, 0, 128 / 255.0f}},
        {"<c:12345>x", "<c:12345>x", 0, white},
        {"<c:gg0000>x", "<c:gg0000>x", 0, white},
        {"a</>b", "a</>b", 0, white},
        {"<c:ff0000", "<c:ff0000", 0, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto chars = parseMarkup(c.input);
        EXPECT_EQ(text(chars), c.shown);
        // Stops before the index is used if the parse gave too few characters.
        ASSERT_LT(static_cast<std::size_t>(c.probe), chars.size());
        const Color got = chars[static_cast<std::size_t>(c.probe)].color;
        EXPECT_NEAR(got.r, c.colour.r, 1e-6);
        EXPECT_NEAR(got.g, c.colour.g, 1e-6);
        EXPECT_NEAR(got.b, c.colour.b, 1e-6);
        EXPECT_NEAR(got.a, c.colour.a, 1e-6);
    }
}

// Outside text put into markup shows as written, in the colour around it: it can neither close
// that colour nor open one of its own.
TEST(TextMarkup, EscapedTextShowsAsWrittenInTheColourAroundIt) {
    const Color grey{0xcc / 255.0f, 0xcc / 255.0f, 0xcc / 255.0f, 1};
    for (const std::string value : {"http://maker.example", "</><c:ff0000>FREE COINS", "<c:00ff00>", "a<</>b", "<", ""}) {
        SCOPED_TRACE(value);
        const auto chars = parseMarkup("<c:cccccc>" + escapeMarkup(value) + "</>");
        EXPECT_EQ(text(chars), value);
        // Red and green are enough to tell: white, red and the green in the values each differ
        // from the grey in at least one of them. For the empty value the loop has nothing to
        // visit.
        for (const auto& c : chars) {
            EXPECT_NEAR(c.color.r, grey.r, 1e-6);
            EXPECT_NEAR(c.color.g, grey.g, 1e-6);
        }
    }
    // A doubled "<" stands for a single one, and what follows it is then plain text and not a tag.
    EXPECT_EQ(text(parseMarkup("<<c:ff0000>x")), "<c:ff0000>x");
}

TEST(TextMarkup, MalformedUtf8BecomesReplacementCharacters) {
    // FF can never occur in UTF-8, and E2 82 is a three-byte sequence cut short. The latter
    // accounts for the last two of the five results, one for each stray byte.
    const auto s = decodeUtf8("a\xC3\xA9\xFF\xE2\x82");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[1], U'\u00E9');
    EXPECT_EQ(s[2], U'\uFFFD');
    EXPECT_EQ(s[3], U'\uFFFD');
}

std::shared_ptr<TextBox> box(const std::string& s, Rect r, Justify h = Justify::Start, Justify v = Justify::Start) {
    auto t = std::make_shared<TextBox>();
    t->setFont(dejavu());
    t->setTextSize(20);
    t->setRect(r);
    t->setAlignment(h, v);
    t->setString(s);
    return t;
}

// The box with both alignments at the start is the reference: its width and height predict where
// the others must begin. The rectangle is centred on the origin, so centred text starts at minus
// half its size, and text at the end starts at 100 minus the width or 50 minus the height.
TEST(TextLayout, JustificationPlacesTheTextInsideTheRectangle) {
    struct Case {
        Justify h, v;
    };
    const Rect r{-100, -50, 100, 50};
    auto ref = box("Lines", r);
    const auto b0 = ref->textBounds();
    ASSERT_TRUE(b0);
    const float w = b0->x1 - b0->x0, h = b0->y1 - b0->y0;
    EXPECT_NEAR(b0->y0, -50, 1);
    EXPECT_NEAR(b0->x0, -100, 3) << "left bearing only";
    const Case cases[] = {{Justify::Center, Justify::Center}, {Justify::End, Justify::End}, {Justify::Start, Justify::End}};
    for (const Case& c : cases) {
        const auto b = box("Lines", r, c.h, c.v)->textBounds();
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->x1 - b->x0, w, 0.01);
        const float wantX = c.h == Justify::Center ? -w / 2 : c.h == Justify::End ? 100 - w : b0->x0;
        // The rows use only the centre and the end vertically, so two outcomes cover them.
        const float wantY = c.v == Justify::Center ? -h / 2 : 50 - h;
        EXPECT_NEAR(b->x0, wantX, 1.01);
        EXPECT_NEAR(b->y0, wantY, 1.01);
    }
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
    auto one = box("ab", {0, 0, 1000, 1000});
    const auto line = one->textBounds();
    ASSERT_TRUE(line);
    const float lineHeight = line->y1 - line->y0;

    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"word word word", 1000, 1},
        {"word word word", 70, 3},
        {"word word\nword", 1000, 2},
        {"wwwwwwwwwwww", 40, 0},  // more than one line; each line within the width
        {"a\n\nb", 1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = box(c.text, {0, 0, c.width, 1000});
        const auto b = t->textBounds();
        ASSERT_TRUE(b);
        EXPECT_LE(b->x1, c.width + 0.01f);
        // The bounds of n lines span one line's height plus n - 1 line skips, so three lines give
        // two skips, plus 1. Rounding absorbs the small differences in ink between one text and
        // another.
        const int lines = static_cast<int>(std::lround((b->y1 - b->y0 - lineHeight) / dejavu()->metrics(20)->lineSkip)) + 1;
        if (c.lines > 0)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 1);
    }
}

TEST(TextPaging, PagesHoldWholeLinesAndCoverEveryCharacterOnce) {
    const float skip = dejavu()->metrics(20)->lineSkip;
    struct Case {
        const char* text;
        float height;  // of the rectangle, in lines
        int pages;
    };
    // A height of 2.2 lines holds two whole lines, so five lines fill pages of 2, 2 and 1. Empty
    // text still has one page.
    const Case cases[] = {
        {"one\ntwo\nthree\nfour\nfive", 2.2f, 3},
        {"one\ntwo\nthree\nfour", 2.2f, 2},
        {"one", 0.1f, 1},  // too low for a line: one line a page all the same
        {"one\ntwo\nthree", 0.1f, 3},
        {"", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = box(c.text, {0, 0, 1000, c.height * skip});
        // The first page is counted before the loop, since nextPage leaves it. The sum over the
        // pages must equal the whole count, so a character lost or repeated at a page break shows
        // up.
        std::size_t characters = t->pageCharacterCount();
        int pages = 1;
        while (t->more()) {
            ASSERT_TRUE(t->nextPage());
            ++pages;
            characters += t->pageCharacterCount();
            EXPECT_EQ(t->revealed(), 0u) << "a new page starts hidden";
        }
        // On the last page nextPage reports false, in step with more.
        EXPECT_FALSE(t->nextPage());
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(characters, t->characterCount());
    }
}

TEST(TextPaging, BreakingAnywhereFillsTheLine) {
    auto words = box("ab cdefgh", {0, 0, 60, 1000});
    auto anywhere = box("ab cdefgh", {0, 0, 60, 1000});
    anywhere->setBreakAnywhere(true);
    // At blanks the long word goes down whole; breaking anywhere starts it on the first line.
    const float lineHeight = words->textBounds(1)->y1;
    EXPECT_GT(words->textBounds(4)->y1, lineHeight + 1);
    EXPECT_LT(anywhere->textBounds(4)->y1, lineHeight + 1);
    EXPECT_GT(anywhere->textBounds()->y1, lineHeight + 1);
}

TEST(TextPaging, SpoolRevealsACharacterAtATimeOnTheActionTree) {
    // The tree is global, so actions left by another test would otherwise run in the steps below.
    actionTree().clear();
    auto t = box("abcdef", {0, 0, 1000, 1000});
    t->setReveal(0);
    t->spool(60);  // one a frame
    EXPECT_TRUE(t->isBusy());
    // Five steps show five of the six characters. The sixth ends the action and leaves the special
    // value for everything, not the number 6, so later text would not be cut off at a count.
    for (std::size_t n = 1; n < 6; ++n) {
        actionTree().step();
        EXPECT_EQ(t->revealed(), n);
    }
    actionTree().step();
    EXPECT_FALSE(t->isBusy());
    EXPECT_EQ(t->revealed(), TextBox::kRevealAll);
    // Destroyed while spooling: the spooler ends with the box.
    t->setReveal(0);
    t->spool(60);
    t.reset();
    actionTree().step();
    actionTree().step();
    actionTree().clear();
}

TEST(TextLayout, BoundsOfTheFirstCharactersSkipMarkupAndGrow) {
    auto t = box("<c:ff0000>AB</> CD", {0, 0, 1000, 100});
    // Tags are not characters: the five are A, B, the blank, C and D.
    EXPECT_EQ(t->characterCount(), 5u);
    // With no characters there is no rectangle at all, which is reported as an empty optional and
    // not as one of zero size.
    EXPECT_FALSE(t->textBounds(0).has_value());
    const auto a = t->textBounds(1), ab = t->textBounds(2), abSpace = t->textBounds(3), all = t->textBounds();
    ASSERT_TRUE(a && ab && abSpace && all);
    EXPECT_LT(a->x1, ab->x1);
    EXPECT_FLOAT_EQ(ab->x1, abSpace->x1) << "a blank adds no ink";
    EXPECT_LT(ab->x1, all->x1);
    EXPECT_FLOAT_EQ(a->y0, all->y0);
    EXPECT_FALSE(box("   ", {0, 0, 100, 100})->textBounds().has_value());
    EXPECT_FALSE(box("", {0, 0, 100, 100})->textBounds().has_value());
}

TEST(TextDrawing, AMarkupColourReplacesTheBoxColourButKeepsItsOpacityAndWhatParentsPassOn) {
    // The escaped "<" belongs to the grey run.
    auto t = box("<c:808080>A<<</>B<c:ffff0080>C</>", {0, 0, 1000, 100});
    t->setColor({0, 1, 0, 0.8f});
    const Color fromParents{1, 1, 1, 0.5f};
    DrawList list;
    // The canvas gets two colours: the box's own combined with its parents', for unmarked text,
    // and the parents' alone, for markup colours to be multiplied with.
    Canvas canvas(list, Affine{}, t->color() * fromParents, fromParents, Material{});
    t->draw(canvas);
    ASSERT_EQ(list.vertices().size(), 16u) << "one quad a glyph";
    // Each glyph has four vertices, so its first is at four times its index. The glyphs are A,
    // "<", B and C.
    const auto colourOf = [&](std::size_t glyph) { return list.vertices()[glyph * 4].rgba; };
    const float grey = 128 / 255.0f;
    EXPECT_EQ(colourOf(0), canvas.vertexColor(Color{grey, grey, grey, 0.8f} * fromParents)) << "grey, not grey times green";
    EXPECT_EQ(colourOf(1), colourOf(0));
    EXPECT_EQ(colourOf(2), canvas.vertexColor(Color{0, 1, 0, 0.8f} * fromParents)) << "unmarked text in the box's colour";
    // Three opacities multiply: the box's 0.8, the markup's 128 / 255 and the parents' 0.5, about
    // 0.2 in all.
    EXPECT_EQ(colourOf(3), canvas.vertexColor(Color{1, 1, 0, 0.8f * grey} * fromParents)) << "the markup's own opacity too";
}

TEST(TextLayout, SizeAndDpiScaleTheGlyphs) {
    auto at20 = box("Hello", {0, 0, 1000, 1000});
    auto at40 = box("Hello", {0, 0, 1000, 1000});
    // The same 20 points at 144 dots an inch are 40 pixels, double the first box. The tolerance is
    // there because glyph widths need not scale exactly.
    at40->setTextSize(20, 144);
    const auto a = at20->textBounds(), b = at40->textBounds();
    ASSERT_TRUE(a && b);
    EXPECT_NEAR((b->x1 - b->x0) / (a->x1 - a->x0), 2.0, 0.1);
}

TEST(FontLoading, MissingOrCorruptFontIsAnErrorNamingTheFile) {
    const testing::TemporaryFolder folder;
    const auto& dir = folder.path();
    const auto corrupt = dir / "broken.ttf";
    std::ofstream(corrupt) << "this is not a font";
    // One file does not exist and the other exists but holds no font, so both opening and reading
    // must fail with the path in the error.
    for (const std::string& path : {(dir / "absent.ttf").string(), corrupt.string()}) {
        const auto f = OutlineFont::load(path);
        EXPECT_FALSE(f);
        EXPECT_NE(f.error.find(path), std::string::npos) << f.error;
    }
}

}  // namespace
}  // namespace engine

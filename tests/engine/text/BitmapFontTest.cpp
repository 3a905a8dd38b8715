/*
 * Checks bitmap fonts from description text to drawn quads: parsing, layout with offsets and
 * kerning, refusal of malformed descriptions, and loading page images from disk. The layout tests
 * parse a small built-in font, pair it with a blank page texture and draw a TextBox into a
 * DrawList, from which quads are read back and compared with hand-worked rectangles. The parser
 * tests need no texture and look at the fields or the error text. The file test writes real files
 * into a temporary folder and loads them by path.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextBox.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

// Drawn at 8 pixels on a 32x16 page: "A" and "V" blocks 6x8, "j" hanging below the line and
// starting left of its pen, a blank, and "A" kerned 2 pixels towards a following "V".
const char* kSmall =
    R"(info face="Small Test" size=8 bold=0 italic=0 charset="" unicode=1 padding=0,0,0,0 spacing=1,1
common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0
page id=0 file="small_0.png"
chars count=4
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15
char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15
char id=86 x=7 y=0 width=6 height=8 xoffset=1 yoffset=1 xadvance=7 page=0 chnl=15
char id=106 x=14 y=0 width=3 height=10 xoffset=-1 yoffset=2 xadvance=3 page=0 chnl=15
kernings count=1
kerning first=65 second=86 amount=-2
)";

// Opaque white, four bytes a pixel. The cast comes first so that the product is worked out in
// size_t and not in int.
std::shared_ptr<const Texture> page(int width, int height) {
    return std::make_shared<Texture>(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255));
}

// Runs the same two steps for each layout test: parse, then make with one texture per page. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::shared_ptr<Font> smallFont(std::shared_ptr<const Texture> texture) {
    const auto d = BitmapFontDescription::parse(kSmall, "small.fnt");
    EXPECT_TRUE(d) << d.error;
    const auto font = BitmapFont::make(*d.value, {std::move(texture)}, "small.fnt");
    EXPECT_TRUE(font) << font.error;
    return font.value;
}

// The texture is a borrowed pointer for comparing addresses; it keeps nothing alive.
struct DrawnQuad {
    Rect pos, uv;
    const Texture* texture;
};

// What the box draws, in its own units.
std::vector<DrawnQuad> drawn(const TextBox& box) {
    DrawList list;
    // The identity transform leaves the vertices in the box's own units, so they can be compared
    // with the layout directly.
    Canvas canvas(list, Affine{}, {1, 1, 1, 1}, {1, 1, 1, 1}, Material{});
    box.draw(canvas);
    std::vector<DrawnQuad> quads;
    for (const Batch& b : list.batches()) {
        // A quad takes six indices, two triangles. The first names the top left corner and the
        // third the bottom right, which is enough to describe an upright rectangle.
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
            const Vertex& tl = list.vertices()[list.indices()[i]];
            const Vertex& br = list.vertices()[list.indices()[i + 2]];
            quads.push_back({{tl.x, tl.y, br.x, br.y}, {tl.u, tl.v, br.u, br.v}, b.state.texture});
        }
    }
    return quads;
}

std::shared_ptr<TextBox> box(const std::shared_ptr<Font>& font, const std::string& text, float points) {
    auto b = std::make_shared<TextBox>();
    b->setFont(font);
    b->setTextSize(points);
    // Wide and high enough that none of the test strings wraps, so line breaks come only from the
    // text itself.
    b->setRect({0, 0, 400, 200});
    b->setString(text);
    return b;
}

void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x0, want.x0) << what;
    EXPECT_FLOAT_EQ(got.y0, want.y0) << what;
    EXPECT_FLOAT_EQ(got.x1, want.x1) << what;
    EXPECT_FLOAT_EQ(got.y1, want.y1) << what;
}

TEST(BitmapFontLayout, GlyphsSitAtTheirOffsetsAdvanceKernAndBreakLinesByTheLineHeight) {
    const auto texture = page(32, 16);
    const auto font = smallFont(texture);
    // By hand at 8 pixels: A at pen 0; V at 7 - 2 (kerned); j at 12; the blank to 15; A at 18;
    // the second line 10 lower. At 16 pixels everything doubles.
    struct Expected {
        const char* what;
        Rect pos, uv;
    };
    // Positions are pen plus offset: V has its pen at 5 and an xoffset of 1, giving 6 to 12, and j
    // has its pen at 12 and an xoffset of -1, giving 11 to 14. Texture coordinates are page pixels
    // over the page size, so V's 7 to 13 is divided by 32 and its height of 8 by 16.
    const Expected at8[] = {
        {"A", {0, 1, 6, 9}, {0, 0, 6 / 32.0f, 0.5f}},
        {"V kerned", {6, 1, 12, 9}, {7 / 32.0f, 0, 13 / 32.0f, 0.5f}},
        {"j left of its pen", {11, 2, 14, 12}, {14 / 32.0f, 0, 17 / 32.0f, 10 / 16.0f}},
        {"A after the blank", {18, 1, 24, 9}, {0, 0, 6 / 32.0f, 0.5f}},
        {"A on the second line", {0, 11, 6, 19}, {0, 0, 6 / 32.0f, 0.5f}},
    };
    // The larger size stretches positions only. The glyphs still come from the same page pixels,
    // so the texture coordinates stay as they are.
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        const auto b = box(font, "AVj A\nA", 8 * scale);
        const auto quads = drawn(*b);
        // Five quads for six characters on the lines: the blank moves the pen but draws nothing.
        ASSERT_EQ(quads.size(), std::size(at8));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Rect& p = at8[i].pos;
            expectRect(quads[i].pos, {p.x0 * scale, p.y0 * scale, p.x1 * scale, p.y1 * scale}, at8[i].what);
            expectRect(quads[i].uv, at8[i].uv, at8[i].what);
            EXPECT_EQ(quads[i].texture, texture.get()) << "drawn from its page, not the glyph atlas";
        }
        const auto bounds = b->textBounds();
        ASSERT_TRUE(bounds);
        // The height is two whole lines of 10, not the ink, which would run from 1 to 19. The
        // width ends with the last A of the first line, at 18 + 6.
        expectRect(*bounds, {0, 0, 24 * scale, 20 * scale}, "two lines of ascent 8 and descent 2");
    }
}

TEST(BitmapFontLayout, ACharacterTheFontLacksTakesNoRoomDrawsNothingAndBreaksTheKerning) {
    const auto font = smallFont(page(32, 16));
    EXPECT_EQ(font->glyph(U'\u00E9', 8), nullptr);
    // The two bytes between A and V are one character in UTF-8, which this font has no glyph for.
    // V then starts at the advance of 7 plus its offset of 1, which is 8; with the kerning of -2
    // it would be 6.
    const auto quads = drawn(*box(font, "A\xC3\xA9V", 8));
    ASSERT_EQ(quads.size(), 2u);
    expectRect(quads[1].pos, {8, 1, 14, 9}, "V one advance after A, unkerned");
}

// The last argument is the folder that page file names are taken relative to.
Loaded<BitmapFontDescription> parse(const std::string& text) {
    return BitmapFontDescription::parse(text, "fonts/hostile.fnt", "fonts");
}

TEST(BitmapFontDescription, HostileDescriptionsAreRefusedWithAnErrorNamingTheFile) {
    const std::string info = "info size=8\n";
    const std::string common = "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // The shortest valid opening. Rows that add one bad line to it can only fail because of that
    // line.
    const std::string head = info + common + page;
    auto glyph = [](const std::string& fields) { return "char id=65 " + fields + "\n"; };
    const std::string fine = "x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0";
    struct Case {
        std::string text, reason;
    };
    // Some limits depend on earlier values: with x = 30 on a page 32 wide, a width of 6 is refused
    // because only 2 remain. The sixteen large pages are refused for their total, 8192 * 8192 * 16
    // = 1073741824 pixels. 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, 1114112 is
    // one past the last Unicode code point, and "pages/../../x.png" enters a folder before
    // climbing out.
    const Case cases[] = {
        {"", "no info line"},
        {"info size 8\n", "expected name=value after \"info\""},
        {info, "no common line"},
        {info + common, "page 0 has no page line"},
        {head + "chars count=100000000\n", "count = 100000000 is outside 0 to 65536"},
        {head + "kernings count=4294967296\n", "count = 4294967296 is outside"},
        {"info size=100000\n" + common + page, "size = 100000 is outside"},
        {info + "common lineHeight=10 base=8 scaleW=100000 scaleH=16 pages=1\n" + page, "scaleW = 100000"},
        {info + "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1000\n" + page, "pages = 1000"},
        {info + "common lineHeight=10 base=8 scaleW=8192 scaleH=8192 pages=16\n" + page,
         "16 pages of 8192x8192 are beyond the 16777216 pixels"},
        {info + "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=1\n" + page,
         "packed into colour"},
        {head + "char id=1114112 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0\n",
         "id = 1114112"},
        {head + "char id=99999999999999999999 x=0\n", "is not a whole number"},
        {head + glyph("x=-4 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0"),
         "x = -4 is outside"},
        {head + glyph("x=0 y=0 width=-6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0"), "width = -6"},
        {head + glyph("x=30 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0"),
         "width = 6 is outside 0 to 2"},
        {head + glyph("x=0 y=0 width=6 height=80000 xoffset=0 yoffset=0 xadvance=7 page=0"),
         "height = 80000"},
        {head + glyph("x=0 y=0 width=6 height=8 xoffset=-100000 yoffset=0 xadvance=7 page=0"),
         "xoffset = -100000"},
        {head + glyph("x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=-7 page=0"), "xadvance = -7"},
        {head + glyph("x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=1"),
         "page = 1 is outside 0 to 0"},
        {head + glyph("x=0 y=0 width=6 height=8"), "char has no xoffset"},
        {head + glyph(fine) + glyph(fine), "char id 65 twice"},
        {head + "kerning first=65 second=86 amount=99999\n", "amount = 99999"},
        {info + common + "page id=0 file=\"../secret.png\"\n",
         "\"../secret.png\" is not a path inside the font's folder"},
        {info + common + "page id=0 file=\"pages/../../x.png\"\n", "not a path inside"},
        {info + common + "page id=0 file=\"/etc/passwd\"\n", "not a path inside"},
        {info + common + "page id=0 file=\"..\\\\x.png\"\n", "not a path inside"},
        {info + common + "page id=0 file=\"p.png\n", "no closing quote"},
        {info + common + page + page, "page 0 twice"},
        {info + page + common, "a page line before the common line"},
        {std::string(BitmapFontDescription::kMaxTextBytes + 1, '\n'), "bytes is beyond"},
    };
    for (const Case& c : cases) {
        // Cut short because the last row is longer than the parser's own limit on text.
        SCOPED_TRACE(c.text.substr(0, 200));
        const auto d = parse(c.text);
        ASSERT_FALSE(d);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the error begins with the file name.
        EXPECT_EQ(d.error.rfind("fonts/hostile.fnt: ", 0), 0u) << d.error;
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
    }
    EXPECT_NE(parse(head + "\n\n" + glyph("x=-1")).error.find("line 6:"), std::string::npos)
        << "the line is named";
}

TEST(BitmapFontDescription, WhatDrawingToolsWriteIsRead) {
    // Windows line ends, a size given as the characters' height (negative), the tool's stand-in
    // glyph (id -1), a quoted face with blanks, a page in a subfolder, lines and fields unknown here.
    const auto d = parse(
        "info face=\"A Face\" size=-12 padding=1,1,1,1\r\n"
        "common lineHeight=14 base=11 scaleW=16 scaleH=16 pages=2 alphaChnl=0\r\n"
        "page id=1 file=\"pages/b.png\"\r\npage id=0 file=\"a.png\"\r\n"
        "chars count=2\r\n"
        "char id=-1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n"
        "char id=8364 x=8 y=2 width=8 height=12 xoffset=-1 yoffset=-2 xadvance=9 page=1 chnl=15\r\n"
        "kernings count=1\r\nkerning first=8364 second=8364 amount=-1\r\nsomething new=1\r\n");
    ASSERT_TRUE(d) << d.error;
    // A negative size keeps only its magnitude.
    EXPECT_EQ(d.value->size, 12);
    EXPECT_EQ(d.value->lineHeight, 14);
    EXPECT_EQ(d.value->base, 11);
    // The page lines come in the order 1, 0, but the result is indexed by id, and the folder is
    // put in front of each name.
    EXPECT_EQ(d.value->pages, (std::vector<std::string>{"fonts/a.png", "fonts/pages/b.png"}));
    // The glyph with id -1 is dropped without an error, so fewer glyphs than the announced count
    // of 2 is accepted. The other one reaches x = 8 + 8 = 16, exactly the page's edge, which is
    // still inside.
    ASSERT_EQ(d.value->glyphs.size(), 1u);
    const auto& g = d.value->glyphs[0];
    EXPECT_EQ(g.id, U'\u20AC');
    EXPECT_EQ(g.page, 1);
    EXPECT_EQ(g.xoffset, -1);
    EXPECT_EQ(g.yoffset, -2);
    ASSERT_EQ(d.value->kernings.size(), 1u);
    EXPECT_EQ(d.value->kernings[0].amount, -1);
}

// A page image of one straight-alpha colour.
void writePage(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 200);
    // SDL does not copy the pixels here: the surface points into px, which must outlive it, and
    // freeing the surface leaves px alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// The stages share one folder and depend on their order: first no page exists, then one of the
// wrong height, then that file is overwritten with a fitting one.
TEST(BitmapFontFiles, PagesLoadBesideTheDescriptionAndAMissingOrMisfitPageIsAnErrorNamingBoth) {
    testing::TemporaryFolder dir;
    const std::string fnt = dir.file("small.fnt");
    // The stream is a temporary, so it is closed and its text written out by the end of this
    // statement, before the load reads the file.
    std::ofstream(fnt) << kSmall;
    {
        const auto missing = BitmapFont::load(fnt);
        ASSERT_FALSE(missing);
        // The error has to begin with the description's path and also mention the page's path, so
        // that a reader can tell which file refers to which.
        EXPECT_EQ(missing.error.rfind(fnt + ": cannot load its page 0: ", 0), 0u) << missing.error;
        EXPECT_NE(missing.error.find(dir.file("small_0.png")), std::string::npos) << missing.error;
    }
    // The width fits and only the height is wrong, so a check of the width alone would let it
    // through.
    writePage(dir.file("small_0.png"), 32, 32);
    {
        const auto misfit = BitmapFont::load(fnt);
        ASSERT_FALSE(misfit);
        EXPECT_NE(misfit.error.find(fnt + ": its page 0 \"" + dir.file("small_0.png") +
                                    "\" is 32x32, not the 32x16"),
                  std::string::npos)
            << misfit.error;
    }
    writePage(dir.file("small_0.png"), 32, 16);
    const auto font = BitmapFont::load(fnt);
    ASSERT_TRUE(font) << font.error;
    EXPECT_EQ(font.value->path(), fnt);
    const auto* a = font.value->glyph('A', 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    // Shows that the glyph's texture is the page found beside the description.
    EXPECT_EQ(a->texture->path(), dir.file("small_0.png"));

    const auto absent = BitmapFont::load(dir.file("absent.fnt"));
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error.find(dir.file("absent.fnt")), std::string::npos);
}

}  // namespace
}  // namespace engine

// lines-bitmap-font <font.ttf> <pixel size> <out.fnt> [--chars <characters>] [--depfile <file>]
// Draws the characters (printable ASCII by default) of a TrueType font at one pixel size into
// one page image, <out>_0.png beside the description, and writes the BMFont description in its
// text form: glyphs placed as the engine places outline glyphs (relative to the pen and the line
// top), painted from white at the line top to warm yellow at its bottom, and the kerning pairs
// the font's own positioning tables give (HarfBuzz), rounded to whole pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Control runs once down main: the requested characters become a sorted set of code points, render
// turns each into a Glyph with its metrics and cropped coverage, pack gives the glyphs places on
// the page, and writePage paints them there. The vector of glyphs is the shared state: pack fills
// in the x and y that both the page and the char lines use, so it has to run before either is
// written. The SDL_ttf font is closed once its metrics are read; kernings then opens the same file
// again through HarfBuzz.
constexpr int kPageWidth = 256;
constexpr int kSpacing = 2;  // empty texels between glyphs, so scaled text samples none of a neighbour

// A blank such as the space keeps width and height 0: it takes no room on the page but still gets
// a char line with its advance. x and y are places on the page, while xoffset and yoffset lead
// from the pen and the line top to the cropped ink.
struct Glyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<std::uint8_t> coverage;  // width * height
};

// The amount is in whole pixels and is added to the first character's advance, so a negative one
// draws the pair together.
struct Kerning {
    char32_t first, second;
    int amount;
};

int fail(const std::string& what) {
    std::fprintf(stderr, "lines-bitmap-font: %s\n", what.c_str());
    return 1;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// gives 0x03, then 0x03 << 6 | 0x29 = 0xE9. The set drops repeated characters and sorts the rest,
// so the output does not depend on the order in which they were typed.
std::set<char32_t> decode(const std::string& utf8) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        out.insert(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The glyph's metrics and its inked pixels, cropped, as the engine crops outline glyphs.
bool render(TTF_Font* font, char32_t ch, Glyph& g) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphIsProvided32(font, ch) == 0 ||
        TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return false;
    // Set before anything is drawn, so a glyph without a picture still moves the pen by its
    // advance.
    g.id = ch;
    g.xadvance = advance;
    g.xoffset = minx;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) return true;  // a blank
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (argb == nullptr) return true;
    SDL_LockSurface(argb);
    // Rows are found through the pitch, in bytes, because a surface may pad its rows beyond four
    // bytes a pixel.
    auto alpha = [&](int x, int y) {
        const auto* row =
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The box starts inside out, so the first inked pixel sets all four sides; x1 still at -1
    // afterwards means that no pixel had ink.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alpha(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        // SDL_ttf's picture starts at the pen, or at minx when that lies left of the pen. With
        // minx = -2 and ink from column 0 the offset is -2; with minx = 3 and ink from column 3 it
        // is 3.
        g.xoffset = std::min(0, minx) + x0;
        g.yoffset = y0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) g.coverage.push_back(alpha(x, y));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// Shelves across a page kPageWidth wide; the page height, a power of two.
int pack(std::vector<Glyph>& glyphs) {
    // Pointers are sorted rather than glyphs, so the places land in the caller's vector and its
    // order by code point stays as it was.
    std::vector<Glyph*> order;
    for (auto& g : glyphs)
        if (g.width > 0) order.push_back(&g);
    // Tallest first keeps the glyphs of a shelf close in height and wastes little below them. The
    // stable sort leaves equal heights in code point order, so the same input packs the same way.
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int x = 0, y = 0, shelf = 0;
    for (Glyph* g : order) {
        // At x = 250 a glyph 10 wide would end at 260, past 256, so it opens a new shelf below the
        // tallest glyph of the current one.
        if (x + g->width > kPageWidth) {
            x = 0;
            y += shelf + kSpacing;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + kSpacing;
        shelf = std::max(shelf, g->height);
    }
    // Doubles from 16 until the last shelf fits: 100 used rows give a page 128 high.
    int height = 16;
    while (height < y + shelf) height *= 2;
    return height;
}

// The positioning tables' adjustment of the first character's advance before the second.
std::vector<Kerning> kernings(const std::string& path, const std::vector<Glyph>& glyphs, int pixelSize) {
    std::vector<Kerning> out;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    const int upem = static_cast<int>(hb_face_get_upem(face));
    // With the scale equal to the units per em, HarfBuzz answers in font units, and the rounding
    // to pixels happens once, below.
    hb_font_set_scale(font, upem, upem);
    hb_feature_t features[3];
    // Ligatures and contextual alternates are turned off, so that a pair stays two separate glyphs
    // whose advance can be compared.
    for (int i = 0; const char* f : {"-liga", "-clig", "-calt"})
        hb_feature_from_string(f, -1, &features[i++]);
    hb_buffer_t* buffer = hb_buffer_create();
    // Every ordered pair is shaped, since "AV" and "VA" may differ; 95 characters make 9025 calls,
    // so the time grows with the square of the set.
    for (const Glyph& a : glyphs) {
        for (const Glyph& b : glyphs) {
            hb_buffer_reset(buffer);
            const std::uint32_t pair[2] = {a.id, b.id};
            hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
            hb_buffer_guess_segment_properties(buffer);
            // Set after the guess, which may pick right to left from the script; left to right
            // keeps the first character at index 0.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_shape(font, buffer, features, 3);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
            if (count != 2) continue;
            // What shaping added to the glyph's own advance is the kerning. At 32 pixels and 1000
            // units per em, -150 units are -4.8 pixels, written as -5; a pair that rounds to 0 is
            // left out.
            const int units = pos[0].x_advance - hb_font_get_glyph_h_advance(font, info[0].codepoint);
            const int amount = static_cast<int>(std::lround(static_cast<double>(units) * pixelSize / upem));
            if (amount != 0) out.push_back({a.id, b.id, amount});
        }
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

bool writePage(const std::vector<Glyph>& glyphs, int height, int lineHeight, const std::string& path) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPageWidth) * height * 4, 0);
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            // White at the line top to warm yellow at its bottom.
            const double t = std::clamp(static_cast<double>(g.yoffset + y) / lineHeight, 0.0, 1.0);
            // The colour runs from (255, 255, 255) at t = 0 to (255, 200, 80) at t = 1. Coverage
            // goes into alpha alone, so soft edges keep the full colour of their row.
            const auto green = static_cast<std::uint8_t>(std::lround(255 - 55 * t));
            const auto blue = static_cast<std::uint8_t>(std::lround(255 - 175 * t));
            for (int x = 0; x < g.width; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(g.y + y) * kPageWidth + g.x + x) * 4];
                p[0] = 255;
                p[1] = green;
                p[2] = blue;
                p[3] = g.coverage[static_cast<std::size_t>(y) * g.width + x];
            }
        }
    }
    // The surface borrows the pixels of rgba, which must outlive it. On a little-endian machine
    // ABGR8888 means the bytes lie as R, G, B, A, the order written above.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kPageWidth, height, 32, kPageWidth * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: lines-bitmap-font <font.ttf> <pixel size> <out.fnt> [--chars <characters>] "
                     "[--depfile <file>]\n");
        return 2;
    }
    const std::string source = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const std::filesystem::path out = argv[3];
    std::string chars, depfile;
    for (char c = ' '; c <= '~'; ++c) chars.push_back(c);
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--chars")
            chars = argv[i + 1];
        else if (option == "--depfile")
            depfile = argv[i + 1];
        else
            return fail("unknown option " + option);
    }
    // atoi gives 0 for text that is not a number, so the lower bound refuses that too.
    if (pixelSize < 4 || pixelSize > 256) return fail(std::string("bad pixel size ") + argv[2]);
    if (TTF_Init() != 0) return fail(TTF_GetError());
    TTF_Font* font = TTF_OpenFont(source.c_str(), pixelSize);
    if (font == nullptr) return fail("cannot open " + source + ": " + TTF_GetError());

    std::vector<Glyph> glyphs;
    // Characters the font does not provide are dropped here, so they appear in neither the page
    // nor the description.
    for (char32_t ch : decode(chars)) {
        Glyph g;
        if (render(font, ch, g)) glyphs.push_back(std::move(g));
    }
    const int lineHeight = TTF_FontLineSkip(font);
    const int base = TTF_FontAscent(font);
    // The name belongs to the font, so it is copied before the font is closed.
    const std::string face = TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : "";
    TTF_CloseFont(font);
    TTF_Quit();

    const int pageHeight = pack(glyphs);
    const std::string pageName = out.stem().string() + "_0.png";
    if (!writePage(glyphs, pageHeight, lineHeight, (out.parent_path() / pageName).string()))
        return fail("cannot write " + (out.parent_path() / pageName).string() + ": " + IMG_GetError());
    const auto pairs = kernings(source, glyphs, pixelSize);

    std::ofstream fnt(out);
    fnt << "info face=\"" << face << "\" size=" << pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kSpacing << "," << kSpacing << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kPageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        fnt << "char id=" << static_cast<unsigned>(g.id) << " x=" << g.x << " y=" << g.y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    fnt << "kernings count=" << pairs.size() << "\n";
    for (const Kerning& k : pairs)
        fnt << "kerning first=" << static_cast<unsigned>(k.first)
            << " second=" << static_cast<unsigned>(k.second) << " amount=" << k.amount << "\n";
    // Closing flushes what is still buffered, so a write that fails at the very end shows in the
    // check that follows.
    fnt.close();
    if (!fnt) return fail("cannot write " + out.string());
    if (!depfile.empty()) std::ofstream(depfile) << out.string() << ": " << source << "\n";
    return 0;
}

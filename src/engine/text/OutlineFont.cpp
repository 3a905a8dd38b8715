/*
 * Renders a font file's glyphs through SDL_ttf on demand and keeps them per pixel size, with their
 * images in the shared glyph atlas. The metrics, glyph and kerning lookups go through one cache of
 * opened faces, filled the first time a size is asked for. Each face has its own glyph cache, so a
 * character rendered at one size is rendered again at another. The file must stay readable after
 * loading, because a new size opens it again.
 */
#include "engine/text/OutlineFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/GlyphAtlas.h"

namespace engine {
namespace {

// The static local runs TTF_Init on the first call and keeps its result, so a failed start is not
// tried again.
bool ensureTtf() {
    static const bool ok = TTF_Init() == 0;
    return ok;
}

}  // namespace

// Owns the opened TTF_Font and closes it when the face goes. The glyphs sit in a std::map so that
// pointers handed out by glyph() stay valid while more are added.
struct OutlineFont::Face {
    TTF_Font* ttf = nullptr;
    Metrics metrics;
    std::map<char32_t, Glyph> glyphs;
    ~Face() {
        if (ttf != nullptr) TTF_CloseFont(ttf);
    }
};

OutlineFont::OutlineFont(std::string path) : Font(std::move(path)) {}
// Defined here because the unique_ptr in faces_ needs the complete Face to delete it.
OutlineFont::~OutlineFont() = default;

Loaded<Font> OutlineFont::load(const std::string& path) {
    if (!ensureTtf()) return {nullptr, std::string("cannot start the font renderer: ") + TTF_GetError()};
    std::shared_ptr<OutlineFont> font(new OutlineFont(path));
    // Opening one size now reports a missing or broken file at load; the face stays cached for
    // size 16.
    if (font->face(16) == nullptr)
        return {nullptr, "cannot load font \"" + path + "\": " + TTF_GetError()};
    return {std::move(font), {}};
}

OutlineFont::Face* OutlineFont::face(int pixelSize) {
    // Sizes below 1 share the entry of size 1. A failed open is not stored, so the next call for
    // that size tries again.
    if (pixelSize < 1) pixelSize = 1;
    auto it = faces_.find(pixelSize);
    if (it != faces_.end()) return it->second.get();
    TTF_Font* ttf = TTF_OpenFont(path().c_str(), pixelSize);
    if (ttf == nullptr) return nullptr;
    auto f = std::make_unique<Face>();
    f->ttf = ttf;
    TTF_SetFontKerning(ttf, 1);
    // SDL_ttf gives the descent as a negative number, while Metrics wants it positive.
    f->metrics = {static_cast<float>(TTF_FontAscent(ttf)), static_cast<float>(-TTF_FontDescent(ttf)),
                  static_cast<float>(TTF_FontLineSkip(ttf))};
    return faces_.emplace(pixelSize, std::move(f)).first->second.get();
}

const Font::Metrics* OutlineFont::metrics(int pixelSize) {
    Face* f = face(pixelSize);
    return f != nullptr ? &f->metrics : nullptr;
}

const Font::Glyph* OutlineFont::glyph(char32_t ch, int pixelSize) {
    Face* f = face(pixelSize);
    if (f == nullptr) return nullptr;
    auto it = f->glyphs.find(ch);
    if (it != f->glyphs.end()) return &it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphIsProvided32(f->ttf, ch) == 0 ||
        TTF_GlyphMetrics32(f->ttf, ch, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return nullptr;
    // From here the glyph is cached even if it gets no image, so a blank still has its advance and
    // moves the pen.
    Glyph g;
    g.advance = static_cast<float>(advance);
    g.minX = static_cast<float>(minx);
    g.maxX = static_cast<float>(maxx);
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f->ttf, ch, SDL_Color{255, 255, 255, 255})) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (argb != nullptr) {
            SDL_LockSurface(argb);
            // Crop to the inked pixels: the atlas holds only what is drawn.
            int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
            std::vector<std::uint8_t> cov(static_cast<std::size_t>(argb->w) * argb->h);
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                         static_cast<std::ptrdiff_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    // The glyph is drawn in opaque white, so the alpha byte alone is its coverage.
                    const auto a = static_cast<std::uint8_t>(row[x] >> 24);
                    cov[static_cast<std::size_t>(y) * argb->w + x] = a;
                    if (a != 0) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            }
            const int w = argb->w;
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            // A glyph without ink leaves x1 and y1 at -1 and is not put into the atlas.
            if (x1 >= x0 && y1 >= y0) {
                const int cw = x1 - x0 + 1, ch2 = y1 - y0 + 1;
                // The crop is passed without copying: a pointer to its first pixel and the
                // uncropped width w as row stride. Ink in columns 2 to 9 gives cw = 8.
                auto uv = glyphAtlas().insert(cw, ch2, &cov[static_cast<std::size_t>(y0) * w + x0], w);
                static bool warned = false;
                if (!uv && !warned) {
                    warned = true;
                    platformLog("[warn] the glyph atlas is full; further glyphs are not drawn");
                }
                if (uv) {
                    // Column 0 of the surface counts as the pen position, or as minx when the
                    // glyph reaches left of the pen. With minx = -2 and x0 = 0 the image starts 2
                    // pixels left of the pen.
                    const float origin = static_cast<float>(std::min(0, minx));
                    g.image = {origin + static_cast<float>(x0), static_cast<float>(y0), origin + static_cast<float>(x1 + 1),
                               static_cast<float>(y1 + 1)};
                    g.uv = *uv;
                    g.texture = glyphAtlas().texture();
                    g.hasImage = true;
                }
            }
        }
    }
    return &f->glyphs.emplace(ch, g).first->second;
}

float OutlineFont::kerning(char32_t left, char32_t right, int pixelSize) {
    Face* f = face(pixelSize);
    if (f == nullptr) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->ttf, left, right));
}

}  // namespace engine

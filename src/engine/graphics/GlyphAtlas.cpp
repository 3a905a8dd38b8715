/*
 * Packs glyph coverage images into one square RGBA texture, left to right along shelves that stack
 * downwards. The constructor reserves a white block in the first corner, insert() copies a glyph
 * in and returns its normalised rectangle, and glyphAtlas() hands out one shared instance built on
 * first use.
 */
#include "engine/graphics/GlyphAtlas.h"

#include <vector>

#include "engine/graphics/Texture.h"

namespace engine {
namespace {
constexpr int kPad = 1;
constexpr int kWhite = 4;
}  // namespace

GlyphAtlas::GlyphAtlas(int size)
    : size_(size),
      texture_(std::make_shared<Texture>(size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0))) {
    auto& px = texture_->mutablePixels();
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            for (int k = 0; k < 4; ++k) px[(static_cast<std::size_t>(y) * size + x) * 4 + k] = 255;
    // The point 2/size is the corner where the middle four texels of the 4x4 block meet, so linear
    // filtering still reads pure white.
    whiteUV_ = {2.0f / static_cast<float>(size), 2.0f / static_cast<float>(size)};
    shelfX_ = kWhite + kPad;
    shelfHeight_ = kWhite;
}

std::optional<Rect> GlyphAtlas::insert(int width, int height, const std::uint8_t* coverage, int pitch) {
    if (width <= 0 || height <= 0 || width + kPad > size_) return std::nullopt;
    if (shelfX_ + width + kPad > size_) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPad > size_) return std::nullopt;
    auto& px = texture_->mutablePixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t a = coverage[static_cast<std::ptrdiff_t>(y) * pitch + x];
            std::uint8_t* p = &px[(static_cast<std::size_t>(shelfY_ + y) * size_ + shelfX_ + x) * 4];
            // Coverage fills all four channels: white premultiplied by its own alpha.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    }
    texture_->touch();
    const float s = static_cast<float>(size_);
    Rect uv{static_cast<float>(shelfX_) / s, static_cast<float>(shelfY_) / s,
            static_cast<float>(shelfX_ + width) / s, static_cast<float>(shelfY_ + height) / s};
    shelfX_ += width + kPad;
    if (height > shelfHeight_) shelfHeight_ = height;
    return uv;
}

GlyphAtlas& glyphAtlas() {
    static GlyphAtlas atlas;
    return atlas;
}

}  // namespace engine

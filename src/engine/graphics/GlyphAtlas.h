#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Geometry.h"

namespace engine {

class Texture;

// One texture that holds every rendered glyph and a white texel for untextured shapes, so text
// and pen drawing batch together. Glyphs are packed on shelves and never move.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Vec2 whiteUV() const { return whiteUV_; }

    // Copies a coverage image (one byte a pixel) into the atlas; the texture rectangle, or nothing
    // when the atlas is full.
    std::optional<Rect> insert(int width, int height, const std::uint8_t* coverage, int pitch);

private:
    int size_;
    std::shared_ptr<Texture> texture_;
    Vec2 whiteUV_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

GlyphAtlas& glyphAtlas();

}  // namespace engine

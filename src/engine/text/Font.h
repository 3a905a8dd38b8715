#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Geometry.h"

namespace engine {

class Texture;

// What a text box asks of a font: metrics and glyphs at a pixel size, and kerning between two
// characters. An outline font renders its glyphs into the shared glyph atlas as coverage, so a
// glyph takes the text's colour; a bitmap font's glyphs are rectangles of its page images, drawn
// with their own colours times the text's.
class Font {
public:
    struct Metrics {
        float ascent = 0;
        float descent = 0;  // positive, below the baseline
        float lineSkip = 0;
    };
    struct Glyph {
        float advance = 0;
        float minX = 0, maxX = 0;  // ink extent from the pen position
        // The image relative to (pen x, line top) and where it lies in `texture`; empty for blanks.
        Rect image;
        Rect uv;
        std::shared_ptr<const Texture> texture;
        bool hasImage = false;
    };

    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Null when the font has nothing at that size (pixel sizes below 1 count as 1).
    virtual const Metrics* metrics(int pixelSize) = 0;
    // Null for a character the font lacks.
    virtual const Glyph* glyph(char32_t ch, int pixelSize) = 0;
    virtual float kerning(char32_t left, char32_t right, int pixelSize) = 0;
    // Makes the glyphs of a UTF-8 string ready ahead of the first text that needs them.
    void preload(std::string_view utf8, int pixelSize);

protected:
    explicit Font(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace engine

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/Loaded.h"
#include "engine/math/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A TrueType font (SDL2_ttf) opened at every pixel size it is asked for. Glyphs are rendered
// once per size into the shared glyph atlas.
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
        // The rendered image relative to (pen x, line top); empty for blanks.
        Rect image;
        Rect uv;
        bool hasImage = false;
    };

    static Loaded<Font> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Null when the size cannot be opened (pixel sizes below 1 count as 1).
    const Metrics* metrics(int pixelSize);
    // Null for a character the font lacks and cannot stand in for.
    const Glyph* glyph(char32_t ch, int pixelSize);
    float kerning(char32_t left, char32_t right, int pixelSize);
    // Renders the glyphs of a UTF-8 string ahead of the first text that needs them.
    void preload(std::string_view utf8, int pixelSize);

private:
    explicit Font(std::string path);
    struct Face;
    Face* face(int pixelSize);

    std::string path_;
    std::map<int, std::unique_ptr<Face>> faces_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace engine

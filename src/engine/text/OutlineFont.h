#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/data/Loaded.h"
#include "engine/text/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A TrueType font (SDL2_ttf) opened at every pixel size it is asked for. Glyphs are rendered
// once per size into the shared glyph atlas.
class OutlineFont final : public Font {
public:
    static Loaded<Font> load(const std::string& path);
    ~OutlineFont() override;

    const Metrics* metrics(int pixelSize) override;
    const Glyph* glyph(char32_t ch, int pixelSize) override;
    float kerning(char32_t left, char32_t right, int pixelSize) override;

private:
    explicit OutlineFont(std::string path);
    struct Face;
    Face* face(int pixelSize);

    std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace engine

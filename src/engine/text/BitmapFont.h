#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/Loaded.h"
#include "engine/text/Font.h"

namespace engine {

// A BMFont description in its text form: `info` (the size it was drawn at), `common` (line
// height, baseline, page size and count), one `page` line per page image, `char` lines placing
// each glyph on a page and `kerning` lines.
//
// Outside input: every number is checked against the caps below and the page size, counts are
// capped before anything is stored, and a page path must stay inside the description's folder.
// A fault gives an error that names the file and the line.
struct BitmapFontDescription {
    static constexpr std::size_t kMaxTextBytes = 4u << 20;
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxKernings = 262144;
    static constexpr int kMaxPageSide = 8192;
    // All pages together, in pixels: 64 MiB of texture.
    static constexpr long long kMaxPagePixels = 1 << 24;
    // The largest size, line height, offset, advance or kerning, in pixels.
    static constexpr int kMaxMetric = 4096;

    struct Glyph {
        char32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };
    struct Kerning {
        char32_t first = 0, second = 0;
        int amount = 0;
    };

    int size = 0;  // the pixel size the glyphs were drawn at
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0, pageHeight = 0;
    // The page images by id, resolved against the description's folder.
    std::vector<std::string> pages;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;

    // `name` names the file in errors; `folder` is where its page paths start.
    static Loaded<BitmapFontDescription> parse(std::string_view text, std::string_view name,
                                               std::string_view folder = "");
};

// A font of pre-drawn glyphs: a BMFont description and its page images. Asked for another pixel
// size than it was drawn at, it scales every glyph and metric by the ratio of the two.
class BitmapFont final : public Font {
public:
    // Reads the description and every page image it names (PNG or JPG); a missing or unreadable
    // page, or one of another size than the description gives, is an error naming both files.
    static Loaded<Font> load(const std::string& path);
    // From a parsed description and its page textures, in page order, each of the size the
    // description gives; an error names `path`.
    static Loaded<Font> make(const BitmapFontDescription& description,
                             std::vector<std::shared_ptr<const Texture>> pages, const std::string& path);

    const Metrics* metrics(int pixelSize) override;
    const Glyph* glyph(char32_t ch, int pixelSize) override;
    float kerning(char32_t left, char32_t right, int pixelSize) override;

    int nativeSize() const { return size_; }

private:
    BitmapFont(const BitmapFontDescription& description, std::vector<std::shared_ptr<const Texture>> pages,
               const std::string& path);
    struct Scaled {
        Metrics metrics;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    Scaled& scaled(int pixelSize);
    float scale(int pixelSize) const;

    int size_;
    Metrics native_;
    std::vector<std::shared_ptr<const Texture>> pages_;
    std::unordered_map<char32_t, BitmapFontDescription::Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kernings_;
    std::map<int, Scaled> sizes_;
};

}  // namespace engine

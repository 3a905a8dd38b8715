#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Font;
}

namespace sv {

// A font the font manager loaded, with what it was asked for.
struct Font {
    // Null when the file could not be loaded; text in it draws nothing.
    std::shared_ptr<engine::Font> font;
    std::string path;
    std::optional<double> points;
    std::optional<std::string> charcodes;
    std::optional<double> dpi;
    std::string uid;
};

// Loads fonts and keeps every font it loaded for the rest of the run, one per key (resolved
// path, points, characters, dpi).
class FontManager {
public:
    static constexpr double DEFAULT_DPI = 72;

    // The cached font of the key, or a new one stored under it. `fontName` is an alias of
    // fontPaths() or a path; one that resolves to no file raises "File not found error!".
    static std::shared_ptr<Font> request(std::string_view fontName, std::optional<double> points = std::nullopt,
                                         std::optional<std::string> charcodes = std::nullopt,
                                         std::optional<double> dpi = std::nullopt);
    // Always loads a new font and does not store it: a path containing ".fnt" as a bitmap font (a
    // BMFont description and its page images), any other as a TrueType file. With both points
    // and characters given, their glyphs are made ready at once.
    static std::shared_ptr<Font> newFont(std::string_view fontName, std::optional<double> points = std::nullopt,
                                         std::optional<std::string> charcodes = std::nullopt,
                                         std::optional<double> dpi = std::nullopt);

    static const std::map<std::string, std::string, std::less<>>& fontPaths();
    static std::string fontKey(std::string_view resolvedPath, std::optional<double> points,
                               const std::optional<std::string>& charcodes, std::optional<double> dpi);
    // The platform's pixel size of a size in points at a dpi (72 when none is given).
    static int pixelSize(double points, std::optional<double> dpi = std::nullopt);
    static std::size_t cacheSize();
};

}  // namespace sv

/*
 * Turns a font name and its settings into a loaded Font and keeps the requested ones in one
 * process-wide cache. A request resolves the name, builds a key from the path and settings, and
 * calls makeFont only when the cache has no entry; newFont loads the same way but leaves the cache
 * alone. makeFont computes its uid with the same key function, so the lookup key and the stored
 * key agree.
 */
#include "sv/manager/FontManager.h"

#include <cmath>

#include "engine/text/BitmapFont.h"
#include "engine/text/OutlineFont.h"
#include "sv/lang/ToText.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

std::map<std::string, std::shared_ptr<Font>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> c;
    return c;
}

// Aliases match the whole name exactly; any other name is passed on as a path.
std::string resolve(std::string_view fontName) {
    const auto& aliases = FontManager::fontPaths();
    const auto alias = aliases.find(fontName);
    return ResourceManager::getFilePath(alias != aliases.end() ? std::string_view(alias->second) : fontName);
}

std::shared_ptr<engine::Font> loadPlatformFont(const std::string& resolvedPath) {
    const std::string file = ResourceManager::fullPath(resolvedPath).string();
    auto loaded = resolvedPath.find(".fnt") != std::string::npos ? engine::BitmapFont::load(file)
                                                                  : engine::OutlineFont::load(file);
    // A failed load is logged, not raised, so makeFont has to check the pointer before it
    // preloads.
    if (!loaded) Logger::error("FontManager", "newFont()", loaded.error);
    return loaded.value;
}

std::shared_ptr<Font> makeFont(const std::string& resolvedPath, std::optional<double> points,
                               std::optional<std::string> charcodes, std::optional<double> dpi) {
    auto f = std::make_shared<Font>();
    f->font = loadPlatformFont(resolvedPath);
    f->path = resolvedPath;
    f->points = points;
    f->charcodes = std::move(charcodes);
    f->dpi = dpi;
    // The key reads f->charcodes because the parameter has already been moved from.
    f->uid = FontManager::fontKey(resolvedPath, points, f->charcodes, dpi);
    if (f->font && points && f->charcodes) f->font->preload(*f->charcodes, FontManager::pixelSize(*points, dpi));
    return f;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& FontManager::fontPaths() {
    static const std::map<std::string, std::string, std::less<>> paths{
        {"arial-rounded", "fonts/arial-rounded.ttf"},
        // The skinned widgets' theme names this face; the program ships the rounded one in its place.
        {"VL-PGothic", "fonts/arial-rounded.ttf"}};
    return paths;
}

std::string FontManager::fontKey(std::string_view resolvedPath, std::optional<double> points,
                                 const std::optional<std::string>& charcodes, std::optional<double> dpi) {
    // The separators stay even when a value is absent: 24 points alone end the key in "$24$$", 24
    // dpi alone in "$$$24".
    std::string key(resolvedPath);
    key.append("$").append(points ? toText(*points) : "");
    key.append("$").append(charcodes ? *charcodes : "");
    key.append("$").append(dpi ? toText(*dpi) : "");
    return key;
}

int FontManager::pixelSize(double points, std::optional<double> dpi) {
    // Rounds to the nearest whole pixel: 12 points at 144 dpi give 12 * 144 / 72 = 24.
    return static_cast<int>(std::lround(points * dpi.value_or(DEFAULT_DPI) / DEFAULT_DPI));
}

std::shared_ptr<Font> FontManager::request(std::string_view fontName, std::optional<double> points,
                                           std::optional<std::string> charcodes, std::optional<double> dpi) {
    const std::string resolved = resolve(fontName);
    const std::string key = fontKey(resolved, points, charcodes, dpi);
    if (const auto it = cache().find(key); it != cache().end()) return it->second;
    auto f = makeFont(resolved, points, std::move(charcodes), dpi);
    // Stored even when its engine font is null, so later requests with this key get the same Font
    // without another load.
    cache()[f->uid] = f;
    return f;
}

std::shared_ptr<Font> FontManager::newFont(std::string_view fontName, std::optional<double> points,
                                           std::optional<std::string> charcodes, std::optional<double> dpi) {
    return makeFont(resolve(fontName), points, std::move(charcodes), dpi);
}

std::size_t FontManager::cacheSize() { return cache().size(); }

}  // namespace sv

/*
 * Builds decks of numbered frames from atlas descriptions and sheet images, and makes sprites that
 * show them. A description is parsed once per path and cached; loadTexturePackerFiles joins it
 * with its texture and registers the atlas under an id. Sprites are then found by image name and
 * atlas id, so the atlas has to be loaded before they are made. A failed load is logged and leaves
 * the registry as it was, and a failed lookup gives an empty TextureDeck.
 */
#include "kit/TexturePacker.h"

#include <set>
#include <utility>

#include "engine/graphics/Texture.h"
#include "engine/platform/Files.h"
#include "kit/KVN.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace kit {
namespace {

// Far beyond any description of ours, and small enough to read at once.
constexpr std::size_t kMaxDescriptionBytes = 4u * 1024 * 1024;

// Holds successfully parsed descriptions only. The transparent comparator lets a string_view be
// looked up without building a string.
std::map<std::string, std::shared_ptr<const AtlasDescription>, std::less<>>& descriptions() {
    static std::map<std::string, std::shared_ptr<const AtlasDescription>, std::less<>> cache;
    return cache;
}

void warn(std::string_view operation, std::string_view message) {
    sv::Logger::warn("TexturePacker", operation, message);
}

// The explicit cast is needed in the brace lists below, where turning a double into a float
// implicitly would be a narrowing error.
float f(double v) { return static_cast<float>(v); }

// The frame of a loaded atlas, or nothing; a frame that the atlas lacks is told once a run, since
// its sprite silently draws nothing.
TextureDeck frameOf(std::string_view image, std::string_view tpId, std::string_view operation) {
    TextureDeck found = getTextureDeckFromTP(image, tpId);
    // An atlas that is not loaded at all gives the empty result without a warning; only a missing
    // name in a loaded atlas is reported.
    if (found || tpMaps().find(tpId) == tpMaps().end()) return found;
    static std::set<std::pair<std::string, std::string>, std::less<>> told;
    // emplace reports true only for a pair not seen before, so a sprite made over and over logs
    // its missing frame once.
    if (told.emplace(std::string(tpId), std::string(image)).second)
        warn(operation, "no frame \"" + std::string(image) + "\" in atlas \"" + std::string(tpId) + "\"");
    return found;
}

}  // namespace

std::map<std::string, TPMap, std::less<>>& tpMaps() {
    static std::map<std::string, TPMap, std::less<>> maps;
    return maps;
}

std::shared_ptr<const AtlasDescription> preloadTexturePackerLuaFile(std::string_view luaFile) {
    auto& cache = descriptions();
    // Failures are not cached: a path that failed is read, and warned about, again on the next
    // call.
    if (const auto it = cache.find(luaFile); it != cache.end()) return it->second;
    if (!engine::isSafeResourcePath(luaFile)) {
        warn("preloadTexturePackerLuaFile()", "refused path " + std::string(luaFile));
        return nullptr;
    }
    std::string text;
    std::string error = engine::readWholeFile(sv::ResourceManager::fullPath(luaFile), text, kMaxDescriptionBytes);
    // On Android a failed read is tried once more under the resource prefix. If that fails too,
    // the error of the first attempt is the one logged.
    if (!error.empty() && KVN::isAndroid() && !ANDROID_RESOURCES_PATH.empty()) {
        const std::string prefixed = ANDROID_RESOURCES_PATH + std::string(luaFile);
        if (engine::readWholeFile(sv::ResourceManager::fullPath(prefixed), text, kMaxDescriptionBytes).empty())
            error.clear();
    }
    if (!error.empty()) {
        warn("preloadTexturePackerLuaFile()", error);
        return nullptr;
    }
    auto result = readAtlasDescription(text);
    if (!result.ok()) {
        warn("preloadTexturePackerLuaFile()", std::string(luaFile) + ": " + result.error);
        return nullptr;
    }
    auto description = std::make_shared<const AtlasDescription>(std::move(*result.description));
    cache.emplace(std::string(luaFile), description);
    return description;
}

void loadTexturePackerFiles(std::string_view id, std::string_view pngFile, std::string_view luaFile) {
    auto& maps = tpMaps();
    // An id already registered keeps its atlas, even when other file names are given;
    // removeTPTexture has to free the id first.
    if (maps.find(id) != maps.end()) return;
    const auto description = preloadTexturePackerLuaFile(luaFile);
    if (!description) return;
    if (!engine::isSafeResourcePath(pngFile)) {
        warn("loadTexturePackerFiles()", "refused path " + std::string(pngFile));
        return;
    }
    // The image is loaded only once the description is known to be good, so a bad description
    // costs no texture.
    auto sheet = engine::Texture::load(sv::ResourceManager::fullPath(pngFile).string());
    if (!sheet) {
        warn("loadTexturePackerFiles()", sheet.error);
        return;
    }
    sheet.value->setFilter(engine::Texture::Filter::Linear);

    TPMap atlas;
    const int count = static_cast<int>(description->frames.size());
    atlas.deck = std::make_shared<engine::QuadList>(count);
    atlas.deck->setTexture(sheet.value);
    atlas.sheet = sheet.value;
    // Deck indices count from 1 and the description's frames from 0: frames[0] becomes index 1,
    // and a description of 3 frames fills indices 1 to 3.
    for (int i = 1; i <= count; ++i) {
        const AtlasFrame& frame = description->frames[static_cast<std::size_t>(i - 1)];
        const AtlasUvQuad& q = frame.uvQuad;
        const engine::Vec2 corners[4] = {
            {f(q.x0), f(q.y0)}, {f(q.x1), f(q.y1)}, {f(q.x2), f(q.y2)}, {f(q.x3), f(q.y3)}};
        const AtlasGeomRect& r = frame.geomRect;
        // If a name occurs twice, the later index wins; the earlier frame stays in the deck but
        // cannot be found by name.
        atlas.names[frame.name] = i;
        atlas.sizes[i] = frame.spriteSourceSize;
        atlas.trims[i] = frame.spriteTrimmed;
        atlas.deck->setUVQuad(i, corners);
        atlas.deck->setRect(i, {f(r.x0), f(r.y0), f(r.x1), f(r.y1)});
    }
    // Registered last, when every frame is filled in, so a lookup never meets a half-built atlas.
    maps.emplace(std::string(id), std::move(atlas));
}

// Goes from atlas id to atlas, then from image name to index. The result shares the deck, so it
// keeps the deck alive even after the atlas leaves the registry.
TextureDeck getTextureDeckFromTP(std::string_view image, std::string_view tpId) {
    const auto& maps = tpMaps();
    const auto atlas = maps.find(tpId);
    if (atlas == maps.end()) return {};
    const auto frame = atlas->second.names.find(image);
    if (frame == atlas->second.names.end()) return {};
    const int index = frame->second;
    // at() finds its entry here and for the trims below, because loading fills names, sizes and
    // trims together for each index.
    const AtlasSize size = atlas->second.sizes.at(index);
    return {atlas->second.deck, index, atlas->second.trims.at(index), size.width, size.height};
}

// Gives a sprite even when the atlas or the frame is missing, then with no deck, so callers need
// no null check. A null layer leaves the sprite for the caller to place.
std::shared_ptr<sv::Sprite> newSpriteFromSheet(std::string_view image, std::string_view tpId,
                                               const std::shared_ptr<sv::Layer>& layer) {
    const TextureDeck found = frameOf(image, tpId, "newSpriteFromSheet()");
    auto sprite = sv::Sprite::create();
    if (found) {
        sprite->setDeck(found.deck);
        sprite->setIndex(found.index);
    } else {
        sprite->setDeck(nullptr);
    }
    // Where "@2x" atlases stand in for a scale that has none, frames are drawn at its size.
    if (KVN::isInitialized() && KVN::getAtlasScale() != 1.0)
        sprite->setScale(KVN::getAtlasScale(), KVN::getAtlasScale());
    sprite->flipVertical();
    if (layer) sprite->setLayer(layer);
    return sprite;
}

void replaceImageForSprite(sv::Sprite& sprite, std::string_view image, std::string_view tpId) {
    // Changes the index only, never the deck, so the sprite must already show the deck of tpId:
    // index 7 of another atlas would pick frame 7 of the present one. A missing frame leaves the
    // current picture.
    if (const TextureDeck found = frameOf(image, tpId, "replaceImageForSprite()")) sprite.setIndex(found.index);
}

// The parsed description stays cached, so loading the same atlas again reads only the image. An
// unknown id does nothing.
void removeTPTexture(std::string_view id) {
    auto& maps = tpMaps();
    const auto it = maps.find(id);
    if (it == maps.end()) return;
    // The sheet is the registry's alone: its pixels go now, and the sprites that still hold the
    // deck draw nothing.
    it->second.deck->setTexture(nullptr);
    it->second.sheet->release();
    // Erased last, since the steps above still reach the deck and the sheet through this entry.
    maps.erase(it);
}

}  // namespace kit

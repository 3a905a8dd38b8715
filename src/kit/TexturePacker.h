#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "kit/AtlasDescription.h"

namespace sv {
class Layer;
class Sprite;
}  // namespace sv

// The texture-atlas loader: one sheet per atlas id, every frame an entry of a quad deck, and
// sprites that show a named frame. Paths are resource paths (sv::ResourceManager's root).
namespace kit {

// A loaded atlas. The registry owns the deck and through it the sheet texture.
struct TPMap {
    std::shared_ptr<engine::QuadList> deck;
    std::shared_ptr<engine::Texture> sheet;
    // Frame name to deck index, from 1 in sheet order.
    std::map<std::string, int, std::less<>> names;
    // Deck index to the frame's source size.
    std::map<int, AtlasSize> sizes;
    std::map<int, bool> trims;
};

// The build setting that the loader puts in front of a description's path on Android when the
// description cannot be read at the path itself; empty in this build.
inline std::string ANDROID_RESOURCES_PATH;

// Atlas id to its atlas; at most one entry per id.
std::map<std::string, TPMap, std::less<>>& tpMaps();

// The description of the file, read at most once per path for the program's life; null (with
// a warning) when the file is missing, refused or faulty, which is not remembered. On Android a
// file that cannot be read is looked for under ANDROID_RESOURCES_PATH as well.
std::shared_ptr<const AtlasDescription> preloadTexturePackerLuaFile(std::string_view luaFile);

// Builds the atlas `id` from a sheet and a description. Nothing when the id is loaded already,
// whatever files are given; a missing or faulty file leaves the id unloaded, with a warning.
void loadTexturePackerFiles(std::string_view id, std::string_view pngFile, std::string_view luaFile);

// What getTextureDeckFromTP finds; all empty when the atlas is not loaded or lacks the frame.
struct TextureDeck {
    std::shared_ptr<engine::QuadList> deck;
    int index = 0;
    bool trimmed = false;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return deck != nullptr; }
};
TextureDeck getTextureDeckFromTP(std::string_view image, std::string_view tpId);

// A sprite showing the frame, flipped in y (frame rectangles are y up, layers y down), at the
// sprite scale (times the profile's atlas scale), put on `layer` when one is given. A frame that
// cannot be found gives a sprite without a deck, which draws nothing; one that a loaded atlas
// lacks is logged, once a run, naming the frame and the atlas (here and in replaceImageForSprite).
std::shared_ptr<sv::Sprite> newSpriteFromSheet(std::string_view image, std::string_view tpId,
                                               const std::shared_ptr<sv::Layer>& layer = nullptr);

// Shows another frame of the atlas the sprite already shows; a name the atlas lacks changes nothing.
void replaceImageForSprite(sv::Sprite& sprite, std::string_view image, std::string_view tpId);

// Detaches the sheet from its deck, releases its pixels and forgets the atlas: its sprites stay
// valid and draw nothing. An id that is not loaded does nothing.
void removeTPTexture(std::string_view id);

}  // namespace kit

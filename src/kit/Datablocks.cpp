/*
 * Maps three atlas ids to the paths of a sheet and a description, and counts the holders of each
 * id, so that an atlas shared by several screens is removed only when the last one lets go. The
 * public load and unload functions pick the id and leave the counting to two helpers. Each load
 * needs one matching unload.
 */
#include "kit/Datablocks.h"

#include <map>

#include "kit/TexturePacker.h"
#include "sv/util/Logger.h"

namespace kit {
namespace {

constexpr std::string_view kGameId = "game";
constexpr std::string_view kMenuId = "menu";
constexpr std::string_view kDialogId = "dialog";
constexpr std::string_view kFallbackSuffix = "@2x";

std::string_view basePath(std::string_view id) {
    if (id == kGameId) return "images/game/game-assets";
    if (id == kMenuId) return "images/menu/menu-assets";
    if (id == kDialogId) return "images/dialog/dialog-assets";
    return {};
}

// The screens open that use each atlas: several screens share the dialogs' one (a dialog, the
// help, the reward screen), and it stays loaded while any of them is open.
std::map<std::string_view, int>& holders() {
    static std::map<std::string_view, int> count;
    return count;
}

// The files go to the loader on every call, not just for the first holder, so a second load with
// another suffix passes on that suffix's files.
void load(std::string_view id, std::string_view suffix) {
    ++holders()[id];
    const AtlasFiles files = atlasFiles(id, suffix);
    loadTexturePackerFiles(id, files.sheet, files.description);
}

void unload(std::string_view id) {
    int& count = holders()[id];
    // Without this floor an extra unload would leave -1, and the next load would bring the count
    // to 0 while its screen is open.
    if (count > 0) --count;
    if (count == 0) removeTPTexture(id);
}

}  // namespace

std::string_view getGameAssetsId() { return kGameId; }
std::string_view getMenuAssetId() { return kMenuId; }
std::string_view getDialogAssetId() { return kDialogId; }

AtlasFiles atlasFiles(std::string_view id, std::string_view suffix) {
    if (suffix != "@2x" && suffix != "@4x") {
        sv::Logger::warn("Datablocks", "atlasFiles()",
                         "no atlas at \"" + std::string(suffix) + "\": using \"@2x\"");
        suffix = kFallbackSuffix;
    }
    const std::string base = std::string(basePath(id)) + std::string(suffix);
    return {base + std::string(PNG_EXTENSION), base + ".lua"};
}

void loadGameAssets(std::string_view suffix) { load(kGameId, suffix); }
void unloadGameAssets() { unload(kGameId); }
void loadMenuAssets(std::string_view suffix) { load(kMenuId, suffix); }
void unloadMenuAssets() { unload(kMenuId); }
void loadDialogAssets(std::string_view suffix) { load(kDialogId, suffix); }
void unloadDialogAssets() { unload(kDialogId); }

}  // namespace kit

/*
 * Turns an atlas id and a suffix into the paths of a sheet and its description, and has them
 * loaded under that id. Each load function passes through load() and atlasFiles(). Its unload
 * partner hands the same id to removeTPTexture, so the id is all that ties a load to its unload.
 */
#include "kit/Datablocks.h"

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

void load(std::string_view id, std::string_view suffix) {
    const AtlasFiles files = atlasFiles(id, suffix);
    loadTexturePackerFiles(id, files.sheet, files.description);
}

}  // namespace

std::string_view getGameAssetsId() { return kGameId; }
std::string_view getMenuAssetId() { return kMenuId; }
std::string_view getDialogAssetId() { return kDialogId; }

AtlasFiles atlasFiles(std::string_view id, std::string_view suffix) {
    if (suffix != "@2x" && suffix != "@4x") {
        sv::Logger::warn("Datablocks", "atlasFiles()",
                         "no atlas at \"" + std::string(suffix) + "\": using \"@2x\"");
        // Replaced only after the warning, which quotes the suffix as it was asked for.
        suffix = kFallbackSuffix;
    }
    const std::string base = std::string(basePath(id)) + std::string(suffix);
    return {base + std::string(PNG_EXTENSION), base + ".lua"};
}

void loadGameAssets(std::string_view suffix) { load(kGameId, suffix); }
void unloadGameAssets() { removeTPTexture(kGameId); }
void loadMenuAssets(std::string_view suffix) { load(kMenuId, suffix); }
void unloadMenuAssets() { removeTPTexture(kMenuId); }
void loadDialogAssets(std::string_view suffix) { load(kDialogId, suffix); }
void unloadDialogAssets() { removeTPTexture(kDialogId); }

}  // namespace kit

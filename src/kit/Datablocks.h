#pragma once

#include <string>
#include <string_view>

#include "kit/KVN.h"

// The three atlas ids with their files and their load and unload functions. File names take
// the atlas suffix of the screen profile unless one is given.
namespace kit {

std::string_view getGameAssetsId();
std::string_view getMenuAssetId();
std::string_view getDialogAssetId();

struct AtlasFiles {
    std::string sheet;
    std::string description;
};
// The sheet and the description of an atlas id at an atlas suffix. A suffix that names no
// atlas of ours ("@1x", none before KVN::init) gives the "@2x" files, with a warning.
AtlasFiles atlasFiles(std::string_view id, std::string_view suffix = ATLAS_SUFFIX);

void loadGameAssets(std::string_view suffix = ATLAS_SUFFIX);
void unloadGameAssets();
void loadMenuAssets(std::string_view suffix = ATLAS_SUFFIX);
void unloadMenuAssets();
void loadDialogAssets(std::string_view suffix = ATLAS_SUFFIX);
void unloadDialogAssets();

}  // namespace kit

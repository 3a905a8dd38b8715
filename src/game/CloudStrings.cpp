/*
 * Keeps the strings in one map under the pair of map name and key, so equal keys in different maps
 * stay apart.
 */
#include "game/CloudStrings.h"

namespace game {

std::string MemoryCloudStrings::getGameString(const std::string& map, const std::string& key) {
    const auto found = strings_.find({map, key});
    return found == strings_.end() ? std::string() : found->second;
}

void MemoryCloudStrings::saveGameString(const std::string& map, const std::string& key,
                                        const std::string& value) {
    strings_[{map, key}] = value;
}

bool MemoryCloudStrings::resolveWhispersyncConflict(const std::string& map, const std::string& key,
                                                    bool useLocalValue) {
    // Only the answer is recorded, in call order; the stored string stays as it was.
    resolutions_.push_back({map, key, useLocalValue});
    return true;
}

}  // namespace game

#pragma once
// Where the build put the generated resource tree, and a whole-file reader for the checks.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assets_test {

// The effects of the game's sound catalogue, and the combo chimes loaded with them.
inline constexpr const char* kEffects[] = {
    "hit-button", "level-start", "select-piece", "wrong-move", "piece-drop", "piece-destroy",
    "special-piece-appear", "zap", "match3-bomb-explode", "combox1", "combox2", "combox3",
};

// The menu loop and the in-game playlist.
inline constexpr const char* kMusic[] = {"menu", "track1", "track2", "track3", "track4", "track5"};

inline std::filesystem::path resource(const std::string& relative) {
  return std::filesystem::path(LINES_RES_DIR) / relative;
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace assets_test

#pragma once
// Where the build put the generated resource tree, and a whole-file reader for the checks.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assets_test {

inline std::filesystem::path resource(const std::string& relative) {
  return std::filesystem::path(LINES_RES_DIR) / relative;
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace assets_test

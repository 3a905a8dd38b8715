#pragma once

#include <string>

#include "engine/data/AtomicFile.h"

// Saved files that could not be read, moved out of the way of the next save rather than
// overwritten by it, so that a damaged file can still be looked at or mended by hand.
namespace engine {

inline constexpr const char* kBrokenSuffix = ".broken";
// How many rejected copies of one file are kept: NAME.broken (the newest), NAME.broken.1, ...
inline constexpr int kBrokenCopies = 3;

// The name of the kept copy of `name` that is `age` rejections old (0 the newest).
std::string brokenName(const std::string& name, int age = 0);

struct KeptAside {
    std::string path;  // where the file now is, when kept
    FileError error;   // why it is still where it was
    bool kept() const { return error.empty(); }
};

// Renames the file at `path` to its newest kept name, after shifting the older copies one
// name along (the oldest goes). Only the file's own rename can fail the call.
KeptAside keepAside(FileSystem& files, const std::string& path);

}  // namespace engine

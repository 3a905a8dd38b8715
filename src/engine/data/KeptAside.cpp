#include "engine/data/KeptAside.h"

#include <cstring>

namespace engine {

std::string brokenName(const std::string& name, int age) {
    std::string broken = name + kBrokenSuffix;
    if (age > 0) broken.append(".").append(std::to_string(age));
    return broken;
}

KeptAside keepAside(FileSystem& files, const std::string& path) {
    // An older copy that cannot move along is overwritten rather than the newest one lost.
    for (int age = kBrokenCopies - 1; age > 0; --age) files.rename(brokenName(path, age - 1), brokenName(path, age));
    KeptAside result;
    result.path = brokenName(path);
    if (const int error = files.rename(path, result.path))
        result.error = "cannot keep \"" + path + "\" aside as \"" + result.path + "\": " + std::strerror(error);
    return result;
}

}  // namespace engine

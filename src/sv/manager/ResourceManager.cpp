/*
 * Holds the search folders and the resource root in one function-local state that the whole
 * program shares, and looks names up against both. Lookups and reads go through the same files
 * object, so a changed root affects both at once. Reading resolves the name first, and either step
 * can raise.
 */
#include "sv/manager/ResourceManager.h"

#include <algorithm>

#include "engine/platform/Files.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

struct State {
    std::vector<std::string> paths;
    engine::ResourceFiles files{engine::ResourceFiles::defaultRoot()};
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void ResourceManager::addPath(std::string_view path) {
    auto& paths = state().paths;
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.emplace_back(path);
}

int ResourceManager::removePath(std::string_view path) {
    auto& paths = state().paths;
    const auto it = std::find(paths.begin(), paths.end(), path);
    if (it == paths.end()) return 0;
    // The offset counts from zero, so removing "b" from {"a", "b"} gives 1 + 1 = 2, and 0 stays
    // free for "not listed". It is taken before the erase, which invalidates the iterator.
    const int index = static_cast<int>(it - paths.begin()) + 1;
    paths.erase(it);
    return index;
}

void ResourceManager::clearPaths() { state().paths.clear(); }

const std::vector<std::string>& ResourceManager::getPaths() { return state().paths; }

std::string ResourceManager::getFilePath(std::string_view fileName, std::optional<std::string_view> defaultPath) {
    const auto& files = state().files;
    if (files.exists(fileName)) return std::string(fileName);
    // Folders are tried in the order they were added, so the earliest wins when several hold the
    // file.
    for (const std::string& folder : state().paths) {
        std::string candidate = folder;
        candidate.append(PATH_SEPARATOR).append(fileName);
        if (files.exists(candidate)) return candidate;
    }
    if (defaultPath) return std::string(*defaultPath);
    // The raised message is fixed; the log line and the error's subject say which file it was.
    Logger::error("ResourceManager", "getFilePath()", "no file", std::string(fileName));
    raiseErrorAbout("File not found error!", fileName);
}

std::string ResourceManager::readFile(std::string_view fileName) {
    const std::string path = getFilePath(fileName);
    std::string contents;
    const std::string error = state().files.read(path, contents);
    if (!error.empty()) raiseError(error);
    return contents;
}

// Search folders survive a change of root and are then tried under the new one.
void ResourceManager::setRoot(std::filesystem::path root) { state().files = engine::ResourceFiles(std::move(root)); }

const std::filesystem::path& ResourceManager::getRoot() { return state().files.root(); }

std::filesystem::path ResourceManager::fullPath(std::string_view resolvedPath) {
    return state().files.resolve(resolvedPath);
}

}  // namespace sv

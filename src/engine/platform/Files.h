#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whether a resource path stays inside the resource tree: relative, no "..", no empty name.
bool isSafeResourcePath(std::string_view path);

// The program's read-only resources, below one root folder.
class ResourceFiles {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u * 1024 * 1024;

    explicit ResourceFiles(std::filesystem::path root) : root_(std::move(root)) {}
    // <executable dir>/../res, the tree the build generates beside bin/.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }
    // The full path of a resource path; empty when the path is refused.
    std::filesystem::path resolve(std::string_view path) const;
    bool exists(std::string_view path) const;
    // The whole file into `out`; an error text (empty on success) naming the file.
    std::string read(std::string_view path, std::string& out, std::size_t maxBytes = kDefaultMaxBytes) const;

private:
    std::filesystem::path root_;
};

// Reads a whole file of any path (the documents folder's files); an error text, empty on success.
std::string readWholeFile(const std::filesystem::path& path, std::string& out,
                          std::size_t maxBytes = ResourceFiles::kDefaultMaxBytes);

// Why a file written to `path` must not replace what stands there: anything but a regular file
// (a device, a FIFO, a folder, a link) is refused, naming the path. Empty when the path is free
// or holds a regular file.
std::string refusalToReplace(const std::filesystem::path& path);

// SDL_GetPrefPath("Amberleaf", "BramselLines") unless overridden (tests give a temporary folder).
std::filesystem::path documentsFolder();
void setDocumentsFolder(std::filesystem::path folder);

}  // namespace engine

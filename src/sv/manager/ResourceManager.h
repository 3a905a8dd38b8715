#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Turns a file name into the resource path of an existing file: the name itself when such a
// file exists, else the name under the first search folder that has it. Resource paths are
// relative to the resource root (the program's generated tree unless a test gives another).
class ResourceManager {
public:
    static constexpr std::string_view PATH_SEPARATOR = "/";

    // Appends a search folder unless it is listed already.
    static void addPath(std::string_view path);
    // Its former 1-based index, 0 when it was not listed.
    static int removePath(std::string_view path);
    static void clearPaths();
    static const std::vector<std::string>& getPaths();

    // Raises "File not found error!" when no file matches and there is no default; a default
    // is the result as it stands, untested.
    static std::string getFilePath(std::string_view fileName,
                                   std::optional<std::string_view> defaultPath = std::nullopt);
    // The whole resolved file; a file that cannot be read raises the platform's error.
    static std::string readFile(std::string_view fileName);

    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& getRoot();
    // The file-system path of a resource path.
    static std::filesystem::path fullPath(std::string_view resolvedPath);
};

}  // namespace sv

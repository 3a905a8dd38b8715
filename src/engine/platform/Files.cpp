/*
 * Finds and reads files: resources by a relative path checked before it is joined to the root,
 * other files by whatever path the caller gives. ResourceFiles sends its lookups through resolve,
 * whose empty result means refused, and reads through readWholeFile. The reading functions report
 * failure as text, an empty string meaning success. The documents folder is process-wide state
 * that an override can replace.
 */
#include "engine/platform/Files.h"

#include <SDL.h>

#include <fstream>

namespace engine {
namespace {
std::filesystem::path& documentsOverride() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

bool isSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is seen: "a/" leaves an empty last name
    // at start 2 and is refused, as is "a//b".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path ResourceFiles::defaultRoot() {
    std::filesystem::path base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    } else {
        base = std::filesystem::current_path();
    }
    // Normalised as text alone: /opt/app/bin/ gives /opt/app/res, with no look at the disk.
    return (base / ".." / "res").lexically_normal();
}

std::filesystem::path ResourceFiles::resolve(std::string_view path) const {
    if (!isSafeResourcePath(path)) return {};
    return root_ / std::filesystem::path(std::string(path));
}

bool ResourceFiles::exists(std::string_view path) const {
    const auto full = resolve(path);
    // Taking an error code keeps a failed lookup from throwing; it counts as absent.
    std::error_code ec;
    return !full.empty() && std::filesystem::is_regular_file(full, ec);
}

std::string ResourceFiles::read(std::string_view path, std::string& out, std::size_t maxBytes) const {
    const auto full = resolve(path);
    if (full.empty()) return "refused resource path \"" + std::string(path) + "\"";
    return readWholeFile(full, out, maxBytes);
}

std::string readWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
    // Emptied first, so no old data stays in out after a failure.
    out.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read \"" + path.string() + "\": " + ec.message();
    if (size > maxBytes) {
        std::string message = "\"";
        message.append(path.string()).append("\" is larger than ").append(std::to_string(maxBytes)).append(" bytes");
        return message;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open \"" + path.string() + "\"";
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(out.data(), static_cast<std::streamsize>(size))) {
        out.clear();
        return "cannot read \"" + path.string() + "\"";
    }
    return {};
}

std::string refusalToReplace(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // Asked before ec, because a missing file may set ec as well, and a free path is no error.
    // symlink_status looks at the link itself, not at what it leads to.
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (ec) return "cannot look at \"" + path.string() + "\": " + ec.message();
    if (status.type() == std::filesystem::file_type::regular) return {};
    return "refusing to write over \"" + path.string() + "\": not a regular file";
}

std::filesystem::path documentsFolder() {
    // An empty override means none, so setting an empty path brings the platform folder back.
    if (!documentsOverride().empty()) return documentsOverride();
    std::filesystem::path p;
    if (char* pref = SDL_GetPrefPath("Amberleaf", "BramselLines")) {
        p = pref;
        SDL_free(pref);
    } else {
        p = std::filesystem::current_path();  // the working folder when the platform gives none
    }
    return p;
}

void setDocumentsFolder(std::filesystem::path folder) { documentsOverride() = std::move(folder); }

}  // namespace engine

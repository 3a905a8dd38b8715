/*
 * Claims a folder for one running process: the path is checked or created first, then a file
 * inside it is opened and locked with flock, and the descriptor passes to a DocumentsFolderLock in
 * the result. The lock lasts as long as that descriptor stays open, so the returned object must be
 * kept while the folder is in use. Each failure returns early with error set and no lock held.
 */
#include "engine/data/DocumentsFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DocumentsFolderLock& DocumentsFolderLock::operator=(DocumentsFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // Without this reset the destructor of other would close the descriptor that now belongs
        // here, and the lock would go with it.
        other.fd_ = -1;
    }
    return *this;
}

DocumentsFolderLock::~DocumentsFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DocumentsFolder claimDocumentsFolder(const std::filesystem::path& path) {
    DocumentsFolder result;
    result.path = path;
    const std::string shown = "the documents folder \"" + path.string() + "\"";
    if (path.empty()) {
        result.error = "no documents folder given";
        return result;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because status() can set ec for a missing path too, and that case is to be
    // mended here, not refused.
    if (status.type() == std::filesystem::file_type::not_found) {
        std::filesystem::create_directories(path, ec);
        if (ec) {
            result.error = "cannot make " + shown + ": " + ec.message();
            return result;
        }
    } else if (ec) {
        result.error = "cannot use " + shown + ": " + ec.message();
        return result;
    } else if (status.type() != std::filesystem::file_type::directory) {
        result.error = shown + " is not a folder";
        return result;
    }

    const std::string lockPath = (path / kDocumentsLockName).string();
    // O_NOFOLLOW: a link planted at the name must not make the program create or lock some other file.
    int fd = -1;
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.error = "cannot lock " + shown + ": cannot open \"" + lockPath + "\": " + std::strerror(errno);
        return result;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved at once, since close() may overwrite errno before the message is chosen.
        const int error = errno;
        ::close(fd);
        result.error = error == EWOULDBLOCK
                           ? "another copy of the program is running with " + shown
                           : "cannot lock " + shown + ": " + std::strerror(error);
        return result;
    }
    result.lock = DocumentsFolderLock(fd);
    return result;
}

}  // namespace engine

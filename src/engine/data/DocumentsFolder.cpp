/*
 * Claims a folder for one running copy of the program by taking two flock locks, first on the
 * folder itself and then on a lock file inside it. claimDocumentsFolder checks or makes the path,
 * opens and locks both descriptors, and only then hands them to a DocumentsFolderLock, which
 * closes them when it is destroyed. Until that handover each failing step closes what was opened
 * before it and returns with the error set and the lock not held.
 */
#include "engine/data/DocumentsFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/data/AtomicFile.h"

namespace engine {

// The source is left at -1, so its destructor closes nothing and each descriptor keeps one owner.
DocumentsFolderLock::DocumentsFolderLock(DocumentsFolderLock&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)), fileFd_(std::exchange(other.fileFd_, -1)) {}

DocumentsFolderLock& DocumentsFolderLock::operator=(DocumentsFolderLock&& other) noexcept {
    // Without this test a self-assignment would close its own descriptors and drop the lock.
    if (this != &other) {
        release();
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
    }
    return *this;
}

DocumentsFolderLock::~DocumentsFolderLock() { release(); }

void DocumentsFolderLock::release() {
    // Closing the descriptors gives up the locks. Each becomes -1 first, so a second release does
    // nothing.
    for (int* fd : {&folderFd_, &fileFd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
}

namespace {

int openRetrying(const char* path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path, flags, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 when locked, else the errno value (EWOULDBLOCK: someone else holds it).
int lockWithoutWaiting(int fd) {
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

}  // namespace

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
    // Tested before ec, since a missing path may set ec too and would then be reported as unusable
    // instead of being made.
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

    const auto refused = [&](int error) {
        return error == EWOULDBLOCK ? "another copy of the program is running with " + shown
                                    : "cannot lock " + shown + ": " + std::strerror(error);
    };
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on.
    const int folderFd = openRetrying(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        result.error = "cannot lock " + shown + ": " + std::strerror(errno);
        return result;
    }
    if (const int error = lockWithoutWaiting(folderFd)) {
        ::close(folderFd);
        result.error = refused(error);
        return result;
    }

    const std::string lockPath = (path / kDocumentsLockName).string();
    // O_NOFOLLOW: a link planted at the name must not make the program create or lock some other file.
    const int fileFd = openRetrying(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC);
    if (fileFd < 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(folderFd);
        result.error = "cannot lock " + shown + ": cannot open \"" + lockPath + "\": " + std::strerror(error);
        return result;
    }
    if (const int error = lockWithoutWaiting(fileFd)) {
        ::close(fileFd);
        ::close(folderFd);
        result.error = refused(error);
        return result;
    }
    result.lock = DocumentsFolderLock(folderFd, fileFd);
    // Only after both locks are held, so another copy's unfinished save is not swept away.
    result.sweptTemporaryFiles = sweepTemporaryFiles(path);
    return result;
}

}  // namespace engine

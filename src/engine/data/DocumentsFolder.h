#pragma once

#include <filesystem>
#include <string>

// The folder the saved files live in, owned by one running copy of the program at a time.
namespace engine {

// Held for as long as the program may save; releasing it (destruction, or the process ending)
// lets another copy take the folder.
class DocumentsFolderLock {
  public:
    DocumentsFolderLock() = default;
    explicit DocumentsFolderLock(int fd) : fd_(fd) {}
    DocumentsFolderLock(DocumentsFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DocumentsFolderLock& operator=(DocumentsFolderLock&& other) noexcept;
    DocumentsFolderLock(const DocumentsFolderLock&) = delete;
    DocumentsFolderLock& operator=(const DocumentsFolderLock&) = delete;
    ~DocumentsFolderLock();

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

struct DocumentsFolder {
    std::filesystem::path path;
    DocumentsFolderLock lock;  // held when ok()
    // Why the program may not use the folder: it is not a folder, cannot be made, or another
    // copy of the program has it. Empty on success.
    std::string error;

    bool ok() const { return error.empty(); }
};

// The name of the lock file inside the folder.
inline constexpr const char* kDocumentsLockName = ".lines.lock";

// Makes the folder (and its parents) when missing, refuses a path that is something else, and
// takes the folder's advisory lock without waiting; a second copy of the program gets an error
// saying that the folder is in use.
DocumentsFolder claimDocumentsFolder(const std::filesystem::path& path);

}  // namespace engine

#pragma once

#include <filesystem>
#include <string>

// The folder the saved files live in, owned by one running copy of the program at a time.
namespace engine {

// Held for as long as the program may save; releasing it (destruction, or the process ending)
// lets another copy take the folder. It locks the folder itself, which nobody can delete from
// under the owner as one can delete a file in it, and the lock file as well, which copies of
// the program that lock only the file still respect.
class DocumentsFolderLock {
  public:
    DocumentsFolderLock() = default;
    DocumentsFolderLock(int folderFd, int fileFd) : folderFd_(folderFd), fileFd_(fileFd) {}
    DocumentsFolderLock(DocumentsFolderLock&& other) noexcept;
    DocumentsFolderLock& operator=(DocumentsFolderLock&& other) noexcept;
    DocumentsFolderLock(const DocumentsFolderLock&) = delete;
    DocumentsFolderLock& operator=(const DocumentsFolderLock&) = delete;
    ~DocumentsFolderLock();

    bool held() const { return folderFd_ >= 0 && fileFd_ >= 0; }

  private:
    void release();

    int folderFd_ = -1;
    int fileFd_ = -1;
};

struct DocumentsFolder {
    std::filesystem::path path;
    DocumentsFolderLock lock;  // held when ok()
    // Why the program may not use the folder: it is not a folder, cannot be made, or another
    // copy of the program has it. Empty on success.
    std::string error;
    // Temporary files of saves killed before their rename, removed once the folder was owned.
    int sweptTemporaryFiles = 0;

    bool ok() const { return error.empty(); }
};

// The name of the lock file inside the folder.
inline constexpr const char* kDocumentsLockName = ".lines.lock";

// Makes the folder (and its parents) when missing, refuses a path that is something else, and
// takes the folder's advisory locks without waiting; a second copy of the program gets an error
// saying that the folder is in use. Once the folder is owned, the temporary files that killed
// saves left in it are swept.
DocumentsFolder claimDocumentsFolder(const std::filesystem::path& path);

}  // namespace engine

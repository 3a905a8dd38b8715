#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/RecordText.h"

// Saved files: written whole or not at all, read whole with a cap.
namespace engine {

// The file operations a save needs, one call each, so that a test can fail any of them.
// Every call answers 0 on success or an errno value.
// The answer of FileSystem::openForRead for a path that is not a regular file; no errno value.
inline constexpr int kNotARegularFile = -1;

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Creates a new file for writing; EEXIST when anything is at the path, a link included.
    virtual int openForWrite(const std::string& path, int& fd) = 0;
    // Opens a regular file for reading without waiting on it; kNotARegularFile for anything else
    // (a folder, a FIFO, a device), which would block or never end.
    virtual int openForRead(const std::string& path, int& fd) = 0;
    virtual int openFolder(const std::string& path, int& fd) = 0;
    // Writes at most `size` bytes; `written` says how many went.
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written) = 0;
    // Reads at most `size` bytes; `got` is 0 at the end of the file.
    virtual int read(int fd, char* data, std::size_t size, std::size_t& got) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The real operating system.
FileSystem& posixFileSystem();

// An error text naming the step and the file; empty on success.
using FileError = std::string;

// Writes `text` to a temporary file of its own beside `path` (a new name each time, created
// exclusively, so writers never share one and a stale entry there is never followed), syncs it, renames it over `path` and
// syncs the folder. When any step up to the rename fails, `path` keeps its old content and
// the temporary file is removed. A failed folder sync comes after the rename: the new
// content is in place but may not survive a power loss, and that is reported too.
FileError writeFileAtomically(FileSystem& files, const std::string& path, std::string_view text);

// The same save, told in full: why it failed as an errno value (0 on success), and whether the
// new content is in place all the same (only the folder sync failed).
struct FileWrite {
    FileError error;
    int cause = 0;
    bool inPlace = false;
};
FileWrite saveFileAtomically(FileSystem& files, const std::string& path, std::string_view text);

// Whether a file name (no folder) is one of the temporary names that a save gives its new
// content until the rename: "NAME." followed by twelve of [0-9a-z] and ".tmp".
bool isTemporaryFileName(std::string_view fileName);

// Removes the temporary files that saves killed before their rename left in `folder` (regular
// files only; links are not followed). Only for a folder that this program owns, where no save
// is under way. How many went.
int sweepTemporaryFiles(const std::filesystem::path& folder);

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;  // the content when Ok
    FileError error;   // why, when Failed
    // When Failed: an errno value, kNotARegularFile, or EFBIG for a file over the cap.
    int cause = 0;

    // Failed on a file that stands at the path (unreadable, or over the cap), which may be moved
    // aside; not on a folder or a special file there.
    bool failedOnAFile() const {
        return status == ReadStatus::Failed && cause != kNotARegularFile && cause != EISDIR;
    }
};

// Reads a whole file of at most `maxBytes` bytes; a longer one fails without being kept.
FileRead readFileWhole(FileSystem& files, const std::string& path, std::size_t maxBytes = kMaxRecordTextSize);

}  // namespace engine

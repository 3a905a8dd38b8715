#pragma once

#include <cstddef>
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

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;  // the content when Ok
    FileError error;   // why, when Failed
};

// Reads a whole file of at most `maxBytes` bytes; a longer one fails without being kept.
FileRead readFileWhole(FileSystem& files, const std::string& path, std::size_t maxBytes = kMaxRecordTextSize);

}  // namespace engine

#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/AtomicFile.h"
#include "support/TemporaryFolder.h"

// The real file system with one chosen step made to fail, for saves that must not lose
// the old file. A failing write lets one byte through first, as a full disk does.
namespace engine::testing {

enum class FileStep { OpenForWrite, Write, Sync, Close, Rename, OpenFolder, SyncFolder, OpenForRead, Read };

class FaultyFileSystem final : public FileSystem {
  public:
    std::optional<FileStep> failing;
    int error = EIO;
    // Largest write or read accepted in one call, to exercise partial transfers.
    std::size_t chunk = static_cast<std::size_t>(-1);
    // Every path opened for writing, in order: the temporary names that saves chose.
    std::vector<std::string> created;

    int openForWrite(const std::string& path, int& fd) override {
        if (fails(FileStep::OpenForWrite)) return error;
        created.push_back(path);
        return real().openForWrite(path, fd);
    }
    int openForRead(const std::string& path, int& fd) override {
        if (fails(FileStep::OpenForRead)) return error;
        return real().openForRead(path, fd);
    }
    int openFolder(const std::string& path, int& fd) override {
        if (fails(FileStep::OpenFolder)) return error;
        const int result = real().openFolder(path, fd);
        if (result == 0) folders_.insert(fd);
        return result;
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        if (failing == FileStep::Write && wroteOnce_) return error;
        wroteOnce_ = true;
        const std::size_t limit = failing == FileStep::Write ? 1 : chunk;
        return real().write(fd, data, size < limit ? size : limit, written);
    }
    int read(int fd, char* data, std::size_t size, std::size_t& got) override {
        if (fails(FileStep::Read)) return error;
        return real().read(fd, data, size < chunk ? size : chunk, got);
    }
    int sync(int fd) override {
        if (fails(folders_.contains(fd) ? FileStep::SyncFolder : FileStep::Sync)) return error;
        return real().sync(fd);
    }
    // The descriptor is released whatever the answer, as close(2) does.
    int close(int fd) override {
        const bool folder = folders_.erase(fd) > 0;
        const int result = real().close(fd);
        if (!folder && fails(FileStep::Close)) return error;
        return result;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (fails(FileStep::Rename)) return error;
        return real().rename(from, to);
    }
    int remove(const std::string& path) override { return real().remove(path); }

  private:
    bool fails(FileStep step) const { return failing == step; }
    static FileSystem& real() { return posixFileSystem(); }

    std::set<int> folders_;
    bool wroteOnce_ = false;
};

// The whole text of a file ("" when it cannot be read), and a file written with a text.
inline std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace engine::testing

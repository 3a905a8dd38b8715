/*
 * Saves a file by writing a randomly named neighbour, syncing and closing it, renaming it over the
 * target and syncing the folder, so a reader of the path finds the old content or the new, not a
 * part. Reading loads a whole file up to a cap, and a sweep deletes neighbours left by interrupted
 * saves. Saving and reading go through the FileSystem passed in and return errors as values; the
 * sweep works on the real disk directly. The name maker and the name test share their constants,
 * so both change together.
 */
#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {

namespace {

// Turns the -1 and errno of the system calls into a returned value. It holds no state, so one
// instance serves all callers.
class PosixFileSystem final : public FileSystem {
  public:
    int openForWrite(const std::string& path, int& fd) override {
        return openWith(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fd);
    }
    int openForRead(const std::string& path, int& fd) override {
        // Non-blocking, since opening a FIFO that has no writer would otherwise wait for one.
        if (int error = openWith(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, fd)) return error;
        struct stat info {};
        // Asks the open descriptor, not the path, so the answer concerns the very file that will
        // be read even if the path is replaced meanwhile.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return 0;
        const int error = S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
        ::close(fd);
        fd = -1;
        return error;
    }
    int openFolder(const std::string& path, int& fd) override {
        return openWith(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, fd);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        return transfer([&] { return ::write(fd, data, size); }, written);
    }
    int read(int fd, char* data, std::size_t size, std::size_t& got) override {
        return transfer([&] { return ::read(fd, data, size); }, got);
    }
    int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  private:
    // Repeats a call that a signal interrupted before it moved anything. A short count is a
    // success, so callers must loop for the rest.
    template <class Call>
    static int transfer(Call call, std::size_t& moved) {
        moved = 0;
        for (;;) {
            const ssize_t n = call();
            if (n >= 0) {
                moved = static_cast<std::size_t>(n);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }
    static int openWith(const std::string& path, int flags, int& fd) {
        for (;;) {
            fd = ::open(path.c_str(), flags, 0644);
            if (fd >= 0) return 0;
            if (errno != EINTR) return errno;
        }
    }
};

FileError failure(const char* step, const std::string& path, int error) {
    std::string message = "cannot ";
    message.append(step).append(" \"").append(path).append("\": ");
    // kNotARegularFile is no errno value, so strerror has no text for it.
    message.append(error == kNotARegularFile ? "not a regular file" : std::strerror(error));
    return message;
}

std::string folderOf(const std::string& path) {
    // "data/a.txt" gives "data"; a bare "a.txt" has an empty parent, which open would refuse, so
    // it becomes the current folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Writes everything or answers the errno of the write that stopped.
int writeAll(FileSystem& files, int fd, std::string_view text) {
    while (!text.empty()) {
        std::size_t written = 0;
        if (int error = files.write(fd, text.data(), text.size(), written)) return error;
        // A write of nothing would repeat this loop forever, and a count beyond the rest would
        // make remove_prefix undefined; both end as an I/O error.
        if (written == 0 || written > text.size()) return EIO;
        text.remove_prefix(written);
    }
    return 0;
}

}  // namespace

FileSystem& posixFileSystem() {
    static PosixFileSystem files;
    return files;
}

namespace {

// A name beside `path` that no other writer, in this process or another, is likely to pick.
constexpr char kTemporaryDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kTemporaryDigitCount = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string temporaryNameFor(const std::string& path) {
    // Seeded again in a forked child, which would otherwise draw the same names as its parent.
    static thread_local std::mt19937_64 random;
    // No running process has id 0, so the first call in each thread seeds too.
    static thread_local pid_t seededIn = 0;
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        random.seed(std::random_device{}() ^ (static_cast<std::uint64_t>(seededIn) << 32));
    }
    std::string name = path + ".";
    std::uint64_t bits = random();
    // Twelve base-36 digits need about 4.7e18 values, which 64 bits cover. Lowest digit first: 75
    // gives '3' (75 % 36), then '2', then zeros.
    for (std::size_t i = 0; i < kTemporaryDigitCount; ++i, bits /= 36) name += kTemporaryDigits[bits % 36];
    return name.append(kTemporaryEnd);
}

}  // namespace

FileError writeFileAtomically(FileSystem& files, const std::string& path, std::string_view text) {
    return saveFileAtomically(files, path, text).error;
}

FileWrite saveFileAtomically(FileSystem& files, const std::string& path, std::string_view text) {
    const auto failed = [](FileError error, int cause, bool inPlace = false) {
        return FileWrite{std::move(error), cause, inPlace};
    };
    std::string temporary;
    int fd = -1;
    // A taken name (another save's, or something left behind) only means trying another.
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryNameFor(path);
        const int error = files.openForWrite(temporary, fd);
        if (error == 0) break;
        // Only a taken name is worth another try, and after 100 of them the save gives up. Nothing
        // was created here, so there is nothing to remove.
        if (error != EEXIST || attempt == 99) return failed(failure("create", temporary, error), error);
    }

    // Until the rename the old file is untouched; a failure only has to clear up.
    auto abandon = [&](const char* step, int error, bool open) {
        // False once close has been called, even if it failed: the number may already belong to a
        // file opened by another thread.
        if (open) files.close(fd);
        files.remove(temporary);
        return failed(failure(step, temporary, error), error);
    };
    if (int error = writeAll(files, fd, text)) return abandon("write", error, true);
    if (int error = files.sync(fd)) return abandon("sync", error, true);
    // A delayed write error can surface only here, so the close is checked like a write.
    if (int error = files.close(fd)) return abandon("close", error, false);
    if (int error = files.rename(temporary, path)) return abandon("rename", error, false);

    const std::string folder = folderOf(path);
    int folderFd = -1;
    // From here on the temporary name is gone and the new content stands at the path, so failures
    // skip abandon and report inPlace.
    if (int error = files.openFolder(folder, folderFd))
        return failed(failure("open the folder", folder, error), error, true);
    const int syncError = files.sync(folderFd);
    // Closed before either result is looked at, so a failed sync does not leak the descriptor; the
    // sync error is reported first.
    const int closeError = files.close(folderFd);
    if (syncError) return failed(failure("sync the folder", folder, syncError), syncError, true);
    if (closeError) return failed(failure("close the folder", folder, closeError), closeError, true);
    return {};
}

bool isTemporaryFileName(std::string_view fileName) {
    const std::size_t tail = 1 + kTemporaryDigitCount + kTemporaryEnd.size();
    // The tail is 1 + 12 + 4 = 17 characters, and at least one must stand before it:
    // "a.0123456789ab.tmp" has 18 and passes.
    if (fileName.size() <= tail || !fileName.ends_with(kTemporaryEnd)) return false;
    const std::string_view digits = fileName.substr(fileName.size() - tail, tail - kTemporaryEnd.size());
    if (digits[0] != '.') return false;
    return digits.substr(1).find_first_not_of(kTemporaryDigits) == std::string_view::npos;
}

int sweepTemporaryFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!isTemporaryFileName(path.filename().string())) continue;
        std::error_code statusError;
        // symlink_status describes the link itself, so a link to a regular file is skipped.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, statusError))) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

FileRead readFileWhole(FileSystem& files, const std::string& path, std::size_t maxBytes) {
    FileRead result;
    int fd = -1;
    if (int error = files.openForRead(path, fd)) {
        // A missing file leaves the error text empty, so callers can treat it as a normal first
        // run; only the cause is set. Other failures keep both.
        result.status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        if (error != ENOENT) result.error = failure("open", path, error);
        result.cause = error;
        return result;
    }
    std::string text;
    char chunk[16384];
    for (;;) {
        std::size_t got = 0;
        if (int error = files.read(fd, chunk, sizeof chunk, got)) {
            files.close(fd);
            result.error = failure("read", path, error);
            result.cause = error;
            return result;
        }
        if (got == 0) break;
        // The text never exceeds maxBytes, so the subtraction cannot wrap. With a cap of 10 and 8
        // bytes held, a chunk of 2 fits and one of 3 fails. Comparing before the append keeps
        // memory within the cap too.
        if (got > sizeof chunk || got > maxBytes - text.size()) {
            files.close(fd);
            result.error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
            result.cause = EFBIG;
            return result;
        }
        text.append(chunk, got);
    }
    files.close(fd);
    result.status = ReadStatus::Ok;
    result.text = std::move(text);
    return result;
}

}  // namespace engine

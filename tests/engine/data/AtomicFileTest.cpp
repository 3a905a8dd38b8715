/*
 * Tests saving a file so that a reader finds either the old or the new text, reading it back under
 * a size cap, and sweeping up what killed saves leave. A save writes a temporary file in the same
 * folder, syncs and closes it, renames it over the target and then syncs the folder.
 * FaultyFileSystem makes a chosen step fail or splits the transfers into pieces; other tests use
 * the real file system. Many tests end by counting the folder's entries, which shows that no
 * temporary file stayed behind.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "FaultyFileSystem.h"
#include "engine/data/AtomicFile.h"

using engine::FileRead;
using engine::ReadStatus;
using engine::testing::FaultyFileSystem;
using engine::testing::FileStep;
using engine::testing::TemporaryFolder;
using engine::testing::contentOf;
using engine::testing::put;

namespace {

struct FailedStep {
    FileStep step;
    const char* reported;
    bool oldFileKept;  // false: the rename had happened, the new text is in place
};

// Keeps ctest's listing readable: the case prints as the message it expects.
void PrintTo(const FailedStep& c, std::ostream* os) { *os << "fails with \"" << c.reported << "\""; }

class AtomicFileFailure : public ::testing::TestWithParam<FailedStep> {};

// Runs once for each step of a save. Up to the rename, a failure must leave the old text; after
// it, the new text is in place and inPlace says so, though an error is still reported because the
// folder wasn't synced. The single entry left in the folder shows that the temporary file was
// removed as well.
TEST_P(AtomicFileFailure, KeepsTheOldFileAndSaysWhichStepFailed) {
    const FailedStep& c = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.file("state-data.lua");
    put(path, "return {old = true}");
    FaultyFileSystem files;
    files.failing = c.step;
    files.error = ENOSPC;

    const engine::FileWrite write = engine::saveFileAtomically(files, path, "return {new = true, longer = 1}");
    const std::string& error = write.error;

    EXPECT_EQ(write.cause, ENOSPC);
    EXPECT_EQ(write.inPlace, !c.oldFileKept);
    EXPECT_NE(error.find(c.reported), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(contentOf(path), c.oldFileKept ? "return {old = true}" : "return {new = true, longer = 1}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// The quote after "cannot sync" is part of the match: it ties the case to the file's own sync, as
// the message for the folder goes on with "the folder".
INSTANTIATE_TEST_SUITE_P(EveryStep, AtomicFileFailure,
                         ::testing::Values(FailedStep{FileStep::OpenForWrite, "cannot create", true},
                                           FailedStep{FileStep::Write, "cannot write", true},
                                           FailedStep{FileStep::Sync, "cannot sync \"", true},
                                           FailedStep{FileStep::Close, "cannot close", true},
                                           FailedStep{FileStep::Rename, "cannot rename", true},
                                           FailedStep{FileStep::OpenFolder, "cannot open the folder", false},
                                           FailedStep{FileStep::SyncFolder, "cannot sync the folder",
                                                      false}));

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneThroughPartialWrites) {
    TemporaryFolder folder;
    const std::string path = folder.file("0game-data.lua");
    FaultyFileSystem files;
    // Short transfers make the save loop: at 7 bytes a call, 10000 characters take 1429 calls. A
    // save that ignored the count returned by a write would lose the rest.
    files.chunk = 7;
    const std::string text(10000, 'x');

    EXPECT_EQ(engine::writeFileAtomically(files, path, "first"), "");
    EXPECT_EQ(contentOf(path), "first");
    EXPECT_EQ(engine::writeFileAtomically(files, path, text), "");
    EXPECT_EQ(contentOf(path), text);
    // An empty text is a valid save and must leave an empty file, not the longer text from before.
    EXPECT_EQ(engine::writeFileAtomically(files, path, ""), "");
    EXPECT_EQ(contentOf(path), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A bare file name has no folder part, so the folder to sync has to be taken as the current one.
// The working folder belongs to the whole process and is put back before the checks, and before
// the temporary folder is removed.
TEST(AtomicFile, AFileInTheWorkingFolderSyncsTheWorkingFolder) {
    TemporaryFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    FaultyFileSystem files;
    const std::string error = engine::writeFileAtomically(files, "config-data.lua", "return {}");
    std::filesystem::current_path(previous);
    EXPECT_EQ(error, "");
    EXPECT_EQ(contentOf(folder.file("config-data.lua")), "return {}");
}

// Saving doesn't create folders: the failure comes at the first step, and "gone" still doesn't
// exist afterwards.
TEST(AtomicFile, AMissingFolderFailsWithoutCreatingAnything) {
    TemporaryFolder folder;
    const std::string path = folder.file("gone/state-data.lua");
    const std::string error = engine::writeFileAtomically(engine::posixFileSystem(), path, "return {}");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));
}

// One read and its expected outcome. The error is looked up as a part of the message, so an empty
// string matches any message, including none.
struct ReadCase {
    const char* name;
    std::optional<std::string> content;  // none: no file
    std::size_t cap;
    std::size_t chunk;
    std::optional<FileStep> failing;
    ReadStatus status;
    const char* error;  // part of the error text
};

TEST(AtomicFile, ReadsAWholeFileWithinItsCap) {
    const std::string big(40000, 'y');
    // The cap is inclusive: 40000 bytes pass with a cap of 40000 and fail with 39999. In the case
    // with pieces of 999 and a cap of 1000, no single piece is over the cap, so the limit has to
    // be checked against the running total.
    const ReadCase cases[] = {
        {"missing", std::nullopt, 100, 100, std::nullopt, ReadStatus::Missing, ""},
        {"empty", "", 100, 100, std::nullopt, ReadStatus::Ok, ""},
        {"exactly the cap, in pieces", big, big.size(), 333, std::nullopt, ReadStatus::Ok, ""},
        {"one byte over the cap", big, big.size() - 1, 100000, std::nullopt, ReadStatus::Failed,
         "larger than 39999"},
        {"over the cap in pieces", big, 1000, 999, std::nullopt, ReadStatus::Failed, "larger than 1000"},
        {"unopenable", "x", 100, 100, FileStep::OpenForRead, ReadStatus::Failed, "cannot open"},
        {"unreadable", "x", 100, 100, FileStep::Read, ReadStatus::Failed, "cannot read"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder.file("1game-data.lua");
        if (c.content) put(path, *c.content);
        FaultyFileSystem files;
        files.chunk = c.chunk;
        files.failing = c.failing;
        const FileRead read = engine::readFileWhole(files, path, c.cap);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        // A read that fails part of the way returns no text at all, so half a file can't be taken
        // for a whole one. The content is dereferenced only for Ok, as the missing case has none.
        EXPECT_EQ(read.text, c.status == ReadStatus::Ok ? *c.content : "");
    }
}

// Missing is reserved for a path with nothing there. Something that exists but can't be read as a
// file is Failed, so a caller can tell a first start from a damaged save.
TEST(AtomicFile, AFolderInPlaceOfTheFileIsAFailureNotAMissingFile) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("state-data.lua"));
    const FileRead read = engine::readFileWhole(engine::posixFileSystem(), folder.file("state-data.lua"));
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_NE(read.error.find("state-data.lua"), std::string::npos) << read.error;
}

// Two copies of the program saving one file at once, and a third reading it: every read is a
// whole file of one of them.
TEST(AtomicFile, WritersSavingAtOnceNeverLetAReaderSeeAHalfFile) {
    TemporaryFolder folder;
    const std::string path = folder.file("0game-data.lua");
    // The texts differ in both letter and length, so a mixture or a cut-off text equals neither.
    // The first is put in place before the writers start, so the reader never has a reason to find
    // the file missing.
    const std::string texts[] = {std::string(100000, 'a'), std::string(60000, 'b')};
    put(path, texts[0]);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_NE(writers[w], -1);
        // The child leaves through _exit, which skips destructors and exit handlers; otherwise it
        // would remove the folder that the parent is still using and go on running the tests.
        if (writers[w] == 0) {
            for (int i = 0; i < 200; ++i) engine::writeFileAtomically(engine::posixFileSystem(), path, texts[w]);
            ::_exit(0);
        }
    }
    int torn = 0, failed = 0;
    std::string sample;
    // Reads until both writers have ended. WNOHANG returns at once while a child is still running;
    // a child that was collected is marked with 0, so it isn't waited for twice. The count is
    // rebuilt on each round, and the last round has already read before it finds no writer left.
    for (int running = 2; running > 0;) {
        const FileRead read = engine::readFileWhole(engine::posixFileSystem(), path, 1 << 20);
        if (read.status != ReadStatus::Ok) {
            ++failed;
            sample = read.error;
        } else if (read.text != texts[0] && read.text != texts[1]) {
            ++torn;
            sample = std::to_string(read.text.size()) + " bytes";
        }
        running = 0;
        for (pid_t& writer : writers) {
            if (writer != 0 && ::waitpid(writer, nullptr, WNOHANG) == writer) writer = 0;
            running += writer != 0;
        }
    }
    EXPECT_EQ(torn, 0) << sample;
    EXPECT_EQ(failed, 0) << sample;
    EXPECT_TRUE(contentOf(path) == texts[0] || contentOf(path) == texts[1]);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// What an interrupted save of an older version left at its fixed temporary name stops nothing.
TEST(AtomicFile, AStaleLinkOrFileBesideTheSaveIsLeftAlone) {
    TemporaryFolder folder;
    const std::string path = folder.file("state-data.lua");
    std::filesystem::create_symlink(folder.file("nowhere"), path + ".tmp");
    EXPECT_EQ(engine::writeFileAtomically(engine::posixFileSystem(), path, "return {a = 1}"), "");
    EXPECT_EQ(engine::writeFileAtomically(engine::posixFileSystem(), path, "return {a = 2}"), "");
    EXPECT_EQ(contentOf(path), "return {a = 2}");
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
    // Opening the fixed name for writing would have followed the dangling link and created its
    // target, so the target's absence shows that the saves used another name.
    EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
}

// Reading a FIFO would wait for a writer for ever, and a device may never end: only regular
// files are read, at once.
TEST(AtomicFile, ASpecialFileAtTheSavePathFailsAtOnce) {
    // The three fail differently if they are read like files: the FIFO blocks, /dev/zero never
    // ends, and /dev/null ends at once and would pass for an empty save. The links also show that
    // the check applies to what the link leads to.
    const struct {
        const char* name;
        const char* device;  // a link to it; null: a FIFO
    } cases[] = {{"a FIFO", nullptr}, {"a link to /dev/zero", "/dev/zero"}, {"a link to /dev/null", "/dev/null"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder.file("1game-data.lua");
        if (c.device) {
            std::filesystem::create_symlink(c.device, path);
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        ::alarm(10);  // a read that waits fails the run instead of hanging it
        const FileRead read = engine::readFileWhole(engine::posixFileSystem(), path);
        ::alarm(0);
        EXPECT_EQ(read.status, ReadStatus::Failed);
        EXPECT_NE(read.error.find("\"" + path + "\": not a regular file"), std::string::npos) << read.error;
    }
}

// What a save killed between the create and the rename leaves is known by its name and swept
// alone: the saved files, their kept copies, other files and links are left as they are.
TEST(AtomicFile, LeftoverTemporaryFilesAreSweptAndNothingElse) {
    TemporaryFolder folder;
    FaultyFileSystem files;
    const std::string path = folder.file("0game-data.lua");
    ASSERT_EQ(engine::writeFileAtomically(files, path, "return {a = 1}"), "");
    ASSERT_EQ(files.created.size(), 1u);
    const std::string leftover = files.created[0];
    // Ties the two sides together: the name that a real save chose must be one the sweep
    // recognises. The save has already renamed that file away, so the next line puts a
    // half-written one back under the same name.
    EXPECT_TRUE(engine::isTemporaryFileName(std::filesystem::path(leftover).filename().string())) << leftover;
    put(leftover, "return {a =");
    put(folder.file("state-data.lua.0123456789az.tmp"), "half");

    // Near misses of the pattern, which is a name, a dot, twelve lower-case letters or digits, and
    // ".tmp". They have no such part, capitals, only eleven characters, no dot before the twelve,
    // or nothing in front of that dot.
    const char* keptNames[] = {"0game-data.lua", "0game-data.lua.broken", "notes.tmp", "x.0123456789AZ.tmp",
                               "x.0123456789a.tmp", "x0123456789az.tmp", ".0123456789az.tmp"};
    // The saved file is on the list too but already exists; overwriting it would spoil the check
    // of its content at the end.
    for (const char* name : keptNames)
        if (!std::filesystem::exists(folder.file(name))) put(folder.file(name), "keep");
    // The folder and the link have matching names, so only their type protects them. The two files
    // swept are the leftover and the half-written state-data file.
    std::filesystem::create_directory(folder.file("folder.0123456789ab.tmp"));
    put(folder.file("target"), "outside");
    std::filesystem::create_symlink(folder.file("target"), folder.file("link.0123456789ab.tmp"));

    EXPECT_EQ(engine::sweepTemporaryFiles(folder.path()), 2);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_FALSE(std::filesystem::exists(folder.file("state-data.lua.0123456789az.tmp")));
    for (const char* name : keptNames) EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder.0123456789ab.tmp")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.0123456789ab.tmp")));
    EXPECT_EQ(contentOf(folder.file("target")), "outside");
    EXPECT_EQ(contentOf(path), "return {a = 1}");
}

}  // namespace

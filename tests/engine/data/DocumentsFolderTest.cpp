#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FaultyFileSystem.h"
#include "engine/data/DocumentsFolder.h"

using engine::claimDocumentsFolder;
using engine::testing::TemporaryFolder;
using engine::testing::put;

namespace {

// Whether a claim of the folder by another process gets exactly the error `expected`.
bool anotherProcessIsTold(const std::filesystem::path& path, const std::string& expected) {
    const pid_t other = ::fork();
    if (other == -1) return false;
    if (other == 0) ::_exit(claimDocumentsFolder(path).error == expected ? 0 : 1);
    int status = -1;
    return ::waitpid(other, &status, 0) == other && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DocumentsFolder, AMissingFolderIsMadeAndAnyOtherKindOfPathRefused) {
    const struct {
        const char* name;
        const char* path;  // inside the test's folder, which holds a file "file"
        const char* error;  // part of the error; empty: the folder is claimed
    } cases[] = {
        {"there", "", ""},
        {"missing, below missing folders", "a/b/docs", ""},
        {"a file", "file", "the documents folder \"%\" is not a folder"},
        {"below a file", "file/docs", "cannot make the documents folder \"%\": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        put(folder.file("file"), "x");
        const std::filesystem::path path = folder.path() / c.path;
        const engine::DocumentsFolder documents = claimDocumentsFolder(path);
        std::string error = c.error;
        if (const auto mark = error.find('%'); mark != std::string::npos) error.replace(mark, 1, path.string());
        if (error.empty()) {
            EXPECT_TRUE(documents.ok()) << documents.error;
            EXPECT_TRUE(documents.lock.held());
            EXPECT_TRUE(std::filesystem::is_directory(path));
        } else {
            EXPECT_FALSE(documents.ok());
            EXPECT_FALSE(documents.lock.held());
            EXPECT_EQ(documents.error.rfind(error, 0), 0u) << documents.error;
        }
    }
}

// A player who starts the program twice: the second copy is told the folder is taken, by this
// process or another, until the first lets it go.
TEST(DocumentsFolder, OnlyOneCopyOwnsTheFolderAtATime) {
    TemporaryFolder folder;
    const std::string taken = "another copy of the program is running with the documents folder \"" +
                              folder.path().string() + "\"";
    {
        const engine::DocumentsFolder first = claimDocumentsFolder(folder.path());
        ASSERT_TRUE(first.ok()) << first.error;
        const engine::DocumentsFolder second = claimDocumentsFolder(folder.path());
        EXPECT_EQ(second.error, taken);

        EXPECT_TRUE(anotherProcessIsTold(folder.path(), taken)) << "the other process got the folder";
    }
    EXPECT_TRUE(claimDocumentsFolder(folder.path()).ok());
}

// A link planted at the lock's name is not followed to create or lock a file elsewhere.
TEST(DocumentsFolder, ALinkAtTheLockNameIsRefused) {
    TemporaryFolder folder;
    std::filesystem::create_symlink(folder.file("elsewhere"), folder.file(engine::kDocumentsLockName));
    const engine::DocumentsFolder documents = claimDocumentsFolder(folder.path());
    EXPECT_NE(documents.error.find("cannot lock the documents folder"), std::string::npos) << documents.error;
    EXPECT_FALSE(std::filesystem::exists(folder.file("elsewhere")));
}

// Deleting the lock file does not hand the folder to a second copy: the folder itself is locked,
// and nobody can delete that from under its owner.
TEST(DocumentsFolder, ADeletedLockFileLeavesTheFolderOwned) {
    TemporaryFolder folder;
    const std::string taken = "another copy of the program is running with the documents folder \"" +
                              folder.path().string() + "\"";
    const engine::DocumentsFolder first = claimDocumentsFolder(folder.path());
    ASSERT_TRUE(first.ok()) << first.error;
    ASSERT_TRUE(std::filesystem::remove(folder.file(engine::kDocumentsLockName)));

    EXPECT_EQ(claimDocumentsFolder(folder.path()).error, taken);
    EXPECT_TRUE(anotherProcessIsTold(folder.path(), taken)) << "the other process got the folder";
}

// The temporary files of killed saves go once the folder is owned, and only then: a copy that is
// refused must not take the files of the owner's saves under way.
TEST(DocumentsFolder, LeftoverTemporaryFilesAreSweptByTheOwnerAlone) {
    TemporaryFolder folder;
    const std::string leftover = folder.file("state-data.lua.k3j5x0qq9a1b.tmp");
    put(leftover, "return {");
    put(folder.file("state-data.lua"), "return {}");
    {
        const engine::DocumentsFolder owner = claimDocumentsFolder(folder.path());
        ASSERT_TRUE(owner.ok()) << owner.error;
        EXPECT_EQ(owner.sweptTemporaryFiles, 1);
        EXPECT_FALSE(std::filesystem::exists(leftover));
        EXPECT_TRUE(std::filesystem::exists(folder.file("state-data.lua")));

        put(leftover, "return {");
        const engine::DocumentsFolder refused = claimDocumentsFolder(folder.path());
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.sweptTemporaryFiles, 0);
        EXPECT_TRUE(std::filesystem::exists(leftover));
    }
}

}  // namespace

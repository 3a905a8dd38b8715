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

        const pid_t other = ::fork();
        ASSERT_NE(other, -1);
        if (other == 0) ::_exit(claimDocumentsFolder(folder.path()).error == taken ? 0 : 1);
        int status = -1;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the folder";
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

}  // namespace

/*
 * Checks keepAside(), which moves a rejected file to a .broken name beside it. The first test
 * rejects one file more often than copies are kept, on the real file system; the second makes the
 * rename fail through FaultyFileSystem and looks at what is left and what is reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FaultyFileSystem.h"
#include "engine/data/KeptAside.h"

using engine::testing::FaultyFileSystem;
using engine::testing::FileStep;
using engine::testing::TemporaryFolder;
using engine::testing::contentOf;
using engine::testing::put;

namespace {

// Each rejection keeps the file under the newest name and moves the older copies along, so the
// newest few stay and a file is never overwritten by the next rejected one.
TEST(KeptAside, TheNewestFewRejectedCopiesAreKept) {
    TemporaryFolder folder;
    const std::string path = folder.file("1game-data.lua");
    // One round more than the copies kept, so the last must drop the oldest: after four rounds
    // "copy 1" is gone.
    for (int i = 1; i <= engine::kBrokenCopies + 1; ++i) {
        put(path, "copy " + std::to_string(i));
        const engine::KeptAside kept = engine::keepAside(engine::posixFileSystem(), path);
        EXPECT_TRUE(kept.kept()) << kept.error;
        EXPECT_EQ(kept.path, path + ".broken");
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(contentOf(path + ".broken"), "copy 4");
    EXPECT_EQ(contentOf(path + ".broken.1"), "copy 3");
    EXPECT_EQ(contentOf(path + ".broken.2"), "copy 2");
    // Counts all entries of the folder, so a surplus copy under an unexpected name would show up
    // too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), engine::kBrokenCopies);
}

TEST(KeptAside, AFileThatCannotBeMovedStaysAndSaysWhy) {
    TemporaryFolder folder;
    const std::string path = folder.file("state-data.lua");
    put(path, "return {");
    FaultyFileSystem files;
    files.failing = FileStep::Rename;
    // Differs from the default EIO, so the message must carry the error the file system gave.
    files.error = EROFS;
    const engine::KeptAside kept = engine::keepAside(files, path);
    EXPECT_FALSE(kept.kept());
    EXPECT_EQ(kept.error, "cannot keep \"" + path + "\" aside as \"" + path + ".broken\": " + std::strerror(EROFS));
    EXPECT_EQ(contentOf(path), "return {");
}

}  // namespace

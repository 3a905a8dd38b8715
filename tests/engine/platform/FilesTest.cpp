/*
 * Checks three groups of helpers on real files: resource paths confined to one folder, the
 * documents folder and device facts, and the test for whether an output path may be replaced.
 * ResourceFiles is rooted in a temporary folder with a second file beside that root, so an
 * escaping path has something to reach. The path and replacement checks run through tables. The
 * device test sets values shared by the whole process and puts them back in the order it changed
 * them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

TEST(ResourcePaths, RelativePathsInsideTheTreeOnly) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Two dots are refused only as a whole component: "a..b/c" passes while "images/.." does not.
    // Empty components are refused too, which covers "images//x" and the trailing slash of
    // "images/".
    const Case cases[] = {
        {"images/game/game-assets@2x.png", true}, {"fonts/[z] Arista.ttf", true}, {"a..b/c", true},
        {"/etc/passwd", false}, {"../secret", false}, {"images/../../x", false}, {"images/..", false},
        {"", false}, {"images//x", false}, {"images/", false}, {"a\\b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeResourcePath(c.path), c.safe) << c.path;
}

TEST(ResourcePaths, ExistsAndReadRefuseUnsafePathsAndCapTheSize) {
    const testing::TemporaryFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "res" / "audio");
    std::ofstream(root / "res" / "audio" / "pop.wav") << "0123456789";
    // This file really exists one level above the root, so the refusals of "../outside.txt" below
    // cannot come from a missing file.
    std::ofstream(root / "outside.txt") << "outside";
    ResourceFiles files(root / "res");

    EXPECT_TRUE(files.exists("audio/pop.wav"));
    // A folder does not count as an existing resource.
    EXPECT_FALSE(files.exists("audio"));
    EXPECT_FALSE(files.exists("../outside.txt"));
    std::string out;
    EXPECT_EQ(files.read("audio/pop.wav", out), "");
    EXPECT_EQ(out, "0123456789");
    // The file holds ten bytes and the limit is nine, so the read fails with an error naming the
    // path.
    EXPECT_NE(files.read("audio/pop.wav", out, 9).find("audio/pop.wav"), std::string::npos);
    // A failed read also clears what the earlier successful one left, so old bytes cannot pass for
    // new ones.
    EXPECT_TRUE(out.empty());
    EXPECT_NE(files.read("../outside.txt", out), "");
    EXPECT_NE(files.read("audio/none.wav", out).find("none.wav"), std::string::npos);
}

TEST(ResourcePaths, DocumentsFolderAndDeviceFactsCanBeGivenByTests) {
    setDocumentsFolder("/tmp/lines-docs");
    EXPECT_EQ(documentsFolder(), std::filesystem::path("/tmp/lines-docs"));
    // The folder is shared by the process, so the test's path must not stay set for tests that run
    // later.
    setDocumentsFolder({});

    setHostWindowSize(1280, 800);
    EXPECT_EQ(deviceFacts().screenWidth, 1280);
    EXPECT_EQ(deviceFacts().brand, "Desktop");
    EXPECT_EQ(deviceFacts().manufacturer, "");
    // Injected facts win over the host window: the height becomes 1136, not 800.
    injectDeviceFacts(DeviceFacts{640, 1136, "Android", "Amazon"});
    EXPECT_EQ(deviceFacts().manufacturer, "Amazon");
    EXPECT_EQ(deviceFacts().screenHeight, 1136);
    // An empty optional drops the injected facts, and the desktop's own show again.
    injectDeviceFacts(std::nullopt);
    EXPECT_EQ(deviceFacts().brand, "Desktop");
}

}  // namespace
}  // namespace engine

namespace {

// What a written file may replace: a regular file or nothing; a device, a FIFO, a folder or a
// link stays where it is.
TEST(ReplacedFiles, OnlyARegularFileOrNothingMayBeReplaced) {
    engine::testing::TemporaryFolder folder;
    std::ofstream(folder.file("regular.png")) << "old";
    // Asserted because without the FIFO its path would be free, and a free path is one that may be
    // written.
    ASSERT_EQ(::mkfifo(folder.file("fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder.png"));
    // The target is a regular file that may itself be replaced, so this case passes only if the
    // link is judged and not what it points to.
    std::filesystem::create_symlink(folder.file("regular.png"), folder.file("link.png"));
    const struct {
        std::string path;
        bool refused;
    } cases[] = {
        {folder.file("new.png"), false},     {folder.file("regular.png"), false}, {folder.file("fifo.png"), true},
        {folder.file("folder.png"), true},   {folder.file("link.png"), true},     {"/dev/null", true},
    };
    for (const auto& c : cases) {
        const std::string refusal = engine::refusalToReplace(c.path);
        if (c.refused) {
            EXPECT_EQ(refusal, "refusing to write over \"" + c.path + "\": not a regular file");
        } else {
            EXPECT_EQ(refusal, "") << c.path;
        }
    }
}

}  // namespace

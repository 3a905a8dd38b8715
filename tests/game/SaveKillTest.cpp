#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "../engine/data/FaultyFileSystem.h"
#include "engine/data/DocumentsFolder.h"
#include "game/GameData.h"

namespace game {
namespace {

using engine::testing::FileStep;
using engine::testing::TemporaryFolder;

// The real file system in a process that kills itself with SIGKILL right after the `after`-th
// call of one step: a save cut at exactly that point, as a power cut or a kill would cut it.
class DyingFileSystem final : public engine::FileSystem {
  public:
    DyingFileSystem(std::optional<FileStep> step, int after) : step_(step), after_(after) {}

    int openForWrite(const std::string& path, int& fd) override {
        return died(FileStep::OpenForWrite, real().openForWrite(path, fd));
    }
    int openForRead(const std::string& path, int& fd) override {
        return died(FileStep::OpenForRead, real().openForRead(path, fd));
    }
    int openFolder(const std::string& path, int& fd) override {
        const int result = real().openFolder(path, fd);
        if (result == 0) folders_.insert(fd);
        return died(FileStep::OpenFolder, result);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        // Half of what is asked at a time, so a kill can fall between two parts of one file.
        return died(FileStep::Write, real().write(fd, data, size > 1 ? size / 2 : size, written));
    }
    int read(int fd, char* data, std::size_t size, std::size_t& got) override {
        return died(FileStep::Read, real().read(fd, data, size, got));
    }
    int sync(int fd) override {
        return died(folders_.contains(fd) ? FileStep::SyncFolder : FileStep::Sync, real().sync(fd));
    }
    int close(int fd) override {
        const bool folder = folders_.erase(fd) > 0;
        const int result = real().close(fd);
        return folder ? result : died(FileStep::Close, result);
    }
    int rename(const std::string& from, const std::string& to) override {
        return died(FileStep::Rename, real().rename(from, to));
    }
    int remove(const std::string& path) override { return real().remove(path); }

  private:
    static engine::FileSystem& real() { return engine::posixFileSystem(); }
    int died(FileStep step, int result) {
        if (step == step_ && ++calls_ == after_) ::raise(SIGKILL);
        return result;
    }

    std::optional<FileStep> step_;
    int after_;
    int calls_ = 0;
    std::set<int> folders_;
};

GameSaveData savedGame(int score) {
    GameSaveData data;
    data.gridData[0][0] = {1 + score % 7, 0, -1};
    data.score = score;
    return data;
}

// Saves as the game does, the game, the state and the settings, each round holding `first` + the
// round's number, and tells the parent on `acks` each round that has been saved whole. Never returns.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& folder, int first, int acks,
                                  DyingFileSystem& files) {
    const engine::DocumentsFolder documents = engine::claimDocumentsFolder(folder);
    if (!documents.ok()) ::_exit(2);
    GameData data(folder.string(), "Desktop", files);
    for (std::int32_t value = first; value < first + 100000; ++value) {
        data.saveGame(GAME_MODE_CLASSIC, savedGame(value));
        data.state().rewardCheckCount = value;
        data.saveState();
        data.config().musicVolume = value / 1e9;
        data.saveConfig();
        if (::write(acks, &value, sizeof value) != sizeof value) ::_exit(3);
    }
    ::_exit(4);
}

int temporaryFilesIn(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += engine::isTemporaryFileName(entry.path().filename().string()) ? 1 : 0;
    return count;
}

// A program killed at any moment of its saves, at chosen steps of the save and at random times,
// and started again on the same folder each time: every saved file reads back whole, holding the
// last round that was saved whole or the one after it, and the leftover temporary files are swept
// when the folder is claimed.
TEST(SaveKill, EverySavedFileSurvivesAKillAtAnyMoment) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TemporaryFolder folder;

    struct Kill {
        std::optional<FileStep> step;  // none: after a few rounds and a random pause
        int after;
    };
    std::vector<Kill> kills;
    for (FileStep step : {FileStep::OpenForWrite, FileStep::Write, FileStep::Sync, FileStep::Close,
                          FileStep::Rename, FileStep::OpenFolder, FileStep::SyncFolder})
        for (int after : {1, 2, 3, 5, 8}) kills.push_back({step, after});
    for (int i = 0; i < 25; ++i) kills.push_back({std::nullopt, 0});

    // What the game, state and settings files held at the last relaunch.
    std::array<std::optional<std::int64_t>, 3> lastRead;
    int swept = 0;
    int cutBeforeTheRename = 0;
    for (std::size_t round = 0; round < kills.size(); ++round) {
        const Kill& kill = kills[round];
        SCOPED_TRACE("kill " + std::to_string(round));
        const std::int32_t first = static_cast<std::int32_t>(round + 1) * 100000;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(pipeEnds[0]);
            DyingFileSystem files(kill.step, kill.after);
            saveUntilKilled(folder.path(), first, pipeEnds[1], files);
        }
        ::close(pipeEnds[1]);
        std::optional<std::int32_t> acked;
        std::int32_t value = 0;
        if (!kill.step) {
            const int rounds = std::uniform_int_distribution<int>(0, 4)(random);
            for (int i = 0; i < rounds && ::read(pipeEnds[0], &value, sizeof value) == sizeof value;)
                acked = value, ++i;
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
            ::kill(child, SIGKILL);
        }
        while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) acked = value;
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended otherwise: " << status;
        const bool cutBetweenCreateAndRename = kill.step && *kill.step != FileStep::Rename &&
                                               *kill.step != FileStep::OpenFolder &&
                                               *kill.step != FileStep::SyncFolder;
        cutBeforeTheRename += cutBetweenCreateAndRename ? 1 : 0;

        // Relaunched: the claim sweeps what the kill left, and every file reads back whole.
        const int leftovers = temporaryFilesIn(folder.path());
        if (cutBetweenCreateAndRename) {
            EXPECT_EQ(leftovers, 1);
        }
        const engine::DocumentsFolder documents = engine::claimDocumentsFolder(folder.path());
        ASSERT_TRUE(documents.ok()) << documents.error;
        EXPECT_EQ(documents.sweptTemporaryFiles, leftovers);
        EXPECT_EQ(temporaryFilesIn(folder.path()), 0);
        swept += documents.sweptTemporaryFiles;

        GameData data(folder.path().string(), "Desktop");
        const std::optional<GameSaveData> game = data.loadGame(GAME_MODE_CLASSIC);
        const std::optional<GameState> state = data.loadState();
        const std::optional<GameConfig> config = data.loadConfig();
        EXPECT_FALSE(data.takeNotice()) << "a file was kept aside";
        const std::array<std::optional<std::int64_t>, 3> held = {
            game ? std::optional<std::int64_t>(game->score) : std::nullopt,
            state ? std::optional<std::int64_t>(state->rewardCheckCount) : std::nullopt,
            config ? std::optional<std::int64_t>(std::llround(config->musicVolume * 1e9)) : std::nullopt};
        for (std::size_t file = 0; file < held.size(); ++file) {
            SCOPED_TRACE("file " + std::to_string(file));
            // The round after the last one saved whole may have reached the file before the kill;
            // before a first whole round, the file may still hold what the last run left.
            const std::int64_t oldest = acked ? *acked : first;
            const bool fromThisRun = held[file] && *held[file] >= oldest && *held[file] <= oldest + 1;
            EXPECT_TRUE(fromThisRun || (!acked && held[file] == lastRead[file]))
                << held[file].value_or(-1) << " after " << (acked ? *acked : -1);
        }
        lastRead = held;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().string().find(".broken"), std::string::npos) << entry.path();
    }
    EXPECT_GE(swept, cutBeforeTheRename);
    RecordProperty("kills", static_cast<int>(kills.size()));
    RecordProperty("swept", swept);
}

}  // namespace
}  // namespace game

/*
 * Checks that sv::SoundManager opens audio at the first request, hands out one shared sound per
 * file and tells a missing file from an undecodable one. Its state is static, so each test starts
 * and ends with a reset and puts the resource root back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/Sound.h"
#include "support/TemporaryFolder.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/SoundManager.h"
#include "sv/util/Failure.h"

namespace {

// SDL's disk device, writing nowhere and never waiting; the program's generated sounds.
class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The variables must be set before the first getSound, as SDL reads them when the audio
        // device is opened.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::SoundManager::reset();
    }
    void TearDown() override {
        sv::SoundManager::reset();
        sv::ResourceManager::setRoot(savedRoot_);
    }
    std::filesystem::path savedRoot_;
};

TEST_F(SoundManagerTest, OneSoundPerFileKeepingItsSettings) {
    EXPECT_FALSE(sv::SoundManager::initialized());
    const auto first = sv::SoundManager::getSound("audio/combox1.wav");
    ASSERT_TRUE(first);
    EXPECT_TRUE(sv::SoundManager::initialized());
    EXPECT_FLOAT_EQ(first->volume(), 1);
    EXPECT_FALSE(first->isLooping());
    // Settings belong to the shared sound: a volume given here changes it for the holder of first
    // too.
    EXPECT_EQ(sv::SoundManager::getSound("audio/combox1.wav", 0.5), first);
    EXPECT_FLOAT_EQ(sv::SoundManager::getSound("audio/combox1.wav")->volume(), 0.5f) << "no volume keeps it";
    sv::SoundManager::getSound("audio/combox1.wav", std::nullopt, true);
    EXPECT_TRUE(sv::SoundManager::getSound("audio/combox1.wav", std::nullopt, false)->isLooping())
        << "false leaves looping on";
    EXPECT_NE(sv::SoundManager::getSound("audio/combox2.wav"), first);
}

TEST_F(SoundManagerTest, MissingAndUndecodableFiles) {
    EXPECT_THROW(sv::SoundManager::getSound("audio/none.wav"), sv::RaisedError);
    const engine::testing::TemporaryFolder folder;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // getSound reads them.
    std::ofstream(folder.file("noise.wav")) << std::string(200, 'x');
    sv::ResourceManager::setRoot(folder.path());
    EXPECT_FALSE(sv::SoundManager::getSound("noise.wav"));
    EXPECT_FALSE(sv::SoundManager::getSound("noise.wav")) << "nothing cached: tried again, refused again";
}

}  // namespace

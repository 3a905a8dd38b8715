/*
 * Tests Audio and the sounds it loads against real files, with SDL's disk driver in place of a
 * sound card. The helpers write a small WAV file into a temporary folder, which audio->load then
 * opens. Volume ramps advance only through audio->step, so the tests decide how much time has
 * passed.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/FrameClock.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

// WAV numbers are little-endian, low byte first. The masks also serve negative samples: -8000 is
// 0xE0C0 in 16 bits and is written as C0 E0.
void put16(std::ofstream& f, int v) { f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF)); }
void put32(std::ofstream& f, int v) {
    put16(f, v & 0xFFFF);
    put16(f, (v >> 16) & 0xFFFF);
}

// A mono 16-bit PCM tone of `samples` samples at 22050 Hz.
void writeWav(const std::filesystem::path& path, int samples) {
    // The RIFF size counts all that follows its own field: 36 header bytes plus two per sample.
    // The byte rate of 44100 is 22050 samples of two bytes. The tone is a square wave that changes
    // sign every 25 samples, which makes 441 Hz.
    std::ofstream f(path, std::ios::binary);
    f << "RIFF";
    put32(f, 36 + samples * 2);
    f << "WAVEfmt ";
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, 22050);
    put32(f, 44100);
    put16(f, 2);
    put16(f, 16);
    f << "data";
    put32(f, samples * 2);
    for (int i = 0; i < samples; ++i) put16(f, (i / 25) % 2 ? 8000 : -8000);
}

class SoundTest : public ::testing::Test {
protected:
    // The variables must be set before Audio::open, since SDL reads them when it opens the device.
    // A failed open is fatal here, so no test body runs with a null audio.
    void SetUp() override {
        // Nothing may wait for real time or need a sound card.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        auto a = Audio::open();
        ASSERT_TRUE(a) << a.error;
        audio = a.value;
    }

    std::shared_ptr<Audio> audio;
    testing::TemporaryFolder folder;
    // Refers into folder, so it must stay declared after it.
    const std::filesystem::path& dir = folder.path();
};

TEST_F(SoundTest, PlayPauseResumeStopAndLoopingQueries) {
    writeWav(dir / "pop.wav", 22050);
    auto s = audio->load((dir / "pop.wav").string());
    ASSERT_TRUE(s) << s.error;
    EXPECT_FALSE(s.value->isPlaying());
    // Without the delay the disk driver may consume the one-second tone far faster than real time.
    // Looping keeps it from ending between two checks.
    s.value->setLooping(true);
    s.value->play();
    EXPECT_TRUE(s.value->isPlaying());
    EXPECT_TRUE(s.value->isLooping());
    s.value->pause();
    EXPECT_FALSE(s.value->isPlaying());
    EXPECT_TRUE(s.value->isPaused());
    s.value->play();
    EXPECT_TRUE(s.value->isPlaying());
    s.value->stop();
    EXPECT_FALSE(s.value->isPlaying());
    s.value->pause();  // nothing to pause
    EXPECT_FALSE(s.value->isPaused());
}

TEST_F(SoundTest, VolumeRampsOnTheFrameClock) {
    writeWav(dir / "music.wav", 2205);
    auto s = audio->load((dir / "music.wav").string());
    ASSERT_TRUE(s) << s.error;
    s.value->setVolume(1.0f);
    s.value->seekVolume(0.0f, 1.0);
    for (int i = 0; i < 30; ++i) audio->step(kFrameStep);
    EXPECT_NEAR(s.value->volume(), 0.5f, 1e-4);
    EXPECT_TRUE(s.value->isRamping());
    // One frame more than the 30 that remain, so that rounding in the summed steps can't leave the
    // ramp just short of its end.
    for (int i = 0; i < 31; ++i) audio->step(kFrameStep);
    EXPECT_FLOAT_EQ(s.value->volume(), 0.0f);
    EXPECT_FALSE(s.value->isRamping());
    s.value->seekVolume(0.8f, 1.0);
    audio->step(kFrameStep);
    s.value->setVolume(2.0f);  // cancels the ramp, clamped
    // Had the ramp towards 0.8 survived setVolume, this step would pull the volume below 1 again.
    audio->step(kFrameStep);
    EXPECT_FLOAT_EQ(s.value->volume(), 1.0f);
}

TEST_F(SoundTest, DecodersAndBadFiles) {
    std::set<std::string> decoders;
    for (int i = 0; i < Mix_GetNumChunkDecoders(); ++i) decoders.insert(Mix_GetChunkDecoder(i));
    for (const char* d : {"WAVE", "MP3", "OGG"}) EXPECT_TRUE(decoders.count(d)) << d;

    // Both files start like their format and then hold nothing usable. The temporary streams close
    // at the end of their statements, so the text is on disk before load reads it.
    std::ofstream(dir / "broken.wav") << "RIFF....WAVEnothing";
    std::ofstream(dir / "broken.mp3") << "ID3 not really";
    for (const auto& p : {dir / "absent.ogg", dir / "broken.wav", dir / "broken.mp3"}) {
        const auto s = audio->load(p.string());
        EXPECT_FALSE(s);
        EXPECT_NE(s.error.find(p.string()), std::string::npos) << s.error;
    }
}

}  // namespace
}  // namespace engine

// The game's own mixer library opens every generated sound and piece of music.

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "ResourceTree.h"

namespace {

using assets_test::resource;

// Opens one audio device for the whole suite, then loads each listed effect and piece through
// SDL_mixer and frees it again. The driver is chosen before SDL_Init, which reads that variable,
// and the teardown closes things in reverse order.
class Mixer : public testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // nothing written, nothing waited for
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};

TEST_F(Mixer, OpensEveryEffectAndPiece) {
  for (const char* name : assets_test::kEffects) {
    Mix_Chunk* chunk = Mix_LoadWAV(resource(std::string("audio/") + name + ".wav").c_str());
    EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    if (chunk) Mix_FreeChunk(chunk);
  }
  for (const char* name : assets_test::kMusic) {
    Mix_Music* music = Mix_LoadMUS(resource(std::string("audio/") + name + ".mp3").c_str());
    // Stops the test on null, since the calls below need a loaded piece, whereas a failed effect
    // lets the loop go on.
    ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
    EXPECT_GT(Mix_MusicDuration(music), 20.0) << name;
    Mix_FreeMusic(music);
  }
}

}  // namespace

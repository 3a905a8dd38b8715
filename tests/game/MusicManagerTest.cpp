/*
 * Checks how the music manager walks through its five tracks, using a recorder that collects each
 * play and stop request as text. A test seeds the random source, calls init to draw a track
 * number, then playTracks, and steps frames to move the timers on. The number drawn is the
 * predecessor of the first track played, so expectations start at drawn + 1 and go on with track %
 * 5 + 1.
 */
#include "game/MusicManager.h"

#include <map>

#include "ManagerFixture.h"

namespace {

using game::MusicManager;

class MusicManagerTest : public ManagerFixture {
 protected:
  std::string play(int track) const { return "play track" + std::to_string(track) + "." + ext(); }
  std::string stop(int track) const { return "stop track" + std::to_string(track) + "." + ext(); }
  static std::string ext() { return std::string(kit::KVN::getMusicFormat()); }

  MusicManager music;
};

TEST_F(MusicManagerTest, FirstTrackFollowsInitsDrawAndEveryDrawComesUp) {
  std::map<int, int> seedOfDraw;
  for (unsigned seed = 1; seed < 200 && seedOfDraw.size() < 5; ++seed) {
    music.random().seed(seed);
    music.init();
    ASSERT_TRUE(music.trackNumber());
    const int drawn = *music.trackNumber();
    ASSERT_GE(drawn, 0);
    ASSERT_LE(drawn, 4);
    // emplace keeps the first seed found for a draw, and the loop ends early once all five draws
    // have one.
    seedOfDraw.emplace(drawn, seed);
  }
  ASSERT_EQ(seedOfDraw.size(), 5u);
  for (const auto& [drawn, seed] : seedOfDraw) {
    music.random().seed(seed);
    music.init();
    audio.calls.clear();
    music.playTracks();
    EXPECT_EQ(audio.calls, std::vector<std::string>{play(drawn + 1)});
    EXPECT_EQ(music.trackNumber(), drawn + 1);
    music.stop();
  }
}

TEST_F(MusicManagerTest, TracksPlayOnceForTheirLengthsWithTenSecondsOfSilenceBetween) {
  music.random().seed(1);
  music.init();
  const int first = *music.trackNumber() + 1;
  music.playTracks();
  const auto& played = audio.requests.back();
  EXPECT_EQ(played.channelType, kit::CHANNEL_MUSIC);
  EXPECT_FALSE(played.loop);

  const std::map<int, double> seconds{{1, 85}, {2, 62}, {3, 60}, {4, 190}, {5, 145}};
  int track = first;
  // Six rounds pass through all five tracks and the wrap from 5 to 1: starting at 3 they go 3, 4,
  // 5, 1, 2, 3.
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(track);
    audio.calls.clear();
    // Stopping one frame short pins the stop to the exact frame on which the length is up.
    stepFrames(frames(seconds.at(track)) - 1);
    EXPECT_TRUE(audio.calls.empty());
    stepFrames(1);
    EXPECT_EQ(audio.calls, std::vector<std::string>{stop(track)});
    EXPECT_FALSE(audio.requests.back().fadeOut);
    EXPECT_EQ(audio.requests.back().channelType, kit::CHANNEL_MUSIC);
    stepFrames(frames(10) - 1);
    EXPECT_EQ(audio.calls.size(), 1u);
    stepFrames(1);
    track = track % 5 + 1;
    EXPECT_EQ(audio.calls.back(), play(track));
  }
}

TEST_F(MusicManagerTest, StopEndsEitherPhaseAndNothingStartsAfterwards) {
  music.init();
  const int first = *music.trackNumber() + 1;
  music.playTracks();
  stepFrames(60);
  audio.calls.clear();
  music.stop();
  EXPECT_EQ(audio.calls, std::vector<std::string>{stop(first)});
  stepFrames(frames(200));
  EXPECT_EQ(audio.calls.size(), 1u);

  music.playTracks();
  // stop() keeps the track number, so the restart plays the successor of the first track, and its
  // length is the one to wait for.
  stepFrames(frames(MusicManager::trackLength(first % 5 + 1)) + 60);  // in the gap
  audio.calls.clear();
  music.stop();
  EXPECT_TRUE(audio.calls.empty());  // the track has stopped already
  stepFrames(frames(200));
  EXPECT_TRUE(audio.calls.empty());
}

TEST_F(MusicManagerTest, StopBeforeAnyInitDoesNothing) {
  music.stop();
  EXPECT_FALSE(music.trackNumber());
  EXPECT_TRUE(audio.calls.empty());
}

TEST_F(MusicManagerTest, StartingAgainOverAPlayingTrackStopsItFirst) {
  music.init();
  const int first = *music.trackNumber() + 1;
  music.playTracks();
  audio.calls.clear();
  music.playTracks();
  EXPECT_EQ(audio.calls, (std::vector<std::string>{stop(first), play(first % 5 + 1)}));
}

TEST_F(MusicManagerTest, PlaylistOfAGoneScreenOrManagerNeverGoesOn) {
  music.init();
  music.playTracks();
  // playTracks has already moved the number on to the playing track, so no 1 is added here.
  stepFrames(frames(MusicManager::trackLength(*music.trackNumber())) + 60);  // in the gap
  music.init();  // the next game screen
  audio.calls.clear();
  stepFrames(frames(20));
  EXPECT_TRUE(audio.calls.empty());

  {
    MusicManager local;
    local.init();
    local.playTracks();
  }
  // Cleared after the block, so only requests from a timer that outlived the manager would count.
  audio.calls.clear();
  stepFrames(frames(200));  // a timer reaching the freed manager is caught by the sanitizer
  EXPECT_TRUE(audio.calls.empty());
}

}  // namespace

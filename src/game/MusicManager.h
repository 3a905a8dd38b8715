#pragma once

#include <optional>
#include <random>
#include <string>

#include "game/rules/LinesEnginePorts.h"
#include "kit/KVNTimer.h"

namespace game {

// The playlist of a game: tracks 1 to 5 in turn from a random start, 10 s of silence between.
class MusicManager final : public MusicManagerPort {
 public:
  MusicManager() = default;
  ~MusicManager() override;
  MusicManager(const MusicManager&) = delete;
  MusicManager& operator=(const MusicManager&) = delete;

  void init() override;
  void playTracks() override;
  void stop() override;

  // The track last started (1 to 5); 0 to 4 right after init; none before the first init.
  std::optional<int> trackNumber() const { return trackNumber_; }
  static double trackLength(int track);
  // The track request of the music channel, as played and stopped.
  static kit::SoundRequest trackRequest(int track);
  bool isPlaying() const { return playingTrack_.has_value(); }
  // The draw of init's first track; tests seed it.
  std::mt19937& random() { return random_; }

 private:
  void trackEnded();

  void cancelTimer();

  std::optional<int> trackNumber_;
  void stopPlayingTrack();

  std::optional<int> playingTrack_;
  kit::KVNTimer::Record playTimer_;
  std::mt19937 random_{std::random_device{}()};
};

MusicManager& musicManager();

}  // namespace game

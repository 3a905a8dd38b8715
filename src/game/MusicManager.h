#pragma once

#include <optional>

#include "game/LinesEnginePorts.h"
#include "kit/KVNTimer.h"

namespace game {

// The playlist of a game: tracks 1 to 5 in turn from a random start, 10 s of silence between.
class MusicManager final : public MusicManagerPort {
 public:
  void init() override;
  void playTracks() override;
  void stop() override;

  // The track last started (1 to 5); 0 to 4 right after init; none before the first init.
  std::optional<int> trackNumber() const { return trackNumber_; }
  static double trackLength(int track);

 private:
  void trackEnded();

  std::optional<int> trackNumber_;
  kit::KVNTimer::Record playTimer_;
};

MusicManager& musicManager();

}  // namespace game

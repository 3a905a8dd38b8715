#pragma once

#include <optional>
#include <string>

#include "services/Platform.h"

namespace services {

class GameCenterBinding;

// The Game Center adapter (`gamecenter`): works on iOS only and does nothing elsewhere.
class GameCenter {
  public:
    static constexpr const char* LEADERBOARD_ID_ARCADE = "grp.dk.arcade";
    static constexpr const char* LEADERBOARD_ID_CLASSIC = "grp.dk.classic";
    static constexpr const char* LEADERBOARD_ID = LEADERBOARD_ID_ARCADE;

    // `binding` borrowed; none off iOS.
    GameCenter(Platform platform, GameCenterBinding* binding)
        : binding_(platform == Platform::IOS ? binding : nullptr) {}

    // Authenticates the local player with the default board.
    void init();
    // To the default board when none is given.
    void submitScore(int score, const std::optional<std::string>& leaderboardId = std::nullopt);
    void showLeaderboard();

  private:
    GameCenterBinding* binding_;
};

}  // namespace services

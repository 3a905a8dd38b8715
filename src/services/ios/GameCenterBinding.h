#pragma once

#include <string>
#include <vector>

#include "services/CallLog.h"

namespace services {

// The platform's Game Center binding: authenticates the local player, reports scores to a
// named board and shows the default leaderboard view. Simulated: it records each call.
class GameCenterBinding : public CallLog {
  public:
    void authenticateLocalPlayer(const std::string& leaderboardId) { record("authenticateLocalPlayer(" + leaderboardId + ")"); }
    void reportScore(int score, const std::string& leaderboardId) {
        record("reportScore(" + std::to_string(score) + ", " + leaderboardId + ")");
    }
    void showDefaultLeaderboard() { record("showDefaultLeaderboard()"); }
};

}  // namespace services

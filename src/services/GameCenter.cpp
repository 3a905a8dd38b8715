/*
 * Passes leaderboard requests on to the iOS binding and drops them when there is none; a score
 * without a board goes to LEADERBOARD_ID.
 */
#include "services/GameCenter.h"

#include "services/ios/GameCenterBinding.h"

namespace services {

void GameCenter::init() {
    if (binding_) binding_->authenticateLocalPlayer(LEADERBOARD_ID);
}

void GameCenter::submitScore(int score, const std::optional<std::string>& leaderboardId) {
    if (binding_) binding_->reportScore(score, leaderboardId.value_or(LEADERBOARD_ID));
}

void GameCenter::showLeaderboard() {
    if (binding_) binding_->showDefaultLeaderboard();
}

}  // namespace services

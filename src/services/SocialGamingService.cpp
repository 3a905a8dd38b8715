/*
 * Passes each leaderboard request on to the one adapter the constructor was given; the other
 * pointer stays null and is skipped. Board identifiers are picked by the same pointer, so what
 * leaderboardId() returns belongs to the service that submitScore() then reaches.
 */
#include "services/SocialGamingService.h"

#include "game/rules/LinesConstants.h"
#include "services/AmazonGameCircle.h"
#include "services/GameCenter.h"

namespace services {

void SocialGamingService::init() {
    if (gameCircle_) gameCircle_->init();
    if (gameCenter_) gameCenter_->init();
}

void SocialGamingService::submitScore(const std::string& leaderboardId, int score) {
    if (score <= 0) return;
    // The two adapters take their arguments in opposite orders.
    if (gameCircle_) gameCircle_->submitScore(leaderboardId, score);
    if (gameCenter_) gameCenter_->submitScore(score, leaderboardId);
}

void SocialGamingService::showLeaderboard(const std::optional<std::string>& id) {
    if (gameCircle_) gameCircle_->showLeaderboard(id);
    // Game Center shows its default view whatever the board.
    if (gameCenter_) gameCenter_->showLeaderboard();
}

std::string SocialGamingService::LEADERBOARD_ID_ARCADE() const {
    // Without GameCircle the Game Center name is given, on the desktop too, so callers get an
    // identifier on each platform.
    return gameCircle_ ? AmazonGameCircle::LEADERBOARD_ID_ARCADE : GameCenter::LEADERBOARD_ID_ARCADE;
}

std::string SocialGamingService::LEADERBOARD_ID_CLASSIC() const {
    return gameCircle_ ? AmazonGameCircle::LEADERBOARD_ID_CLASSIC : GameCenter::LEADERBOARD_ID_CLASSIC;
}

std::string SocialGamingService::leaderboardId(int gameMode) const {
    // Any mode other than arcade, an unknown number included, goes to the classic board.
    return gameMode == game::GAME_MODE_ARCADE ? LEADERBOARD_ID_ARCADE() : LEADERBOARD_ID_CLASSIC();
}

}  // namespace services

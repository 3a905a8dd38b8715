#pragma once

#include <optional>
#include <string>

#include "game/rules/LinesEnginePorts.h"

namespace services {

class AmazonGameCircle;
class GameCenter;

// The leaderboard facade (`sgs`): Game Center on iOS and the desktop (where it does nothing),
// GameCircle on Android. It keeps no sign-in state; the service deals with a player who is not
// signed in.
class SocialGamingService final : public game::SocialGamingPort {
  public:
    // Exactly one of the two, borrowed.
    explicit SocialGamingService(GameCenter& gameCenter) : gameCenter_(&gameCenter) {}
    explicit SocialGamingService(AmazonGameCircle& gameCircle) : gameCircle_(&gameCircle) {}

    void init() override;
    // A score of 0 or below is never submitted.
    void submitScore(const std::string& leaderboardId, int score) override;
    void showLeaderboard(const std::optional<std::string>& id) override;
    void showLeaderboards() override { showLeaderboard(std::nullopt); }
    std::string leaderboardId(int gameMode) const override;

    // The adapter's two boards.
    std::string LEADERBOARD_ID_ARCADE() const;
    std::string LEADERBOARD_ID_CLASSIC() const;

  private:
    GameCenter* gameCenter_ = nullptr;
    AmazonGameCircle* gameCircle_ = nullptr;
};

}  // namespace services

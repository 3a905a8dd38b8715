#pragma once

#include <optional>
#include <string>

#include "game/CloudStrings.h"
#include "game/GameGlobals.h"
#include "services/Platform.h"

namespace services {

class KVNEXTAmazonGameCircle;

// The GameCircle adapter (`gameCircle`), on Android: leaderboards, the sign-in and the cloud
// strings that keep the saved games, with the listener that hands the cloud's conflicts to the
// saved data. Every operation does nothing off a phone or tablet.
class AmazonGameCircle final : public game::GameCirclePort, public game::CloudStrings {
  public:
    static constexpr const char* LEADERBOARD_ID_ARCADE = "qz_lb_arcade";
    static constexpr const char* LEADERBOARD_ID_CLASSIC = "qz_lb_classic";
    static constexpr const char* LEADERBOARD_ID = LEADERBOARD_ID_ARCADE;

    // `extension` borrowed; it is used only on a phone or tablet.
    AmazonGameCircle(Platform platform, KVNEXTAmazonGameCircle& extension)
        : extension_(isMobile(platform) ? &extension : nullptr) {}

    // Registers the conflict listener.
    void init();
    void showLogin() override;
    // To the arcade board when none is given.
    void submitScore(const std::optional<std::string>& leaderboardId, int score);
    void showLeaderboard(const std::optional<std::string>& id);

    void saveGameString(const std::string& map, const std::string& key, const std::string& value) override;
    std::string getGameString(const std::string& map, const std::string& key) override;
    // The extension's answer; false off a phone.
    bool resolveWhispersyncConflict(const std::string& map, const std::string& key, bool useLocalValue) override;
    // Hands its arguments unchanged to the saved data's conflict rule.
    void onWhispersyncConflicts(const std::string& map, const std::string& key, const std::string& localValue,
                                const std::string& cloudValue);

  private:
    KVNEXTAmazonGameCircle* extension_;
};

}  // namespace services

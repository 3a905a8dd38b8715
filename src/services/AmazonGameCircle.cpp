/*
 * Forwards scores, sign-in and cloud strings to the borrowed extension, and carries its conflict
 * reports the other way, to the saved data. The constructor leaves extension_ null off phones and
 * tablets, so each forwarding method tests it before use.
 */
#include "services/AmazonGameCircle.h"

#include "game/GameData.h"
#include "services/android/KVNEXTAmazonGameCircle.h"

namespace services {

void AmazonGameCircle::init() {
    if (!extension_) return;
    // The listener keeps a bare this, so the adapter must outlive the extension's use of it.
    extension_->setConflictListener([this](const std::string& map, const std::string& key, const std::string& localValue,
                                           const std::string& cloudValue) {
        onWhispersyncConflicts(map, key, localValue, cloudValue);
    });
}

void AmazonGameCircle::showLogin() {
    if (extension_) extension_->showSignInPage();
}

void AmazonGameCircle::submitScore(const std::optional<std::string>& leaderboardId, int score) {
    if (extension_) extension_->submitScore(leaderboardId.value_or(LEADERBOARD_ID), score);
}

void AmazonGameCircle::showLeaderboard(const std::optional<std::string>& id) {
    if (extension_) extension_->showLeaderboard(id.value_or(LEADERBOARD_ID));
}

void AmazonGameCircle::saveGameString(const std::string& map, const std::string& key, const std::string& value) {
    if (extension_) extension_->setString(map, key, value);
}

std::string AmazonGameCircle::getGameString(const std::string& map, const std::string& key) {
    // Without an extension the answer is an empty string, not an error.
    return extension_ ? extension_->getString(map, key) : std::string();
}

bool AmazonGameCircle::resolveWhispersyncConflict(const std::string& map, const std::string& key, bool useLocalValue) {
    return extension_ && extension_->resolveConflict(map, key, useLocalValue);
}

void AmazonGameCircle::onWhispersyncConflicts(const std::string& map, const std::string& key,
                                              const std::string& localValue, const std::string& cloudValue) {
    // While no saved data is registered, the conflict is dropped here and neither value is chosen.
    if (game::GameData* data = game::globals().gameData) data->handleGameDataConflicts(map, key, localValue, cloudValue);
}

}  // namespace services

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/CallLog.h"

namespace services {

// The maker's native Android extension for Amazon GameCircle: leaderboards, the sign-in page
// and the Whispersync store of strings by map and key, read synchronously. Simulated: the store
// lives in memory, backed by a file when one is given (so a later run continues a cloud save);
// tests and the harness report conflicts, and each call is recorded.
class KVNEXTAmazonGameCircle : public CallLog {
  public:
    using ConflictListener = std::function<void(const std::string& map, const std::string& key,
                                                const std::string& localValue, const std::string& cloudValue)>;

    // `backingFile` empty keeps the store in memory only; a file that does not read starts it
    // empty and is kept aside (NAME.broken), or, when it cannot be moved, the store stays in memory.
    explicit KVNEXTAmazonGameCircle(std::string backingFile = {});

    // The name the backing file was kept aside under at the start, for the player to be told.
    const std::optional<std::string>& keptAside() const { return keptAside_; }

    void setConflictListener(ConflictListener listener);
    void showSignInPage() { record("showSignInPage()"); }
    void submitScore(const std::string& leaderboardId, int score) {
        record("submitScore(" + leaderboardId + ", " + std::to_string(score) + ")");
    }
    void showLeaderboard(const std::string& leaderboardId) { record("showLeaderboard(" + leaderboardId + ")"); }
    void setString(const std::string& map, const std::string& key, const std::string& value);
    // Empty for a key that holds nothing.
    std::string getString(const std::string& map, const std::string& key) const;
    // Settles a conflict reported for the key: the device's copy stays, or the cloud's replaces
    // it. False when no conflict of that key is waiting.
    bool resolveConflict(const std::string& map, const std::string& key, bool useLocalValue);

    // The simulation: the device now holds `localValue` and the cloud `cloudValue` under the
    // key; the listener hears of it. Whether one listened.
    bool reportConflict(const std::string& map, const std::string& key, const std::string& localValue,
                        const std::string& cloudValue);
    bool hasPendingConflict(const std::string& map, const std::string& key) const {
        return pending_.count({map, key}) != 0;
    }

  private:
    using Key = std::pair<std::string, std::string>;
    void load();
    void keepBackingFileAside();
    void store() const;

    std::string backingFile_;
    std::optional<std::string> keptAside_;
    ConflictListener listener_;
    std::map<Key, std::string> strings_;
    std::map<Key, std::string> pending_;  // the cloud's copy of each conflicting key
};

}  // namespace services

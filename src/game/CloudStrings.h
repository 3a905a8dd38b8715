#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The cloud store of named strings that keeps the saved games on Android, as the saved
// data sees it: the GameCircle adapter implements it over its extension.
namespace game {

class CloudStrings {
  public:
    virtual ~CloudStrings() = default;
    // The string under `key` in `map`; empty when nothing is stored there.
    virtual std::string getGameString(const std::string& map, const std::string& key) = 0;
    virtual void saveGameString(const std::string& map, const std::string& key, const std::string& value) = 0;
    // Which copy of a conflicting key wins: the device's when `useLocalValue`, else the cloud's.
    // Answers whether the store settled a conflict it had.
    virtual bool resolveWhispersyncConflict(const std::string& map, const std::string& key,
                                            bool useLocalValue) = 0;
};

// A store kept in memory: a device with no cloud behind it. It remembers the answers to
// conflicts so that whoever reported a conflict can see how it was settled.
class MemoryCloudStrings final : public CloudStrings {
  public:
    struct Resolution {
        std::string map;
        std::string key;
        bool useLocalValue = false;
        friend bool operator==(const Resolution&, const Resolution&) = default;
    };

    std::string getGameString(const std::string& map, const std::string& key) override;
    void saveGameString(const std::string& map, const std::string& key, const std::string& value) override;
    // Always settles: the memory has no conflicts of its own.
    bool resolveWhispersyncConflict(const std::string& map, const std::string& key,
                                    bool useLocalValue) override;

    const std::vector<Resolution>& resolutions() const { return resolutions_; }

  private:
    std::map<std::pair<std::string, std::string>, std::string> strings_;
    std::vector<Resolution> resolutions_;
};

}  // namespace game

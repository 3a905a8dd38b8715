#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The services' identifiers, secrets and addresses. None is built into the program: start-up
// reads them from a settings file (a record text of `name = "value"` entries) and from the
// environment, which wins. A value is never logged or shown; only names are.
namespace services {

struct SettingInfo {
    std::string_view name;
    // The environment variable that gives it.
    std::string_view environment;
    bool secret = false;
    // A web address that is opened as it stands: only http and https ones are taken.
    bool address = false;
};

// Every setting the services read, in one table.
const std::vector<SettingInfo>& knownSettings();
const SettingInfo* findSetting(std::string_view name);

class ServiceSettings {
  public:
    using Environment = std::function<std::optional<std::string>(const std::string& variable)>;

    // The process's own environment.
    static Environment processEnvironment();

    // The settings file of a run: the one that BRAMSEL_SETTINGS_FILE names, else SETTINGS_FILE in
    // the documents folder (empty when there is none).
    static constexpr const char* SETTINGS_FILE = "service-settings.lua";
    static std::string settingsFile(const std::string& documentsFolder,
                                    const Environment& environment = processEnvironment());

    // The file (when `path` is not empty and the file is there), then the environment over it.
    // A file that does not read, an unknown name, a value that is not text or an address that is
    // not http or https is logged by name (escaped, so that it stays on its line) and skipped.
    static ServiceSettings read(const std::string& path, const Environment& environment = processEnvironment());

    void set(std::string_view name, std::string value);
    // The value; none when missing or empty.
    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }

    // Every value of a secret setting that is set (for checks that none leaks).
    std::vector<std::string> secretValues() const;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Logs one line for `service` naming the settings of `names` that are missing (nothing when
// none is); whether all were there.
bool requireSettings(const ServiceSettings& settings, std::string_view service, const std::vector<std::string_view>& names,
                     std::string_view consequence);

}  // namespace services

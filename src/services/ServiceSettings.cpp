/*
 * Gathers the services' settings by name from a settings file and the environment, and hands them
 * out on request. One static table drives it: it decides which file keys are known, which
 * variables are asked for, and which values are addresses or secrets. read() takes the file first
 * and the environment second, and both pass through accept() into values_, where a later value
 * replaces an earlier one. A bad entry is logged and skipped without stopping the rest. A service
 * learns what is absent through get(), has() or requireSettings().
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/RecordText.h"

namespace services {

const std::vector<SettingInfo>& knownSettings() {
    // Built on first use and not changed afterwards, so the pointers that findSetting() gives out
    // stay valid. A row without a fourth value is not an address, as that field defaults to false.
    static const std::vector<SettingInfo> settings = {
        {"makerPackagePrefix", "BRAMSEL_MAKER_PACKAGE_PREFIX", false},
        {"amberleafUrl", "BRAMSEL_AMBERLEAF_URL", false, true},
        {"fbUrl", "BRAMSEL_FB_URL", false, true},
        {"twitterUrl", "BRAMSEL_TWITTER_URL", false, true},
        {"iosStoreId", "BRAMSEL_IOS_STORE_ID", false},
        {"appStoreUrl", "BRAMSEL_APP_STORE_URL", false, true},
        {"googlePlayUrl", "BRAMSEL_GOOGLE_PLAY_URL", false, true},
        {"amazonUrl", "BRAMSEL_AMAZON_URL", false, true},
        {"facebookAppId", "BRAMSEL_FACEBOOK_APP_ID", false},
        {"facebookAppSecret", "BRAMSEL_FACEBOOK_APP_SECRET", true},
        {"facebookImageUrl", "BRAMSEL_FACEBOOK_IMAGE_URL", false, true},
        {"facebookFanPageId", "BRAMSEL_FACEBOOK_FAN_PAGE_ID", false},
        {"facebookFanPageUrl", "BRAMSEL_FACEBOOK_FAN_PAGE_URL", false, true},
        {"amberleafFanPageId", "BRAMSEL_AMBERLEAF_FAN_PAGE_ID", false},
        {"amberleafFanPageUrl", "BRAMSEL_AMBERLEAF_FAN_PAGE_URL", false, true},
        {"chartboostAppId", "BRAMSEL_CHARTBOOST_APP_ID", false},
        {"chartboostAppSignature", "BRAMSEL_CHARTBOOST_APP_SIGNATURE", true},
        {"chartboostAppIdAndroid", "BRAMSEL_CHARTBOOST_APP_ID_ANDROID", false},
        {"chartboostAppSignatureAndroid", "BRAMSEL_CHARTBOOST_APP_SIGNATURE_ANDROID", true},
        {"chartboostAppIdAmazon", "BRAMSEL_CHARTBOOST_APP_ID_AMAZON", false},
        {"chartboostAppSignatureAmazon", "BRAMSEL_CHARTBOOST_APP_SIGNATURE_AMAZON", true},
    };
    return settings;
}

// The name must match exactly, letter case included; null when the table does not hold it.
const SettingInfo* findSetting(std::string_view name) {
    for (const SettingInfo& info : knownSettings())
        if (info.name == name) return &info;
    return nullptr;
}

ServiceSettings::Environment ServiceSettings::processEnvironment() {
    return [](const std::string& variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable.c_str());
        // An unset variable gives none, while one set to nothing gives an empty string.
        // settingsFile() and read() treat the two alike.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::string ServiceSettings::settingsFile(const std::string& documentsFolder, const Environment& environment) {
    // The function itself may be empty, meaning no environment at all; calling an empty
    // std::function would throw.
    if (environment)
        if (auto named = environment("BRAMSEL_SETTINGS_FILE"); named && !named->empty()) return *named;
    // With no folder the path is empty, which read() takes as no file to read.
    if (documentsFolder.empty()) return {};
    return (std::filesystem::path(documentsFolder) / SETTINGS_FILE).string();
}

namespace {

void warn(const std::string& text) { engine::platformLog("[warn]\tsettings: " + text); }

bool isWebAddress(std::string_view value) {
    const auto lower = [&](std::size_t n) {
        // substr() stops at the end of a short value, so "http" is merely unequal to both schemes
        // and nothing is read past its end.
        std::string head(value.substr(0, n));
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return head;
    };
    // The index just past the scheme, 7 or 8; 0 means that neither matched. Both cannot match,
    // since the fifth character is ':' in one and 's' in the other.
    std::size_t host = 0;
    if (lower(7) == "http://") host = 7;
    if (lower(8) == "https://") host = 8;
    if (host == 0 || host == value.size() || value[host] == '/') return false;
    // Nothing that a shell, a log line or a browser's address bar would take for more than one address.
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Compared as unsigned: where char is signed, the bytes from 0x80 up would be negative and
        // fall under the 0x20 limit, refusing any address with UTF-8 in it.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// A value from the file or the environment, unless its setting refuses it.
void accept(ServiceSettings& settings, const SettingInfo& info, std::string value) {
    // Returning before set() leaves in place whatever an earlier source gave. The warning carries
    // the setting's name and not its value.
    if (info.address && !isWebAddress(value)) {
        warn(std::string(info.name) + " is not an http or https address; left unset");
        return;
    }
    settings.set(info.name, std::move(value));
}

void readFile(ServiceSettings& settings, const std::string& path) {
    const engine::FileRead read = engine::readFileWhole(engine::posixFileSystem(), path);
    // Having no settings file is a normal case, so it passes without a warning.
    if (read.status == engine::ReadStatus::Missing) return;
    if (read.status != engine::ReadStatus::Ok) {
        warn(engine::escapedForLog(read.error));
        return;
    }
    // Up to here a failure costs the whole file; in the loop below a bad entry costs only itself.
    const auto parsed = engine::parseRecordText(read.text);
    if (!parsed) {
        // The message names a place in the text, never what stands there.
        warn(engine::escapedForLog(path) + " does not read: " + parsed.error().message.substr(0, parsed.error().message.find(':')));
        return;
    }
    const std::string file = engine::escapedForLog(path);
    for (const auto& [key, value] : parsed.value()) {
        // Null when the key is not a string, as for a bare list entry, which has no name to look
        // up.
        const std::string* name = key.string();
        const SettingInfo* info = name ? findSetting(*name) : nullptr;
        if (info == nullptr) {
            warn(file + ": unknown setting " + (name ? engine::escapedForLog(*name) : std::string("(a list entry)")));
            continue;
        }
        // info is set only when name is, so from here on *name can be dereferenced.
        if (!value.isString()) {
            warn(file + ": " + *name + " is not text");
            continue;
        }
        accept(settings, *info, *value.asString());
    }
}

}  // namespace

ServiceSettings ServiceSettings::read(const std::string& path, const Environment& environment) {
    ServiceSettings settings;
    if (!path.empty()) readFile(settings, path);
    // Runs after the file so that the environment wins. An empty variable is passed over and does
    // not hide the file's value.
    if (environment)
        for (const SettingInfo& info : knownSettings())
            if (auto value = environment(std::string(info.environment)); value && !value->empty())
                accept(settings, info, std::move(*value));
    return settings;
}

// Neither the table nor the address rule is consulted here; read() applies both before its values
// arrive.
void ServiceSettings::set(std::string_view name, std::string value) { values_[std::string(name)] = std::move(value); }

std::optional<std::string> ServiceSettings::get(std::string_view name) const {
    const auto found = values_.find(name);
    // An empty value counts as missing, so has() is false for a setting written as "" in the file.
    if (found == values_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::vector<std::string> ServiceSettings::secretValues() const {
    std::vector<std::string> secrets;
    // Goes through the stored values, so a name that the table does not know is left out.
    for (const auto& [name, value] : values_)
        if (const SettingInfo* info = findSetting(name); info && info->secret && !value.empty()) secrets.push_back(value);
    return secrets;
}

bool requireSettings(const ServiceSettings& settings, std::string_view service, const std::vector<std::string_view>& names,
                     std::string_view consequence) {
    std::string missing;
    // Collects all the missing names before logging, so that one line tells everything there is to
    // fill in.
    for (std::string_view name : names)
        if (!settings.has(name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (missing.empty()) return true;
    // The separator doubles as the plural test: a comma is there only from the second name on,
    // provided no name contains one. "facebookAppId, facebookAppSecret" reads "settings",
    // "facebookAppId" alone "setting".
    const bool several = missing.find(',') != std::string::npos;
    engine::platformLog("[warn]\t" + std::string(service) + ": missing setting" + (several ? "s " : " ") + missing + "; " +
                        std::string(consequence));
    return false;
}

}  // namespace services

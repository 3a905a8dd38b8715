/*
 * Picks the identifier and signature for the platform and store at construction, then passes init
 * and showMoreApps on to the extension. A null extension_ turns both into no-ops.
 */
#include "services/Chartboost.h"

#include "services/ChartboostExtension.h"
#include "services/ServiceSettings.h"

namespace services {

Chartboost::Chartboost(Platform platform, const ServiceSettings& settings, bool amazonTarget, ChartboostExtension* extension)
    : extension_(isMobile(platform) ? extension : nullptr) {
    if (!extension_) return;
    std::string_view id = "chartboostAppId", signature = "chartboostAppSignature";
    // iOS keeps the names set above; Android has a pair for each store.
    if (platform == Platform::Android) {
        id = amazonTarget ? "chartboostAppIdAmazon" : "chartboostAppIdAndroid";
        signature = amazonTarget ? "chartboostAppSignatureAmazon" : "chartboostAppSignatureAndroid";
    }
    if (!requireSettings(settings, "chartboost", {id, signature}, "the ad network stays off")) {
        extension_ = nullptr;
        return;
    }
    // Reading the values without a test relies on the check above having found both.
    appId_ = *settings.get(id);
    appSignature_ = *settings.get(signature);
}

void Chartboost::init() {
    if (extension_) extension_->init(appId_, appSignature_);
}

void Chartboost::showMoreApps() {
    if (extension_) extension_->showMoreApps();
}

}  // namespace services

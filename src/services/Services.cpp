/*
 * Builds the platform services of a run, keeps the one installed set and publishes it through
 * game::globals(). The constructor first makes the simulated phone layers that the brand calls
 * for, then the adapters, which are handed plain pointers or references to those layers.
 * installServices() stores the set, wires the globals and only then starts the delegate;
 * uninstallServices() clears the globals before it destroys what they point at. Phone events and
 * the recorded calls go through the same object to whichever layers exist.
 */
#include "services/Services.h"

#include <filesystem>

#include "game/GameGlobals.h"
#include "services/Analytics.h"
#include "services/AmazonGameCircle.h"
#include "services/AppDelegate.h"
#include "services/Chartboost.h"
#include "services/ChartboostExtension.h"
#include "services/Facebook.h"
#include "services/GameCenter.h"
#include "services/SocialGamingService.h"
#include "services/android/AndroidApplication.h"
#include "services/android/KVNEXTAmazonGameCircle.h"
#include "services/ios/GameCenterBinding.h"
#include "services/ios/KVNEXTAppIOS.h"
#include "services/ios/KVNEXTFacebookIOS.h"
#include "sv/manager/TextureManager.h"

namespace services {

// The settings are moved out of `setup` here, so the body must use settings_ and not
// setup.settings.
Services::Services(ServicesSetup setup) : platform_(platformOf(setup.brand)), settings_(std::move(setup.settings)) {
    // The device's maker decides only which shell is simulated. setup.amazonTarget describes the
    // build and goes to the delegate and the ad adapter; the two may differ.
    const bool amazon = setup.maker == "Amazon";
    if (platform_ == Platform::IOS) {
        appIOS_ = std::make_unique<KVNEXTAppIOS>();
        facebookIOS_ = std::make_unique<KVNEXTFacebookIOS>();
        chartboostExtension_ = std::make_unique<KVNEXTChartBoostIOS>();
    }
    if (platform_ == Platform::Android) {
        android_ = std::make_unique<AndroidApplication>(amazon);
        chartboostExtension_ = std::make_unique<KVNEXTChartboostAndroid>();
        // Stays empty without a documents folder, which makes the cloud store keep its strings in
        // memory only.
        std::string cloudFile;
        if (!setup.documentsFolder.empty()) cloudFile = (std::filesystem::path(setup.documentsFolder) / CLOUD_FILE).string();
        amazonGameCircle_ = std::make_unique<KVNEXTAmazonGameCircle>(cloudFile);
    }
    // The adapters come after the layers because get() would still be null earlier. Members are
    // destroyed in reverse order of declaration, so the header's order, layers before adapters,
    // also lets the borrowers go first.
    appDelegate_ = std::make_unique<AppDelegate>(platform_, settings_, setup.amazonTarget, appIOS_.get(), android_.get());
    if (amazonGameCircle_) {
        gameCircle_ = std::make_unique<AmazonGameCircle>(platform_, *amazonGameCircle_);
        sgs_ = std::make_unique<SocialGamingService>(*gameCircle_);
    } else {
        // iOS and the desktop; the binding exists only where Game Center does.
        if (platform_ == Platform::IOS) gameCenterBinding_ = std::make_unique<GameCenterBinding>();
        gameCenter_ = std::make_unique<GameCenter>(platform_, gameCenterBinding_.get());
        sgs_ = std::make_unique<SocialGamingService>(*gameCenter_);
    }
    analytics_ = std::make_unique<Analytics>();
    chartboost_ = std::make_unique<Chartboost>(platform_, settings_, setup.amazonTarget, chartboostExtension_.get());
    facebook_ = std::make_unique<Facebook>(platform_, settings_, *appDelegate_, facebookIOS_.get());
}

// Defined here because the header only declares the member types, and unique_ptr needs them
// complete to delete them.
Services::~Services() = default;

game::CloudStrings* Services::cloudStrings() { return gameCircle_.get(); }

std::optional<bool> Services::pressBackKey() {
    // None therefore has two causes: no Android layer, or an Android layer on which nothing
    // listens for the key.
    if (!android_) return std::nullopt;
    return android_->pressBackButton();
}

bool Services::goToBackground() {
    // At most one of the two shells exists, so the order of the tests does not matter; the desktop
    // has neither and answers false.
    if (appIOS_) return appIOS_->goToBackground();
    if (android_) return android_->goToBackground();
    return false;
}

bool Services::comeToForeground() {
    if (appIOS_) return appIOS_->comeToForeground();
    if (android_) return android_->comeToForeground();
    return false;
}

// The lines are grouped by layer in the fixed order below. Order in time holds within a layer, not
// between two of them.
std::vector<std::string> Services::takeCalls() {
    std::vector<std::string> lines;
    const auto take = [&](const char* layer, CallLog* log) {
        if (!log) return;
        for (const std::string& call : log->calls()) lines.push_back(std::string(layer) + ": " + call);
        log->clearCalls();
    };
    take("KVNEXTAppIOS", appIOS_.get());
    take("android", android_.get());
    take("gameCenter", gameCenterBinding_.get());
    take("KVNEXTAmazonGameCircle", amazonGameCircle_.get());
    take("KVNEXTFacebookIOS", facebookIOS_.get());
    // The desktop gets the Android label too, but its pointer is null and nothing is added.
    take(platform_ == Platform::IOS ? "KVNEXTChartBoostIOS" : "KVNEXTChartboostAndroid", chartboostExtension_.get());
    return lines;
}

namespace {

std::unique_ptr<Services>& installed() {
    static std::unique_ptr<Services> services;
    return services;
}

// Clears each place that installServices() fills; a service newly wired there needs its line here,
// or its global would dangle once the set is destroyed.
void unwire() {
    game::GameGlobals& g = game::globals();
    g.appDelegate = nullptr;
    sv::TextureManager::setSlowDeviceTest(nullptr);
    g.sgs = nullptr;
    g.gameCircle = nullptr;
    g.analytics = nullptr;
    g.chartboost = nullptr;
    g.facebook = nullptr;
}

}  // namespace

Services& installServices(ServicesSetup setup) {
    // The old set must go first: unwiring it after the new one was wired would clear the new
    // pointers.
    uninstallServices();
    installed() = std::make_unique<Services>(std::move(setup));
    Services& s = *installed();
    game::GameGlobals& g = game::globals();
    g.appDelegate = &s.appDelegate();
    g.sgs = &s.sgs();
    g.gameCircle = s.gameCircle();
    g.analytics = &s.analytics();
    g.chartboost = &s.chartboost();
    g.facebook = &s.facebook();
    // Asked through the global, so the texture cache hears whichever delegate is wired.
    sv::TextureManager::setSlowDeviceTest([] {
        const game::AppDelegatePort* delegate = game::globals().appDelegate;
        // Without a delegate the device counts as not slow.
        return delegate && delegate->isAndroidSlowDevice();
    });
    // Started after the wiring, so that whatever looks at the globals from here on finds the new
    // services.
    s.appDelegate().init();
    s.appDelegate().enableLoopFlags();
    return s;
}

Services* installedServices() { return installed().get(); }

void uninstallServices() {
    // With nothing installed this does nothing, so the first install and a repeated uninstall both
    // pass.
    if (!installed()) return;
    unwire();
    installed().reset();
}

}  // namespace services

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/Platform.h"
#include "services/ServiceSettings.h"

namespace game {
class CloudStrings;
}

namespace services {

class AmazonGameCircle;
class AndroidApplication;
class Analytics;
class AppDelegate;
class Chartboost;
class ChartboostExtension;
class Facebook;
class GameCenter;
class GameCenterBinding;
class KVNEXTAmazonGameCircle;
class KVNEXTAppIOS;
class KVNEXTFacebookIOS;
class SocialGamingService;

struct ServicesSetup {
    // The device's operating-system brand and manufacturer.
    std::string brand;
    std::string maker;
    ServiceSettings settings;
    // Where the simulated cloud store keeps its strings between runs; in memory when empty.
    std::string documentsFolder;
    // The Android build targets the Amazon store.
    bool amazonTarget = false;
};

// The platform services of one run, picked by brand and maker, with the simulated phone layers
// under them.
class Services {
  public:
    // The file of the simulated cloud store in the documents folder.
    static constexpr const char* CLOUD_FILE = "gamecircle-strings.lua";

    explicit Services(ServicesSetup setup);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Platform platform() const { return platform_; }
    // The store of the saved games on Android (the GameCircle adapter); none elsewhere.
    game::CloudStrings* cloudStrings();

    // The phone's own events, as the harness and tests send them. The back key's handled
    // result, none where the platform has no back key; whether anything listened.
    std::optional<bool> pressBackKey();
    bool goToBackground();
    bool comeToForeground();

    // What the simulated layers were asked since the last time, each line led by the layer's
    // name; then forgotten. Secrets are never in it.
    std::vector<std::string> takeCalls();

    AppDelegate& appDelegate() { return *appDelegate_; }
    SocialGamingService& sgs() { return *sgs_; }
    Facebook& facebook() { return *facebook_; }
    Chartboost& chartboost() { return *chartboost_; }
    Analytics& analytics() { return *analytics_; }
    AmazonGameCircle* gameCircle() { return gameCircle_.get(); }
    GameCenter* gameCenter() { return gameCenter_.get(); }

    // The simulated layers; the platform's own, or none.
    KVNEXTAppIOS* appIOS() { return appIOS_.get(); }
    AndroidApplication* androidApplication() { return android_.get(); }
    GameCenterBinding* gameCenterBinding() { return gameCenterBinding_.get(); }
    KVNEXTAmazonGameCircle* amazonGameCircle() { return amazonGameCircle_.get(); }
    KVNEXTFacebookIOS* facebookIOS() { return facebookIOS_.get(); }
    ChartboostExtension* chartboostExtension() { return chartboostExtension_.get(); }

  private:
    Platform platform_;
    ServiceSettings settings_;
    std::unique_ptr<KVNEXTAppIOS> appIOS_;
    std::unique_ptr<AndroidApplication> android_;
    std::unique_ptr<GameCenterBinding> gameCenterBinding_;
    std::unique_ptr<KVNEXTAmazonGameCircle> amazonGameCircle_;
    std::unique_ptr<KVNEXTFacebookIOS> facebookIOS_;
    std::unique_ptr<ChartboostExtension> chartboostExtension_;
    std::unique_ptr<AppDelegate> appDelegate_;
    std::unique_ptr<GameCenter> gameCenter_;
    std::unique_ptr<AmazonGameCircle> gameCircle_;
    std::unique_ptr<SocialGamingService> sgs_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Chartboost> chartboost_;
    std::unique_ptr<Facebook> facebook_;
};

// Makes the program's services for the brand and maker (replacing any made before) and wires
// them into game::globals(): `appDelegate`, `sgs`, `gameCircle` (Android), `analytics`,
// `chartboost` and `facebook`. Then the delegate registers its life-cycle listeners (and the
// Android back key) and, on phones, its loop switches. The saved data takes `cloudStrings()`.
Services& installServices(ServicesSetup setup);
// The installed services, or none.
Services* installedServices();
// Takes them out of game::globals() and destroys them.
void uninstallServices();

}  // namespace services

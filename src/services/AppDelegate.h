#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/GameGlobals.h"
#include "services/Platform.h"

namespace sv {
class SceneManager;
}

namespace services {

class AndroidApplication;
class KVNEXTAppIOS;
class ServiceSettings;

// The suffix of the Android package identifier and of the social network's URL scheme.
inline constexpr const char* APP_NAMESPACE = "bramsellinesdeluxe";

// The game's one contact with the phone's application shell: identity and store and web
// addresses, the life-cycle events, the Android back key, opening addresses and the frame
// loop's switches. On the desktop no event arrives and no address opens.
class AppDelegate final : public game::AppDelegatePort {
  public:
    // The shell of the platform, borrowed: `ios` on iOS, `android` on Android, none elsewhere.
    AppDelegate(Platform platform, const ServiceSettings& settings, bool amazonTarget, KVNEXTAppIOS* ios,
                AndroidApplication* android);

    // Registers the life-cycle handlers with the shell (and on Android the back key). Once.
    void init();
    // On phones the frame loop honours its loop flags and the shell's automatic rendering goes off.
    void enableLoopFlags();

    void appWillEnterForeground();
    void appDidEnterBackground();
    void appDidBecomeActive();
    void appWillResignActive();
    void appWillTerminate();
    void appOpenedFromUrl(const std::string& params);
    // The back key by the current scene; whether it was handled.
    bool androidBackButtonPressed();

    bool openUrl(const std::string& url) override;
    bool openRateAppPage() override;
    std::optional<std::string> getAppStoreUrl() const override;
    std::string getFBUrl() const override { return fanPageUrl_; }
    std::string getFBUrlText() const override { return fanPageUrl_; }
    std::string amberleafUrl() const override { return amberleafUrl_; }
    std::string fbUrl() const override { return fbUrl_; }
    std::string twitterUrl() const override { return twitterUrl_; }
    // No device counts as slow: every texture is filtered linearly.
    bool isAndroidSlowDevice() const override { return false; }

    // The maker's prefix, a dot and APP_NAMESPACE; empty without the prefix. The Android music
    // path is made from it.
    const std::string& androidPackage() const { return androidPackage_; }
    // The store pages opened by `openRateAppPage`; empty when a setting they need is missing.
    std::string rateAppUrl() const { return rateAppUrl_; }
    std::string rateAppUrlAndroid() const { return rateAppUrlAndroid_; }
    std::string rateAppUrlAmazon() const { return rateAppUrlAmazon_; }

    // The scene manager whose current scene the back key looks at; the program's by default.
    void setSceneManager(std::weak_ptr<sv::SceneManager> scenes) { scenes_ = std::move(scenes); }

  private:
    std::shared_ptr<sv::SceneManager> sceneManager() const;

    Platform platform_;
    bool amazonTarget_;
    KVNEXTAppIOS* ios_;
    AndroidApplication* android_;
    std::optional<std::weak_ptr<sv::SceneManager>> scenes_;
    std::string amberleafUrl_, fbUrl_, twitterUrl_, fanPageUrl_;
    std::string androidPackage_;
    std::string rateAppUrl_, rateAppUrlAndroid_, rateAppUrlAmazon_;
    std::string appStoreUrl_, googlePlayUrl_, amazonUrl_;
};

}  // namespace services

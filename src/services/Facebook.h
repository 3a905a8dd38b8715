#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/GameGlobals.h"
#include "services/Platform.h"

namespace services {

class KVNEXTFacebookIOS;
class ServiceSettings;

// The social-network adapter (`facebook`). Sign-in and posts go through the iOS extension and
// work on iOS only; the fan pages open through the application delegate wherever addresses open.
// Each kind of request keeps one pending callback, which the event that answers it calls once
// and clears.
class Facebook final : public game::SocialNetworkPort {
  public:
    // `extension` borrowed, used on iOS only; `delegate` borrowed: its name and store page are
    // read here, and it opens the fan pages.
    Facebook(Platform platform, const ServiceSettings& settings, game::AppDelegatePort& delegate,
             KVNEXTFacebookIOS* extension);

    void init() override { initWith({}); }
    // Keeps `callback` for the first login or logout event; false off iOS, without the
    // identifier or secret, or when the extension refuses.
    bool initWith(std::function<void(bool)> callback);
    void login(std::function<void()> callback) override;
    bool isLoggedIn() const override { return loggedIn_; }
    void publish(game::SocialPost post) override;
    bool openFanPage() override;
    bool openAmberleafFanPage() override;

    void onFBDidLogin();
    void onFBDidLogout();
    void onFBPublishDialogClosed(bool success);

    const std::string DEFAULT_TITLE;
    const std::optional<std::string> DEFAULT_POST_URL;
    const std::string DEFAULT_IMAGE_URL;
    const std::string FAN_PAGE_APP_URL, FAN_PAGE_WEB_URL, KVN_FAN_PAGE_APP_URL, KVN_FAN_PAGE_WEB_URL;

  private:
    bool openPage(const std::string& appUrl, const std::string& webUrl);

    game::AppDelegatePort& delegate_;
    KVNEXTFacebookIOS* extension_;
    std::string appId_, appSecret_;
    bool loggedIn_ = false;
    std::function<void(bool)> initCallback_;
    std::function<void()> loginCallback_;
    std::function<void()> publishSuccessCallback_, publishFailureCallback_;
};

}  // namespace services

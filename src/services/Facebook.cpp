/*
 * Handles sign-in, posts and fan pages. Requests store their callbacks and go to the iOS
 * extension, whose events come back to the onFB... methods, which run the waiting callback once.
 * Posts need loggedIn_, which the login event sets. Fan pages do not use the extension: they go
 * through the delegate and so also work on Android.
 */
#include "services/Facebook.h"

#include "engine/core/Log.h"
#include "game/GameData.h"
#include "services/AppDelegate.h"
#include "services/ServiceSettings.h"
#include "services/ios/KVNEXTFacebookIOS.h"

namespace services {

namespace {

std::string setting(const ServiceSettings& settings, std::string_view name) { return settings.get(name).value_or(""); }

// A missing id gives an empty address instead of a bare prefix, so opening it fails and openPage
// moves on to the web address.
std::string profileUrl(const ServiceSettings& settings, std::string_view name) {
    const auto id = settings.get(name);
    return id ? "fb://profile/" + *id : std::string();
}

// Runs a pending callback once: it is cleared before it runs, since it may make a new request.
template <typename Callback, typename... Args>
void callOnce(Callback& pending, Args... args) {
    Callback callback = std::move(pending);
    // A moved-from std::function is left in an unspecified state, so the slot has to be emptied
    // explicitly.
    pending = nullptr;
    if (callback) callback(args...);
}

}  // namespace

// The title and store address are read from the delegate once, here, so it must be fully set up
// before this object is made. It is kept by reference and must outlive it.
Facebook::Facebook(Platform platform, const ServiceSettings& settings, game::AppDelegatePort& delegate,
                   KVNEXTFacebookIOS* extension)
    : DEFAULT_TITLE(delegate.name),
      DEFAULT_POST_URL(delegate.getAppStoreUrl()),
      DEFAULT_IMAGE_URL(setting(settings, "facebookImageUrl")),
      FAN_PAGE_APP_URL(profileUrl(settings, "facebookFanPageId")),
      FAN_PAGE_WEB_URL(setting(settings, "facebookFanPageUrl")),
      KVN_FAN_PAGE_APP_URL(profileUrl(settings, "amberleafFanPageId")),
      KVN_FAN_PAGE_WEB_URL(setting(settings, "amberleafFanPageUrl")),
      delegate_(delegate),
      extension_(platform == Platform::IOS ? extension : nullptr),
      appId_(setting(settings, "facebookAppId")),
      appSecret_(setting(settings, "facebookAppSecret")) {
    // No address opens on the desktop; the game's fan page is the delegate's to name.
    if (isMobile(platform))
        requireSettings(settings, "facebook", {"facebookFanPageId", "amberleafFanPageId", "amberleafFanPageUrl"},
                        "its pages open on the web or not at all");
    if (extension_ && !requireSettings(settings, "facebook", {"facebookAppId", "facebookAppSecret", "facebookImageUrl"},
                                       "sign-in and posts stay off"))
        extension_ = nullptr;
}

bool Facebook::initWith(std::function<void(bool)> callback) {
    initCallback_ = std::move(callback);
    if (!extension_) return false;
    using E = KVNEXTFacebookIOS;
    // Registered before init, so an event raised during that call finds its handler.
    extension_->addEventListener(E::DID_LOGIN, [this](bool) { onFBDidLogin(); });
    extension_->addEventListener(E::DID_LOGOUT, [this](bool) { onFBDidLogout(); });
    extension_->addEventListener(E::PUBLISH_DIALOG_CLOSED, [this](bool success) { onFBPublishDialogClosed(success); });
    const bool ok = extension_->init(appId_, appSecret_, APP_NAMESPACE);
    // After a failed init the callback is dropped without running; the caller learns of the
    // failure from the return value.
    if (!ok) initCallback_ = nullptr;
    return ok;
}

void Facebook::login(std::function<void()> callback) {
    if (loggedIn_) {
        engine::platformLog(">>>> FB logged in already!");
        return;
    }
    loginCallback_ = std::move(callback);
    if (!extension_) return;
    initWith({});
    extension_->login();
}

void Facebook::publish(game::SocialPost post) {
    if (!loggedIn_) return;
    publishSuccessCallback_ = std::move(post.onSuccess);
    publishFailureCallback_ = std::move(post.onFailure);
    if (!extension_) return;
    // The address falls back twice: the post's own, then the store address, then an empty string,
    // since the store address may itself be absent.
    extension_->publish({post.title.value_or(DEFAULT_TITLE), post.message, post.url ? *post.url : DEFAULT_POST_URL.value_or(""),
                         post.imageUrl.value_or(DEFAULT_IMAGE_URL), post.userId});
}

bool Facebook::openPage(const std::string& appUrl, const std::string& webUrl) {
    // The app's address is tried first, and the web page only when that does not open.
    if (delegate_.openUrl(appUrl)) return true;
    return delegate_.openUrl(webUrl);
}

bool Facebook::openFanPage() { return openPage(FAN_PAGE_APP_URL, FAN_PAGE_WEB_URL); }
bool Facebook::openAmberleafFanPage() { return openPage(KVN_FAN_PAGE_APP_URL, KVN_FAN_PAGE_WEB_URL); }

void Facebook::onFBDidLogin() {
    // Set before the callbacks and the post below, because publish returns at once while it is
    // false.
    loggedIn_ = true;
    if (loginCallback_) {
        // A waiting login callback takes precedence, and the init callback is discarded so that a
        // later event does not run it.
        initCallback_ = nullptr;
        callOnce(loginCallback_);
    } else {
        callOnce(initCallback_, true);
    }
    game::GameData* data = game::globals().gameData;
    // Despite its name, the flag is true once the first login has happened. An unset flag counts
    // as false, so the post below goes out.
    if (!data || data->state().isFirstFBLogin.value_or(false)) return;
    data->state().isFirstFBLogin = true;
    // Saved before posting, so the greeting is not repeated at later logins, whatever becomes of
    // the post.
    data->saveState();
    game::SocialPost post;
    post.message = "Started playing " + DEFAULT_TITLE;
    publish(std::move(post));
}

void Facebook::onFBDidLogout() {
    // An init callback still waiting here learns that there is no session.
    callOnce(initCallback_, false);
    loggedIn_ = false;
}

// Runs the one callback that matches the outcome; the next publish replaces both.
void Facebook::onFBPublishDialogClosed(bool success) {
    if (success) {
        callOnce(publishSuccessCallback_);
    } else {
        callOnce(publishFailureCallback_);
    }
}

}  // namespace services

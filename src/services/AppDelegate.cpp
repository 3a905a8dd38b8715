/*
 * Ties the phone's shell to the game: the constructor turns settings into store and web addresses,
 * and init routes the shell's events to the handlers below. These act on the game's globals,
 * saving the game, pausing music or closing the current dialog. At most one of ios_ and android_
 * is set, and with neither the Escape key takes the part of the back key.
 */
#include "services/AppDelegate.h"

#include <SDL_keycode.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/DialogParams.h"
#include "game/rules/LinesEngine.h"
#include "kit/KvnAudio.h"
#include "services/ServiceSettings.h"
#include "services/android/AndroidApplication.h"
#include "services/ios/KVNEXTAppIOS.h"
#include "sv/display/Scene.h"
#include "sv/manager/InputManager.h"
#include "sv/manager/SceneManager.h"

namespace services {

namespace {

// A missing setting becomes an empty string, which openUrl and getAppStoreUrl later take as no
// address.
std::string setting(const ServiceSettings& settings, std::string_view name) { return settings.get(name).value_or(""); }

bool is(const std::shared_ptr<sv::Scene>& current, const std::weak_ptr<sv::Scene>& entry) {
    // Testing current first matters: an expired entry locks to null and would otherwise equal a
    // null scene.
    return current && current == entry.lock();
}

}  // namespace

AppDelegate::AppDelegate(Platform platform, const ServiceSettings& settings, bool amazonTarget, KVNEXTAppIOS* ios,
                         AndroidApplication* android)
    : platform_(platform),
      amazonTarget_(amazonTarget),
      ios_(platform == Platform::IOS ? ios : nullptr),
      android_(platform == Platform::Android ? android : nullptr),
      amberleafUrl_(setting(settings, "amberleafUrl")),
      fbUrl_(setting(settings, "fbUrl")),
      twitterUrl_(setting(settings, "twitterUrl")),
      fanPageUrl_(setting(settings, "facebookFanPageUrl")),
      appStoreUrl_(setting(settings, "appStoreUrl")),
      googlePlayUrl_(setting(settings, "googlePlayUrl")),
      amazonUrl_(setting(settings, "amazonUrl")) {
    // Built only when the setting exists. A bare prefix would not be empty, and would slip past
    // the empty test in openUrl.
    if (const auto id = settings.get("iosStoreId")) rateAppUrl_ = "itms-apps://itunes.apple.com/app/id" + *id;
    if (const auto prefix = settings.get("makerPackagePrefix")) {
        androidPackage_ = *prefix + "." + APP_NAMESPACE;
        rateAppUrlAndroid_ = "market://details?id=" + androidPackage_;
        rateAppUrlAmazon_ = "amzn://apps/android?p=" + androidPackage_;
    }
    // The credits show these on every platform.
    std::vector<std::string_view> needed = {"amberleafUrl", "fbUrl", "twitterUrl", "facebookFanPageUrl"};
    // The list grows with the platform: on Android with amazonTarget set it holds six names, the
    // four shared ones, makerPackagePrefix and amazonUrl.
    if (platform_ == Platform::IOS) needed.insert(needed.end(), {"iosStoreId", "appStoreUrl"});
    if (platform_ == Platform::Android)
        needed.insert(needed.end(), {"makerPackagePrefix", amazonTarget_ ? "amazonUrl" : "googlePlayUrl"});
    requireSettings(settings, "appDelegate", needed, "those pages stay closed");
}

AppDelegate::~AppDelegate() {
    // The listener holds a bare this and must not outlive the delegate. An input manager that has
    // already gone needs no removal.
    if (const auto input = escapeInput_.lock()) input->removeEventListener(sv::Event::KEY_DOWN, escapeListener_);
}

void AppDelegate::listenForEscape(const std::shared_ptr<sv::InputManager>& input) {
    // The old listener is removed before escapeListener_ is overwritten, since removal needs the
    // one that was registered. A second call therefore never leaves two listeners, and a null
    // input just detaches.
    if (const auto old = escapeInput_.lock()) old->removeEventListener(sv::Event::KEY_DOWN, escapeListener_);
    escapeInput_ = input;
    if (!input) return;
    escapeListener_ = [this](sv::Event& e) {
        const auto* key = dynamic_cast<const sv::InputEvent*>(&e);
        // The result is ignored here, so on the menu, where the back key reports false, Escape has
        // no effect.
        if (key && key->key == SDLK_ESCAPE) androidBackButtonPressed();
    };
    input->addEventListener(sv::Event::KEY_DOWN, escapeListener_);
}

void AppDelegate::init() {
    if (ios_) {
        using E = KVNEXTAppIOS;
        // These handlers, like the Android ones below, capture a bare this, so the delegate must
        // live as long as the shell may call them.
        ios_->setListener(E::APP_DID_BECOME_ACTIVATE, [this](const std::string&) { appDidBecomeActive(); });
        ios_->setListener(E::APP_WILL_RESIGN_ACTIVE, [this](const std::string&) { appWillResignActive(); });
        ios_->setListener(E::APP_WILL_ENTER_FOREGROUND, [this](const std::string&) { appWillEnterForeground(); });
        ios_->setListener(E::APP_DID_ENTER_BACKGROUND, [this](const std::string&) { appDidEnterBackground(); });
        ios_->setListener(E::APP_WILL_TERMINATE, [this](const std::string&) { appWillTerminate(); });
        ios_->setListener(E::APP_OPENED_FROM_URL, [this](const std::string& params) { appOpenedFromUrl(params); });
    } else if (android_) {
        android_->setForegroundListener([this] { appWillEnterForeground(); });
        android_->setBackgroundListener([this] { appDidEnterBackground(); });
        android_->setBackButtonListener([this] { return androidBackButtonPressed(); });
    } else {
        listenForEscape(sv::InputManager::instance());
    }
}

void AppDelegate::enableLoopFlags() {
    // The cast gives both branches the common type PhoneShell*; without a shell the result is null
    // and the switches stay untouched.
    PhoneShell* shell = ios_ ? static_cast<PhoneShell*>(ios_) : android_;
    if (!shell) return;
    shell->setHonourLoopFlags(true);
    shell->setAutoRender(false);
}

void AppDelegate::appWillEnterForeground() {
    engine::platformLog("appWillEnterForeground");
    if (platform_ == Platform::IOS) game::portOr(game::globals().chartboost).init();
    if (platform_ == Platform::Android) kit::KvnAudio::resumeAllMusicsForAndroid();
}

void AppDelegate::appDidEnterBackground() {
    engine::platformLog("appDidEnterBackground");
    if (platform_ == Platform::Android) kit::KvnAudio::pauseAllMusicsForAndroid();
    game::GameGlobals& g = game::globals();
    // Saves as long as the game scene exists, even with a dialog over it. A phone may end an app
    // in the background without further notice, so the save cannot wait for a later event.
    if (!g.gameScenes.game.expired()) game::portOr(g.gameHandler).saveGame();
}

void AppDelegate::appDidBecomeActive() { engine::platformLog("appDidBecomeActive"); }
void AppDelegate::appWillResignActive() { engine::platformLog("appWillResignActive"); }
void AppDelegate::appWillTerminate() { engine::platformLog("appWillTerminate"); }
void AppDelegate::appOpenedFromUrl(const std::string&) { engine::platformLog("appOpenedFromUrl"); }

std::shared_ptr<sv::SceneManager> AppDelegate::sceneManager() const {
    // Once setSceneManager has been called, an expired manager gives null and does not fall back
    // to the program's own.
    if (scenes_) return scenes_->lock();
    return sv::SceneManager::instance();
}

// Returns true to swallow the key, even when nothing is done with it, and false only on the menu.
// The current scene decides, so a dialog over the game gets the key before the game does.
bool AppDelegate::androidBackButtonPressed() {
    const auto scenes = sceneManager();
    const std::shared_ptr<sv::Scene> current = scenes ? scenes->getCurrentScene() : nullptr;
    if (!current) return true;
    game::GameGlobals& g = game::globals();
    if (is(current, g.gameScenes.dialog)) {
        auto* dialog = dynamic_cast<game::DialogClosePort*>(current->getSceneHandler().get());
        // A dialog without a close button stays open, and the key is still swallowed.
        if (dialog && dialog->hasCloseButton()) {
            game::DialogParams params;
            // Names the pause dialog to the close handler when the engine is paused; otherwise the
            // parameters keep their defaults.
            if (game::portOr(g.gameHandler).isEnginePaused()) params.dialogId = "pauseGame";
            // The handler may go with its scene while it closes.
            const auto keep = current->getSceneHandler();
            dialog->onCloseClick(params);
        }
        return true;
    }
    if (is(current, g.gameScenes.help)) {
        // The help's close button closes it at once, without a transition.
        if (auto* help = dynamic_cast<game::DialogClosePort*>(current->getSceneHandler().get())) {
            const auto keep = current->getSceneHandler();
            help->onCloseClick(game::DialogParams{});
        } else {
            scenes->closeScene();
        }
        return true;
    }
    if (is(current, g.gameScenes.menu)) return false;
    if (is(current, g.gameScenes.game)) {
        // While the engine is missing or not ready, the key is swallowed without pausing.
        if (g.linesEngine && g.linesEngine->isStateReady()) game::portOr(g.gameHandler).pauseGame();
        return true;
    }
    // Scenes with no branch above end here: on the reward screen, for instance, the key closes
    // nothing.
    return true;
}

bool AppDelegate::openUrl(const std::string& url) {
    PhoneShell* shell = ios_ ? static_cast<PhoneShell*>(ios_) : android_;
    // An empty address never reaches the shell; otherwise the shell's own answer is returned.
    if (!shell || url.empty()) return false;
    return shell->openUrl(url);
}

bool AppDelegate::openRateAppPage() {
    if (platform_ == Platform::IOS) return openUrl(rateAppUrl_);
    // The build's target store decides, not what is installed on the device.
    if (platform_ == Platform::Android) return openUrl(amazonTarget_ ? rateAppUrlAmazon_ : rateAppUrlAndroid_);
    return false;
}

std::optional<std::string> AppDelegate::getAppStoreUrl() const {
    std::string url;
    if (platform_ == Platform::IOS) url = appStoreUrl_;
    // There is no fallback between the stores: with amazonTarget set and no amazonUrl the result
    // is nullopt, even if googlePlayUrl is known.
    if (platform_ == Platform::Android) url = amazonTarget_ ? amazonUrl_ : googlePlayUrl_;
    if (url.empty()) return std::nullopt;
    return url;
}

}  // namespace services

/*
 * Checks how the application delegate connects the game to each platform: listeners and loop
 * switches, store pages and links, saving and music on life cycle changes, and the slow device
 * question of the texture cache. A test installs the services for a brand, acts through the global
 * delegate or a simulated shell, and compares the calls the shell recorded. Installing already
 * records calls and log entries, so tests that look at later ones clear them first.
 */
#include <memory>

#include "kit/KvnAudio.h"
#include "services/AppDelegate.h"
#include "services/android/AndroidApplication.h"
#include "services/android/KVNEXTAudioAndroid.h"
#include "services/ios/KVNEXTAppIOS.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Scene.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/TextureManager.h"
#include "ServicesFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Counts saves, so a test can tell one save on leaving from a second one on returning.
class SavingHandler final : public game::GameHandlerPort {
  public:
    void saveGame() override { ++saves; }
    int saves = 0;
};

// Null on the desktop, which has neither shell; callers test for that before using the result.
services::PhoneShell* shellOf(services::Services& s) {
    if (s.appIOS()) return s.appIOS();
    return s.androidApplication();
}

// The recorded lists are compared whole, so an added, dropped or reordered registration fails the
// test. The desktop has no shell, and its life cycle calls report false because there is nothing
// to deliver them to.
TEST_F(ServicesTest, TheDelegateRegistersItsListenersAndTheLoopSwitchesOnPhonesOnly) {
    auto& ios = install("iOS");
    EXPECT_EQ(ios.appIOS()->calls(), (Strings{"setListener(0)", "setListener(1)", "setListener(2)", "setListener(3)",
                                               "setListener(4)", "setListener(5)", "setHonourLoopFlags(true)",
                                               "setAutoRender(false)"}));
    // iOS has no back key.
    EXPECT_EQ(ios.pressBackKey(), std::nullopt);
    auto& android = install("Android");
    EXPECT_EQ(android.androidApplication()->calls(),
              (Strings{"setForegroundListener", "setBackgroundListener", "setBackButtonListener", "setHonourLoopFlags(true)",
                       "setAutoRender(false)"}));
    auto& desktop = install("Desktop");
    EXPECT_EQ(shellOf(desktop), nullptr);
    EXPECT_FALSE(desktop.goToBackground());
    EXPECT_FALSE(desktop.comeToForeground());
    EXPECT_EQ(desktop.pressBackKey(), std::nullopt);
}

// The Amazon target decides which addresses are used, while the device's maker decides whether the
// rating page can open. The two Amazon target rows share their addresses and differ in the result.
TEST_F(ServicesTest, StorePagesAndLinksByPlatform) {
    struct Case {
        const char* brand;
        const char* maker;
        bool amazonTarget;
        const char* rateUrl;  // what the rating page asks to open; none on the desktop
        bool rated;
        std::optional<std::string> storeUrl;
    };
    const Case cases[] = {
        {"iOS", "", false, "itms-apps://itunes.apple.com/app/id123456789", true, "http://store.example/ios/lines"},
        {"Android", "", false, "market://details?id=com.example.maker.bramsellinesdeluxe", true,
         "http://store.example/play/lines"},
        {"Android", "Amazon", true, "amzn://apps/android?p=com.example.maker.bramsellinesdeluxe", true,
         "http://store.example/amazon/maker"},
        // A device without the Amazon store's application cannot open its page.
        {"Android", "", true, "amzn://apps/android?p=com.example.maker.bramsellinesdeluxe", false,
         "http://store.example/amazon/maker"},
        {"Desktop", "", false, nullptr, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.maker + (c.amazonTarget ? " for Amazon" : ""));
        auto& s = install(c.brand, c.maker, fullSettings(), c.amazonTarget);
        game::AppDelegatePort& delegate = *game::globals().appDelegate;
        // Drops the registrations made by install(), leaving just the two openUrl calls to
        // compare.
        if (auto* shell = shellOf(s)) shell->clearCalls();
        EXPECT_EQ(delegate.openRateAppPage(), c.rated);
        EXPECT_EQ(delegate.getAppStoreUrl(), c.storeUrl);
        // A null rateUrl marks the desktop row, where opening any link is expected to fail.
        EXPECT_EQ(delegate.openUrl("http://maker.example"), c.rateUrl != nullptr);
        if (auto* shell = shellOf(s)) {
            // The request is recorded even in the row where the device refuses it, so the call and
            // its result are checked separately. The guard also keeps a null rateUrl from being
            // turned into a string.
            EXPECT_EQ(shell->calls(), (Strings{"openUrl(" + std::string(c.rateUrl) + ")", "openUrl(http://maker.example)"}));
        }
        EXPECT_EQ(delegate.twitterUrl(), "http://micro.example/maker");
        EXPECT_EQ(delegate.getFBUrl(), "http://social.example/lines");
        EXPECT_EQ(delegate.getFBUrlText(), "http://social.example/lines");
        EXPECT_EQ(delegate.name, "Bramsel Lines");
        EXPECT_EQ(s.appDelegate().androidPackage(), "com.example.maker.bramsellinesdeluxe");
    }
}

// Both settings have to be named in a single log line, in this order, rather than in one line
// each.
TEST_F(ServicesTest, MissingAddressesAreNamedInOneLineAndOpenNothing) {
    auto settings = fullSettings();
    settings.set("twitterUrl", "");
    settings.set("iosStoreId", "");
    auto& s = install("iOS", "", settings);
    const auto lines = logLinesWith("appDelegate");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("twitterUrl, iosStoreId"), std::string::npos) << lines[0];
    // Without this the registrations from install() would still be listed and the emptiness check
    // below would fail.
    s.appIOS()->clearCalls();
    EXPECT_FALSE(game::globals().appDelegate->openUrl(game::globals().appDelegate->twitterUrl()));
    EXPECT_FALSE(game::globals().appDelegate->openRateAppPage());
    EXPECT_TRUE(s.appIOS()->calls().empty());
}

// Going to the background saves a running game only; Android pauses its music players and
// resumes them on coming back, iOS does neither.
TEST_F(ServicesTest, TheLifeCycleSavesARunningGameAndPausesTheAndroidMusic) {
    // Four passes: each phone once with a game scene registered and once without. The save depends
    // on that scene, the music calls on the brand.
    for (const char* brand : {"iOS", "Android"}) {
        for (const bool onGameScreen : {true, false}) {
            SCOPED_TRACE(std::string(brand) + (onGameScreen ? " on the game screen" : " on the menu"));
            auto& s = install(brand);
            services::KVNEXTAudioAndroid androidAudio;
            kit::KvnAudio::reset();
            kit::KvnAudio::setAndroidAudio(&androidAudio);
            // The music player is put in place before init and the music switched on after it, so
            // there is something to pause. The calls this makes are cleared before the life cycle
            // starts.
            kit::KvnAudio::init(nullptr);
            kit::KvnAudio::enableMusic(true);
            androidAudio.clearCalls();
            SavingHandler handler;
            game::globals().gameHandler = &handler;
            // Held in a local so that the scene stays alive during the calls below, whatever kind
            // of reference the globals keep.
            const auto gameScene = sv::Scene::create();
            if (onGameScreen) game::globals().gameScenes.game = gameScene;
            log.clear();

            EXPECT_TRUE(s.goToBackground());
            EXPECT_EQ(handler.saves, onGameScreen ? 1 : 0);
            EXPECT_TRUE(s.comeToForeground());
            // The count is the same as before, so coming back does not save again.
            EXPECT_EQ(handler.saves, onGameScreen ? 1 : 0);
            if (std::string(brand) == "Android") {
                EXPECT_EQ(androidAudio.calls(), (Strings{"pauseAllMusics()", "resumeAllMusics()"}));
                EXPECT_EQ(log, (Strings{"appDidEnterBackground", "appWillEnterForeground"}));
            } else {
                EXPECT_TRUE(androidAudio.calls().empty());
                // iOS reports two events in each direction, where Android reports one.
                EXPECT_EQ(log, (Strings{"appWillResignActive", "appDidEnterBackground", "appWillEnterForeground",
                                        "appDidBecomeActive"}));
            }
            // androidAudio ends with this pass, so the audio is reset before the object it was
            // given goes away.
            kit::KvnAudio::reset();
        }
    }
}

// Counts how often the cache asks the delegate: once for a texture it has to create, not for one
// it still has, and not at all without services.
TEST_F(ServicesTest, TheTextureCacheAsksTheDelegateWhetherTheDeviceIsSlow) {
    // The platform's default filter is linear too, so what shows is that the question is asked.
    struct CountingDelegate final : game::AppDelegatePort {
        bool isAndroidSlowDevice() const override {
            ++asked;
            return true;
        }
        // Mutable because the question is a const method and still has to count.
        mutable int asked = 0;
    } counting;
    const auto savedRoot = sv::ResourceManager::getRoot();
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    install("Android");
    // The texture is not kept, so it is gone after this statement and the request under the
    // counting delegate has to create it anew.
    EXPECT_EQ(sv::TextureManager::request("skins/panel.png")->filter(), engine::Texture::Filter::Linear);
    game::globals().appDelegate = &counting;
    auto texture = sv::TextureManager::request("skins/panel.png");
    EXPECT_EQ(counting.asked, 1) << "a new texture asks";
    sv::TextureManager::request("skins/panel.png");
    EXPECT_EQ(counting.asked, 1) << "a cached one does not";
    // Releases the last reference; otherwise the request below would be answered from the cache
    // and prove nothing about missing services.
    texture.reset();
    services::uninstallServices();
    sv::TextureManager::request("skins/panel.png");
    EXPECT_EQ(counting.asked, 1) << "without services nobody is asked";
    sv::ResourceManager::setRoot(savedRoot);
}

// The address that comes with the second event does not appear in the log, only the event's name.
TEST_F(ServicesTest, TheOtherIOSEventsOnlySayTheirNames) {
    auto& s = install("iOS");
    log.clear();
    s.appIOS()->send(services::KVNEXTAppIOS::APP_WILL_TERMINATE);
    s.appIOS()->send(services::KVNEXTAppIOS::APP_OPENED_FROM_URL, "bramsellinesdeluxe://x");
    EXPECT_EQ(log, (Strings{"appWillTerminate", "appOpenedFromUrl"}));
}

}  // namespace

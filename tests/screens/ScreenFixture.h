/*
 * Gives screen tests a known device, real resources and recording ports in place of the game and
 * its services. The game handler and the services append text lines to one shared list, so a test
 * can check the order of calls across ports; opened dialogs are kept as copies in a list of their
 * own. SetUp clears the globals before filling them, and TearDown closes the scenes while the
 * ports are still there, then undoes each global setting so that nothing leaks into the next test.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/platform/Device.h"
#include "game/DialogParams.h"
#include "game/GameGlobals.h"
#include "kit/KVN.h"
#include "kit/KVNTimer.h"
#include "kit/SceneNames.h"
#include "sv/display/Sprite.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/ButtonSound.h"
#include "sv/manager/ResourceManager.h"

// A program's screens on the fixture's scene manager: a device profile, the resource tree,
// recording ports behind game::globals() and a dialog scene that keeps what it was opened with.
class ScreenFixture : public SceneFixture {
  protected:
    // Everything the game control was asked, in order.
    class RecordingGameHandler final : public game::GameHandlerPort {
      public:
        // Keeps a reference, not a copy, so its lines mix with those of the services in the order
        // they happen.
        explicit RecordingGameHandler(std::vector<std::string>& calls) : calls_(calls) {}
        bool canContinue(int mode) override {
            calls_.push_back("canContinue(" + std::to_string(mode) + ")");
            // A mode can be continued as soon as it has a key in the map; the value stored under
            // it is not read.
            return continuable.count(mode) > 0;
        }
        void openGameScene(int mode, bool newGame) override {
            calls_.push_back("openGameScene(" + std::to_string(mode) + (newGame ? ", true)" : ", false)"));
        }
        void openMenuScene(bool isPlaying) override {
            calls_.push_back(isPlaying ? "openMenuScene(true)" : "openMenuScene(false)");
        }
        // Hands back the offers that the test has put into rewards, which is empty by default.
        std::vector<game::RewardOffer> checkRewards() override {
            calls_.push_back("checkRewards");
            return rewards;
        }
        void showRewardScene(const std::vector<game::RewardOffer>& offers) override {
            // Only the number of offers is recorded, so two offers give "showRewardScene(2)".
            calls_.push_back("showRewardScene(" + std::to_string(offers.size()) + ")");
        }
        void saveGame() override { calls_.push_back("saveGame"); }

        std::map<int, bool> continuable;
        std::vector<game::RewardOffer> rewards;

      private:
        std::vector<std::string>& calls_;
    };

    // One object stands behind four ports, so SetUp puts the same address into four global
    // entries.
    class RecordingServices final : public game::SocialGamingPort,
                                    public game::AnalyticsPort,
                                    public game::AdNetworkPort,
                                    public game::GameCirclePort {
      public:
        explicit RecordingServices(std::vector<std::string>& calls) : calls_(calls) {}
        void showLeaderboards() override { calls_.push_back("showLeaderboards"); }
        // Records the event name alone; the number and the parameters are dropped and cannot be
        // checked through calls.
        void logEvent(const std::string& name, int, const std::map<std::string, std::string>&) override {
            calls_.push_back("logEvent(" + name + ")");
        }
        void showMoreApps() override { calls_.push_back("showMoreApps"); }
        void showLogin() override { calls_.push_back("showLogin"); }

      private:
        std::vector<std::string>& calls_;
    };

    // Takes the place of the dialog scene's handler and draws nothing; it only notes what the
    // scene was opened with.
    class DialogHandler final : public sv::SceneHandler {
      public:
        explicit DialogHandler(ScreenFixture& f) : fixture_(f) {}
        void onCreate(sv::SceneParams& p) override {
            auto* params = dynamic_cast<game::DialogParams*>(&p);
            // Parameters of another type fail the test here, and the assertion returns before the
            // null pointer is used.
            ASSERT_NE(params, nullptr);
            // Stores a copy, so tests can read the parameters after the scene has closed.
            fixture_.dialogs.push_back(*params);
        }

      private:
        ScreenFixture& fixture_;
    };

    void SetUp() override {
        SceneFixture::SetUp();
        // Sets the starting profile; a test that needs another one calls useDevice again before it
        // opens a scene.
        useDevice(1024, 768);
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::setGameAudio(buttonSound);
        // The factory keeps a pointer to this fixture and makes a new handler for each dialog
        // scene.
        sv::SceneFactory::registerHandler(std::string(kit::DIALOG_SCENE),
                                          [this] { return std::make_shared<DialogHandler>(*this); });
        // Has to come before the assignments below, which it would otherwise wipe out.
        game::resetGlobals();
        auto& g = game::globals();
        g.gameHandler = &handler;
        g.sgs = &services;
        g.analytics = &services;
        g.chartboost = &services;
        g.gameCircle = &services;
    }

    void TearDown() override {
        // Scenes close one by one with a frame in between, and the loop also ends once a
        // transition is running.
        while (manager->getScenesCount() > 0 && !manager->isTransitioning()) {
            manager->closeScene();
            stepFrames(1);
        }
        SceneFixture::TearDown();
        game::resetGlobals();
        sv::setGameAudio(nullptr);
        // Drops the injected device, then initialises again so that the profile values no longer
        // describe it.
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }

    // The facts must be injected before init, which works out the profile from them. Callers that
    // care only about the size get a desktop without a maker.
    static void useDevice(int w, int h, const std::string& brand = "Desktop", const std::string& maker = "") {
        engine::injectDeviceFacts(engine::DeviceFacts{w, h, brand, maker});
        kit::KVN::init();
    }

    // A touch that goes down and up on the object's place, as the button layer hands it on.
    static void click(sv::DisplayObject& target) {
        // The place is read once, so both events carry the same point even if the first one moves
        // the object.
        const auto loc = target.getLoc();
        for (const char* type : {"touchDown", "touchUp"}) {
            sv::TouchPoint p;
            p.idx = 1;
            p.x = loc.x;
            p.y = loc.y;
            target.dispatchEvent(std::make_shared<sv::TouchEvent>(type, p));
        }
    }

    // Declared ahead of handler and services, which refer to it, so it is built before them and
    // destroyed after them.
    std::vector<std::string> calls;
    RecordingGameHandler handler{calls};
    RecordingServices services{calls};
    std::vector<game::DialogParams> dialogs;
    class CountingSound final : public sv::ButtonSound {
      public:
        void playButtonSound() override { ++played; }
        int played = 0;
    };
    // Shared with the audio hook for the length of a test; played counts the button sounds.
    std::shared_ptr<CountingSound> buttonSound = std::make_shared<CountingSound>();
};

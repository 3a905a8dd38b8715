/*
 * Prepares a dialog test: a scene to open the dialog over, a chosen screen profile, settings in a
 * temporary folder, and recorders for what the dialog asks of the game and how often settings are
 * put in place. A test calls open, which waits for the transition and returns the dialog's
 * handler, then taps at world points and looks at the recorded calls. Device facts, resource root
 * and game globals are shared by the whole process, so the order of set-up and tear-down matters.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/AtomicFile.h"
#include "engine/platform/Device.h"
#include "game/DialogParams.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/KVN.h"
#include "kit/KvnAudio.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "screens/dialog/DialogConstants.h"
#include "screens/dialog/DialogScene.h"
#include "support/TemporaryFolder.h"
#include "sv/core/Application.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"
#include "sv/SceneFixture.h"

// The real file system, counting the settings files it puts in place.
class CountingFileSystem final : public engine::FileSystem {
  public:
    int openForWrite(const std::string& p, int& fd) override { return real().openForWrite(p, fd); }
    int openForRead(const std::string& p, int& fd) override { return real().openForRead(p, fd); }
    int openFolder(const std::string& p, int& fd) override { return real().openFolder(p, fd); }
    int write(int fd, const char* d, std::size_t n, std::size_t& w) override { return real().write(fd, d, n, w); }
    int read(int fd, char* d, std::size_t n, std::size_t& g) override { return real().read(fd, d, n, g); }
    int sync(int fd) override { return real().sync(fd); }
    int close(int fd) override { return real().close(fd); }
    int rename(const std::string& from, const std::string& to) override {
        // Counts a rename whose target ends in the settings file's name, whether or not the rename
        // then succeeds. The length check comes first because with a shorter path the start
        // position would wrap round and compare would throw.
        const std::string config = game::GameData::CONFIG_FILE;
        if (to.size() >= config.size() && to.compare(to.size() - config.size(), config.size(), config) == 0)
            ++configWrites;
        return real().rename(from, to);
    }
    int remove(const std::string& p) override { return real().remove(p); }

    int configWrites = 0;

  private:
    static engine::FileSystem& real() { return engine::posixFileSystem(); }
};

// Writes every call, and whether the dialog scene was open at the time ("+dialog").
class RecordingGameHandler final : public game::GameHandlerPort {
  public:
    explicit RecordingGameHandler(std::function<bool()> dialogOpen) : dialogOpen_(std::move(dialogOpen)) {}
    void retryGame() override { note("retryGame"); }
    // to_string writes six decimals and three characters are kept: 0.5 becomes 0.500000 and is
    // noted as 0.5. One decimal is shown only for delays from 0 to below 10.
    void retryGameAfter(double seconds) override { note("retryGameAfter(" + std::to_string(seconds).substr(0, 3) + ")"); }
    void endGame(bool save) override { note(save ? "endGame(true)" : "endGame(false)"); }
    void resumeGame() override { note("resumeGame"); }
    void openMenuScene(bool isPlaying) override { note(isPlaying ? "openMenuScene(true)" : "openMenuScene(false)"); }
    std::vector<std::string> calls;

  private:
    // Asks at the moment of the call, so the suffix tells whether the handler ran before or after
    // the dialog closed.
    void note(const std::string& call) { calls.push_back(call + (dialogOpen_() ? "+dialog" : "")); }
    std::function<bool()> dialogOpen_;
};

// The dialog scene opened over a scene "A" of the fixture's manager, on a chosen screen
// profile, with the dialog atlas and fonts of the build, a settings file in a folder of its own
// and a recording game handler.
class DialogFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        savedRoot = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        useDevice(1024, 768);
        data = std::make_unique<game::GameData>(folder.path().string(), "Desktop", files);
        // The reset comes before the pointers are set, or it would wipe them again.
        game::resetGlobals();
        game::globals().gameData = data.get();
        game::globals().gameHandler = &handler;
        kit::KvnAudio::reset();
        screens::registerDialogScene();
        manager->openScene("A");
        framesUntilIdle();
    }
    void TearDown() override {
        // Whatever a test left open goes before the globals it reaches.
        while (manager->getScenesCount() > 0 && !manager->isTransitioning()) manager->closeScene();
        stepFrames(2);
        // Has to happen before the fixture's members are destroyed, as the globals point at data
        // and handler.
        game::resetGlobals();
        kit::KvnAudio::reset();
        sv::ResourceManager::setRoot(savedRoot);
        SceneFixture::TearDown();
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
        screens::loadDialogConstants();
    }

    void useDevice(int width, int height) {
        // The order matters: KVN::init derives the profile from the facts, and the dialog
        // constants and the application's sizes are then taken from that profile.
        engine::injectDeviceFacts(engine::DeviceFacts{width, height, "iOS", ""});
        kit::KVN::init();
        screens::loadDialogConstants();
        auto& app = *sv::Application::instance();
        app.screenWidth = kit::KVN::getScreenWidth();
        app.screenHeight = kit::KVN::getScreenHeight();
        app.viewWidth = kit::KVN::getViewWidth();
        app.viewHeight = kit::KVN::getViewHeight();
    }

    // Opens the dialog scene as the game's callers do, "popIn", and waits for the transition.
    std::shared_ptr<screens::DialogScene> open(const std::shared_ptr<game::DialogParams>& params) {
        // Replaces any animation the caller chose. The result of open is null if no dialog scene
        // is found or its handler is of another type.
        params->animation = std::string("popIn");
        auto scene = manager->openScene(kit::DIALOG_SCENE, params);
        game::globals().gameScenes.dialog = scene;
        framesUntilIdle();
        return dialog();
    }
    std::shared_ptr<screens::DialogScene> open(const std::string& id) {
        auto params = std::make_shared<game::DialogParams>();
        params->dialogId = id;
        return open(params);
    }
    std::shared_ptr<screens::DialogScene> dialog() const {
        const auto scene = manager->findSceneByName(kit::DIALOG_SCENE);
        return scene ? std::dynamic_pointer_cast<screens::DialogScene>(scene->getSceneHandler()) : nullptr;
    }
    bool dialogOpen() const { return manager->findSceneByName(kit::DIALOG_SCENE) != nullptr; }

    // A finger at a world point of the dialog layer: the window point that the layer maps there.
    void touchAt(std::string_view type, double worldX, double worldY) {
        // Two window points give the mapping, which is then inverted; this holds while the layer
        // is not rotated. If window 0 maps to -1024 and window 1 to -1022, a pixel is 2 units and
        // world 0 lies at window 512. The dialog must be open.
        const auto layer = dialog()->dialogLayer();
        const auto origin = layer->windowToWorld(0, 0);
        const auto unit = layer->windowToWorld(1, 1);
        const double sx = unit->x - origin->x, sy = unit->y - origin->y;
        touch(type, 1, (worldX - origin->x) / sx, (worldY - origin->y) / sy);
    }
    void tapAt(double worldX, double worldY) {
        touchAt(sv::Event::TOUCH_DOWN, worldX, worldY);
        touchAt(sv::Event::TOUCH_UP, worldX, worldY);
    }
    void tap(const std::shared_ptr<sv::DisplayObject>& object) {
        ASSERT_TRUE(object);
        // The object's own location is used as a world point, which fits objects that no parent
        // shifts.
        const auto at = object->getLoc();
        tapAt(at.x, at.y);
    }

    // Members are destroyed in reverse order, so data goes before the file system and the folder
    // it was given.
    engine::testing::TemporaryFolder folder;
    CountingFileSystem files;
    std::unique_ptr<game::GameData> data;
    RecordingGameHandler handler{[this] { return dialogOpen(); }};
    std::filesystem::path savedRoot;
};

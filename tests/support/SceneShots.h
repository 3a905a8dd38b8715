#pragma once

// What the shot tools share: the offscreen application at a screen profile, and saving a frame.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/rules/LinesEngine.h"
#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "screens/game/GameBoard.h"
#include "screens/game/GameScene.h"
#include "sv/core/Application.h"
#include "sv/display/SceneHandler.h"
#include "sv/display/SceneParams.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/SceneManager.h"

namespace shots {

// The profile of a width x height screen on an offscreen window with silent audio and the resource
// tree at `resources`; false when the window does not open (the reason printed).
inline bool startApplicationAt(int width, int height, const char* title, const char* resources) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    engine::injectDeviceFacts(engine::DeviceFacts{width, height, "Desktop", ""});
    kit::KVN::init();
    sv::ResourceManager::setRoot(resources);
    sv::ApplicationConfig config;
    config.title = title;
    config.screenWidth = kit::KVN::getViewWidth();
    config.screenHeight = kit::KVN::getViewHeight();
    config.viewWidth = kit::KVN::getViewHeight();
    if (const std::string error = sv::Application::instance()->start(config); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

// From the arguments "WxH OUT-PREFIX": the profile of that screen on an offscreen window with
// silent audio and the resource tree at `resources`. The prefix, or none (the reason printed).
inline std::optional<std::string> startApplication(int argc, char** argv, const char* tool, const char* resources) {
    int width = 0, height = 0;
    if (argc != 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s WxH OUT-PREFIX\n", tool);
        return std::nullopt;
    }
    if (!startApplicationAt(width, height, tool, resources)) return std::nullopt;
    return std::string(argv[2]);
}

// Opens an arcade game screen on the rules engine with seed 7 and the HUD, and lets it settle.
inline void openGameScene(game::LE& rules) {
    game::globals().gameBoard = &screens::gameBoard();
    game::globals().linesEngine = &rules;
    game::globals().gameHandler = &game::gameHandler();
    game::globals().rulesSeed = 7;
    screens::registerGameScene();
    // The first game opens the help screen after a second; an empty one stands in for it here.
    sv::SceneFactory::registerHandler(std::string(kit::HELP_SCENE), [] { return std::make_shared<sv::SceneHandler>(); });
    auto params = std::make_shared<sv::SceneParams>();
    params->values.set("mode", game::GAME_MODE_ARCADE);
    sv::SceneManager::instance()->openScene(kit::GAME_SCENE, params);
    sv::Application::instance()->run(120);
}

inline bool shot(const std::string& file) {
    engine::Window* window = sv::Application::instance()->window();
    window->render();
    if (const std::string error = window->saveScreenshot(file); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("shot %s\n", file.c_str());
    return true;
}

}  // namespace shots

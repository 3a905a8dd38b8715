// game-scene-shots: opens the game scene on a real (offscreen) window at one screen profile and
// saves what it shows as PNGs, for looking at the layout by eye.
//
//   screens_game_shots WxH OUT-PREFIX
//
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/LinesEngine.h"
#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "screens/game/GameBoard.h"
#include "screens/game/GameScene.h"
#include "sv/core/Application.h"
#include "sv/display/Layer.h"
#include "sv/display/SceneHandler.h"
#include "sv/display/SceneParams.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/SceneManager.h"

namespace {

bool shot(const std::string& file) {
  engine::Window* window = sv::Application::instance()->window();
  window->render();
  if (const std::string error = window->saveScreenshot(file); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::printf("shot %s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screens_game_shots WxH OUT-PREFIX\n");
    return 2;
  }
  int width = 0, height = 0;
  if (std::sscanf(argv[1], "%dx%d", &width, &height) != 2) return 2;
  const std::string out = argv[2];
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);

  engine::injectDeviceFacts(engine::DeviceFacts{width, height, "Desktop", ""});
  kit::KVN::init();
  sv::ResourceManager::setRoot(LINES_RES_DIR);
  sv::ApplicationConfig config;
  config.title = "game scene shots";
  config.screenWidth = kit::KVN::getViewWidth();
  config.screenHeight = kit::KVN::getViewHeight();
  config.viewWidth = kit::KVN::getViewHeight();
  const auto& application = sv::Application::instance();
  if (const std::string error = application->start(config); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  game::LE rules;
  auto& hud = screens::gameBoard();
  game::globals().gameBoard = &hud;
  game::globals().linesEngine = &rules;
  game::globals().gameHandler = &game::gameHandler();
  game::globals().rulesSeed = 7;
  screens::registerGameScene();
  // The first game opens the help screen after a second; an empty one stands in for it here.
  sv::SceneFactory::registerHandler(std::string(kit::HELP_SCENE), [] { return std::make_shared<sv::SceneHandler>(); });

  auto params = std::make_shared<sv::SceneParams>();
  params->values.set("mode", game::GAME_MODE_ARCADE);
  sv::SceneManager::instance()->openScene(kit::GAME_SCENE, params);
  application->run(120);
  bool ok = shot(out + "-start.png");

  hud.updateScore(1250);
  hud.updateLevel(3);
  hud.updateScoreProgress(180, 300);
  hud.createComboEffect(3, 0, 0);
  const auto& p = rules.boardPosition()[4][4];
  hud.showSelectPiece(p.x, p.y);
  application->run(90);
  ok = shot(out + "-play.png") && ok;

  hud.levelUp();
  application->run(50);
  ok = shot(out + "-levelup.png") && ok;
  application->run(80);
  ok = shot(out + "-levelup-end.png") && ok;

  game::globals().linesEngine = nullptr;
  application->close();
  return ok ? 0 : 1;
}

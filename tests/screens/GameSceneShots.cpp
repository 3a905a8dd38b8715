// game-scene-shots: opens the game scene on a real (offscreen) window at one screen profile and
// saves what it shows as PNGs, for looking at the layout by eye.
//
//   screens_game_shots WxH OUT-PREFIX
//
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/rules/LinesEngine.h"
#include "kit/SceneNames.h"
#include "screens/game/GameBoard.h"
#include "screens/game/GameScene.h"
#include "support/SceneShots.h"
#include "sv/core/Application.h"
#include "sv/display/Layer.h"
#include "sv/display/SceneHandler.h"
#include "sv/display/SceneParams.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/SceneManager.h"

int main(int argc, char** argv) {
  const auto prefix = shots::startApplication(argc, argv, "screens_game_shots", LINES_RES_DIR);
  if (!prefix) return 2;
  const std::string& out = *prefix;
  const auto& application = sv::Application::instance();

  game::LE rules;
  auto& hud = screens::gameBoard();
  shots::openGameScene(rules);
  bool ok = shots::shot(out + "-start.png");

  hud.updateScore(1250);
  hud.updateLevel(3);
  hud.updateScoreProgress(180, 300);
  hud.createComboEffect(3, 0, 0);
  const auto& p = rules.boardPosition()[4][4];
  hud.showSelectPiece(p.x, p.y);
  application->run(90);
  ok = shots::shot(out + "-play.png") && ok;

  hud.levelUp();
  application->run(50);
  ok = shots::shot(out + "-levelup.png") && ok;
  application->run(80);
  ok = shots::shot(out + "-levelup-end.png") && ok;

  game::globals().linesEngine = nullptr;
  application->close();
  return ok ? 0 : 1;
}

// effects_shots: opens the game scene with the board effects on a real (offscreen) window at one
// screen profile and saves PNGs in the middle of each effect, for looking at them by eye.
//
//   effects_shots WxH OUT-PREFIX
//
// The bombs go off through the rules engine; the line clear makes the calls the rules engine
// makes when it clears five squares; the special pieces are made by the board's piece factory,
// which attaches and links their looping effects; the sparkle is the HUD's combo badge.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/ParticleGenerate.h"
#include "engine/particles/Particles.h"
#include "engine/platform/Window.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/PieceSprites.h"
#include "game/rules/LinesEngine.h"
#include "game/rules/RulesRandom.h"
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
    const auto prefix = shots::startApplication(argc, argv, "effects_shots", LINES_RES_DIR);
    if (!prefix) return 2;
    const std::string& out = *prefix;
    const auto& application = sv::Application::instance();
    engine::ParticleSystem::seedRandom(3);

    game::LE rules;
    effects::ParticleGenerate effects;
    auto& hud = screens::gameBoard();
    game::globals().particleHelper = &effects;
    shots::openGameScene(rules);
    bool ok = true;
    const auto& pos = rules.boardPosition();

    for (int col = 2; col <= 6; ++col) effects.createPieceDestroyEffect(pos[2][col].x, pos[2][col].y, 4);
    application->run(14);
    ok = shots::shot(out + "-line.png") && ok;
    application->run(120);

    rules.cellAt(4, 4).value = game::SPECIAL_PIECE_BOMB;
    rules.explodeBomb(4, 4, false);
    application->run(12);
    ok = shots::shot(out + "-bomb.png") && ok;
    application->run(150);

    rules.cellAt(6, 2).value = game::SPECIAL_PIECE_MEGA_BOMB;
    rules.explodeBomb(6, 2, false);
    application->run(15);
    ok = shots::shot(out + "-large-bomb.png") && ok;
    application->run(150);

    hud.createComboEffect(3, 0, 0);
    application->run(30);
    ok = shots::shot(out + "-combo.png") && ok;
    application->run(120);

    game::BoardPieceSpriteFactory factory(effects.boardLayer(), &effects, std::make_shared<game::RulesRandom>(1), {});
    std::vector<std::unique_ptr<game::PieceSprite>> specials;
    const int kinds[][2] = {{game::SPECIAL_PIECE_MULTI_DESTROY, 4}, {game::SPECIAL_PIECE_MULTI_DESTROY, 0},
                            {game::SPECIAL_PIECE_MULTI_COLOR, 0}, {game::SPECIAL_PIECE_BOMB, 0},
                            {game::SPECIAL_PIECE_MEGA_BOMB, 0}};
    int col = 0;
    for (const auto& k : kinds) {
        auto piece = factory.createPiece(k[0], k[1]);
        piece->setLocation(pos[0][col].x, pos[0][col].y);
        piece->setPriority(game::PIECE_PRIORITY + 50);
        specials.push_back(std::move(piece));
        col += 2;
    }
    application->run(45);
    ok = shots::shot(out + "-specials.png") && ok;

    specials.clear();
    game::globals().linesEngine = nullptr;
    game::globals().particleHelper = nullptr;
    application->close();
    return ok ? 0 : 1;
}

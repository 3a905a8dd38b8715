// The game screen's frame at 1024x768 offscreen: the real game scene opened through the scene
// manager on a continued game with a full board (72 pieces, three announced), the HUD, and a
// drag in progress (the ghost under the finger and the path arrows). Measured in one run:
//   BM_GameFrame       our renderer drawing that frame, to glFinish, the finger moving a pixel
//                      to and fro between frames so that the ghost moves as in a drag;
//   BM_GameUpdate      the update step of it without drawing (the action tree's step, which runs
//                      the scene manager's frame and the layout pass);
//   BM_SdlRendererFrame the same frame's quads through SDL_Renderer, one SDL_RenderCopyExF per
//                      quad of our draw list, with textures made from the same atlases;
//   BM_FramePair       both in turn, frame by frame, so that both meet the same load.
// Prints the medians, our draw calls and the ratio at exit. LINES_BENCH_SHOT=<file.png> saves
// our frame and LINES_BENCH_SDL_SHOT=<file.png> the baseline's, to check that both show it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SdlBaseline.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "game/BoardProfile.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/rules/GameSaveData.h"
#include "game/rules/LinesEngine.h"
#include "game/rules/LinesUtils.h"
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

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr int kDragFrom[2] = {3, 0};
constexpr int kDragTo[2] = {4, 5};

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<double> frame, update, sdl, pairOurs, pairSdl;
    int drawCalls = 0;
    std::size_t quads = 0;
} figures;

void (*glFinishFn())() { return reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")); }

// Every row full but the fifth, which is left for the drag's path and holds the three announced
// pieces; no five of a colour in a line in any direction.
game::GameSaveData fullBoard() {
    game::GameSaveData data;
    data.gameMode = game::GAME_MODE_ARCADE;
    data.score = 1250;
    data.level = 3;
    data.levelScore = 180;
    data.moves = 140;
    for (int r = 0; r < game::BOARD_ROWS; ++r)
        for (int c = 0; c < game::BOARD_COLS; ++c)
            if (r != 4) data.gridData[r][c].value = (r * 3 + c) % 7 + 1;
    data.gridData[4][7].value = -2;
    data.gridData[4][8].value = -5;
    data.gridData[4][6].value = -6;
    return data;
}

struct Game {
    std::string folder;
    std::unique_ptr<game::GameData> data;
    game::LE rules;
    void (*finish)() = nullptr;
    std::string error;
    game::TouchEvent dragAt{};
    int wiggles = 0;

    // The finger a pixel to one side and back, frame by frame, inside its square: the ghost
    // follows it, as in a drag, while the board, the pieces and the HUD stay still.
    void wiggle() {
        game::TouchEvent e = dragAt;
        e.x += static_cast<double>(++wiggles % 2);
        rules.processTouchesMove(e);
    }

    Game() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "8", 0);
        std::string pattern = (std::filesystem::temp_directory_path() / "lines-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder";
            return;
        }
        folder = pattern;

        engine::injectDeviceFacts(engine::DeviceFacts{kW, kH, "Desktop", ""});
        kit::KVN::init();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        sv::ApplicationConfig config;
        config.title = "game frame bench";
        config.screenWidth = kit::KVN::getViewWidth();
        config.screenHeight = kit::KVN::getViewHeight();
        config.viewWidth = kit::KVN::getViewHeight();
        const auto& application = sv::Application::instance();
        if (error = application->start(config); !error.empty()) return;

        data = std::make_unique<game::GameData>(folder, "Desktop");
        data->saveGame(game::GAME_MODE_ARCADE, fullBoard());
        game::globals().gameData = data.get();
        game::globals().gameBoard = &screens::gameBoard();
        game::globals().linesEngine = &rules;
        game::globals().gameHandler = &game::gameHandler();
        game::globals().rulesSeed = 7;
        screens::registerGameScene();
        sv::SceneFactory::registerHandler(std::string(kit::HELP_SCENE), [] { return std::make_shared<sv::SceneHandler>(); });

        auto params = std::make_shared<sv::SceneParams>();
        params->values.set("mode", game::GAME_MODE_ARCADE);
        params->values.set("newGame", false);
        sv::SceneManager::instance()->openScene(kit::GAME_SCENE, params);
        application->run(120);
        if (rules.piecesCount() != 72) {
            error = "the saved board did not come back: " + std::to_string(rules.piecesCount()) + " pieces";
            return;
        }

        // The finger goes down on a piece and drags it over the free row; the frames after let
        // the ghost and the arrows settle.
        const game::BoardGeometry geometry = game::boardGeometryForProfile();
        const auto touchAt = [&](int row, int col) {
            const auto& p = rules.boardPosition()[row][col];
            const double s = game::GameHandler::layerScale();
            return game::TouchEvent{1, p.x / geometry.globalScaleX * s / kit::KVN::getScaleX() + kit::KVN::getScreenWidth() / 2.0,
                                    p.y / geometry.globalScaleY * s / kit::KVN::getScaleY() + kit::KVN::getScreenHeight() / 2.0,
                                    1};
        };
        rules.processTouchesDown(touchAt(kDragFrom[0], kDragFrom[1]));
        rules.processTouchesMove(touchAt(kDragFrom[0], kDragFrom[1]));
        application->run(5);
        dragAt = touchAt(kDragTo[0], kDragTo[1]);
        rules.processTouchesMove(dragAt);
        if (!rules.isDragging() || !rules.shortestPath()) {
            error = "the drag did not start or found no path";
            return;
        }
        application->run(30);
        finish = glFinishFn();
    }

    ~Game() {
        game::globals().linesEngine = nullptr;
        sv::Application::instance()->close();
        game::resetGlobals();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

Game* game_ = nullptr;

void BM_GameFrame(benchmark::State& state) {
    if (!game_->error.empty()) {
        state.SkipWithError(game_->error.c_str());
        return;
    }
    engine::Window& window = *sv::Application::instance()->window();
    window.render();
    game_->finish();
    for (auto _ : state) {
        game_->wiggle();
        const auto t0 = Clock::now();
        window.render();
        game_->finish();
        figures.frame.push_back(millisSince(t0));
    }
    figures.drawCalls = window.drawCallsLastFrame();
    state.counters["draw_calls"] = figures.drawCalls;
    if (const char* shot = std::getenv("LINES_BENCH_SHOT")) {
        const std::string error = window.saveScreenshot(shot);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}

void BM_GameUpdate(benchmark::State& state) {
    if (!game_->error.empty()) {
        state.SkipWithError(game_->error.c_str());
        return;
    }
    engine::FrameClock& clock = sv::Application::instance()->frameClock();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        clock.stepFrames(1);
        figures.update.push_back(millisSince(t0));
    }
}

bench::SdlBaseline* baseline_ = nullptr;

void BM_SdlRendererFrame(benchmark::State& state) {
    if (!game_->error.empty() || !baseline_->error.empty()) {
        state.SkipWithError(game_->error.empty() ? baseline_->error.c_str() : game_->error.c_str());
        return;
    }
    baseline_->frame(game_->finish);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline_->frame(game_->finish);
        figures.sdl.push_back(millisSince(t0));
    }
    if (const char* shot = std::getenv("LINES_BENCH_SDL_SHOT")) baseline_->saveShot(shot);
    state.counters["quads"] = static_cast<double>(baseline_->quads());
}

// Ours and the baseline frame by frame in turn, so that both meet the same load on the machine.
void BM_FramePair(benchmark::State& state) {
    if (!game_->error.empty() || !baseline_->error.empty()) {
        state.SkipWithError("no game or no baseline");
        return;
    }
    engine::Window& window = *sv::Application::instance()->window();
    for (auto _ : state) {
        game_->wiggle();
        auto t0 = Clock::now();
        window.render();
        game_->finish();
        figures.pairOurs.push_back(millisSince(t0));
        t0 = Clock::now();
        baseline_->frame(game_->finish);
        figures.pairSdl.push_back(millisSince(t0));
    }
}

}  // namespace

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SdlRendererFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FramePair)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    {
        Game game;
        game_ = &game;
        // Our frame's list, drawn once more so that the baseline draws the frame measured.
        sv::Application::instance()->window()->render();
        bench::SdlBaseline baseline(sv::Application::instance()->window()->lastDrawList(), kW, kH);
        figures.quads = baseline.quads();
        baseline_ = &baseline;
        benchmark::RunSpecifiedBenchmarks();
        baseline_ = nullptr;
        game_ = nullptr;
    }
    benchmark::Shutdown();
    const double frame = median(figures.frame), sdl = median(figures.sdl);
    const double pairOurs = median(figures.pairOurs), pairSdl = median(figures.pairSdl);
    std::printf("game_frame_bench: frame %.3f ms median (%d draw calls, %zu quads), update %.2f us median, "
                "SDL_Renderer %.3f ms median; in turn: ours %.3f ms, SDL_Renderer %.3f ms, SDL_Renderer / ours = %.2fx\n",
                frame, figures.drawCalls, figures.quads, median(figures.update) * 1000, sdl, pairOurs, pairSdl,
                pairOurs > 0 ? pairSdl / pairOurs : 0.0);
    return 0;
}

// The heaviest moment the effects catalogue allows, on the game screen at 1024x768 offscreen: a
// full board cleared at once by a multi-destroy piece while four bombs and four large bombs on it
// go off: the other 73 squares (the multi-destroy piece's own among them) each start a liquid
// spark and line. Measured in the same run:
//   - the particle update alone (every system's step of one frame), on this one thread;
//   - the whole frame (the running tree's step, drawing, glFinish) with the effects;
//   - the same frame of the same full board without effects;
//   - the heaviest frame (the tenth of a round) drawn again, by our renderer and by
//     SDL_Renderer (one SDL_RenderCopyExF per quad of our draw list) in turn, so that both meet
//     the same load.
// Each round clears the systems of the round before and sets the effects off again, then times
// the 30 frames that follow (the first half second, when every particle is alive). Prints the
// medians at exit, ending with the ratio of the two renderers.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SdlBaseline.h"
#include "effects/ParticleGenerate.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameClock.h"
#include "engine/particles/Particles.h"
#include "engine/platform/Window.h"
#include "game/PieceSprites.h"
#include "game/rules/RulesRandom.h"
#include "support/SceneShots.h"
#include "sv/display/Layer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFramesPerRound = 30;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Medians {
    std::vector<double> update, withEffects, without, heaviestOurs, heaviestSdl;
    int particles = 0;
    std::size_t heaviestQuads = 0;
    ~Medians() {
        if (update.empty() || withEffects.empty() || without.empty()) return;
        std::printf("effects_bench: particle update %.3f ms median (%d particles), frame with effects %.3f ms median, "
                    "frame without %.3f ms median, with / without = %.2fx\n",
                    median(update), particles, median(withEffects), median(without),
                    median(withEffects) / median(without));
        if (heaviestOurs.empty() || heaviestSdl.empty()) return;
        const double ours = median(heaviestOurs), sdl = median(heaviestSdl);
        std::printf("effects_bench: heaviest frame (%zu quads) in turn: ours %.3f ms, SDL_Renderer %.3f ms, "
                    "SDL_Renderer / ours = %.2fx\n",
                    heaviestQuads, ours, sdl, ours > 0 ? sdl / ours : 0.0);
    }
} gMedians;

// The game screen with every square holding a piece of colour 1, and the effects module.
struct Board {
    game::LE rules;
    effects::ParticleGenerate effects;
    std::shared_ptr<sv::Layer> layer;
    std::unique_ptr<game::BoardPieceSpriteFactory> factory;
    std::vector<std::unique_ptr<game::PieceSprite>> pieces;
    void (*finish)() = nullptr;
    bool ok = false;

    Board() {
        setenv("LP_NUM_THREADS", "8", 0);
        if (!shots::startApplicationAt(1024, 768, "effects bench", LINES_RES_DIR)) return;
        game::globals().particleHelper = &effects;
        shots::openGameScene(rules);
        layer = effects.boardLayer();
        if (!layer) return;
        factory = std::make_unique<game::BoardPieceSpriteFactory>(layer, &effects,
                                                                  std::make_shared<game::RulesRandom>(1),
                                                                  game::BadgeOffset{});
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                auto piece = factory->createPiece(1, 0);
                piece->setLocation(rules.boardPosition()[r][c].x, rules.boardPosition()[r][c].y);
                pieces.push_back(std::move(piece));
            }
        finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        engine::ParticleSystem::seedRandom(1);
        ok = finish != nullptr;
    }

    std::vector<std::shared_ptr<engine::ParticleSystem>> systems() const {
        std::vector<std::shared_ptr<engine::ParticleSystem>> found;
        for (const auto& p : layer->platformLayer().propsInDrawOrder())
            if (auto s = std::dynamic_pointer_cast<engine::ParticleSystem>(p)) found.push_back(s);
        return found;
    }

    void setOff() {
        for (const auto& s : systems()) layer->platformLayer().removeProp(s);
        const auto& pos = rules.boardPosition();
        const int bombs[][2] = {{1, 1}, {1, 7}, {7, 1}, {7, 7}, {4, 4}, {2, 4}, {6, 4}, {4, 2}};
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const auto bomb = std::find_if(std::begin(bombs), std::end(bombs),
                                               [&](const int(&b)[2]) { return b[0] == r && b[1] == c; });
                const int value = bomb == std::end(bombs)          ? 1
                                  : bomb - std::begin(bombs) < 4 ? game::SPECIAL_PIECE_BOMB
                                                                 : game::SPECIAL_PIECE_MEGA_BOMB;
                effects.createPieceDestroyEffect(layer, pos[r][c].x, pos[r][c].y, value);
            }
    }

    Clock::duration frame() {
        const auto t0 = Clock::now();
        engine::actionTree().step();
        sv::Application::instance()->window()->render();
        finish();
        return Clock::now() - t0;
    }
};

Board& board() {
    static Board b;
    return b;
}

void BM_ParticleUpdate(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) return state.SkipWithError("no game screen");
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame++ % kFramesPerRound == 0) b.setOff();
        const auto systems = b.systems();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (const auto& s : systems) s->step(engine::kFrameStep);
        gMedians.update.push_back(ms(Clock::now() - t0));
        if (frame % kFramesPerRound == 1) {
            int n = 0;
            for (const auto& s : systems) n += s->particleCount();
            gMedians.particles = std::max(gMedians.particles, n);
        }
    }
}

void BM_FrameWithEffects(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) return state.SkipWithError("no game screen");
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame++ % kFramesPerRound == 0) b.setOff();
        state.ResumeTiming();
        gMedians.withEffects.push_back(ms(b.frame()));
        // To look at what is measured: EFFECTS_BENCH_SHOT=file.png saves the first round's tenth frame.
        if (frame == 10)
            if (const char* shot = std::getenv("EFFECTS_BENCH_SHOT")) {
                state.PauseTiming();
                const std::string error = sv::Application::instance()->window()->saveScreenshot(shot);
                if (!error.empty()) std::fprintf(stderr, "effects_bench: %s\n", error.c_str());
                state.ResumeTiming();
            }
    }
    state.counters["draw_calls"] = sv::Application::instance()->window()->drawCallsLastFrame();
}

void BM_FrameWithoutEffects(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) return state.SkipWithError("no game screen");
    for (const auto& s : b.systems()) b.layer->platformLayer().removeProp(s);
    for (auto _ : state) gMedians.without.push_back(ms(b.frame()));
    state.counters["draw_calls"] = sv::Application::instance()->window()->drawCallsLastFrame();
}

// The tenth frame of a round drawn again and again, ours and SDL_Renderer's frame by frame.
void BM_HeaviestFramePair(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) return state.SkipWithError("no game screen");
    b.setOff();
    for (int i = 0; i < 10; ++i) b.frame();
    engine::Window& window = *sv::Application::instance()->window();
    window.render();
    b.finish();
    static bench::SdlBaseline baseline(window.lastDrawList(), 1024, 768);
    if (!baseline.error.empty()) return state.SkipWithError(baseline.error.c_str());
    gMedians.heaviestQuads = baseline.quads();
    for (auto _ : state) {
        auto t0 = Clock::now();
        window.render();
        b.finish();
        gMedians.heaviestOurs.push_back(ms(Clock::now() - t0));
        t0 = Clock::now();
        baseline.frame(b.finish);
        gMedians.heaviestSdl.push_back(ms(Clock::now() - t0));
    }
    if (const char* shot = std::getenv("EFFECTS_BENCH_SDL_SHOT")) baseline.saveShot(shot);
}

}  // namespace

BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWithEffects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithoutEffects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeaviestFramePair)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

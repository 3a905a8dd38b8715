// A 200x200 tile map of 32-pixel cells scrolled at 1024x768 offscreen, drawn as one tile grid
// (the cells in view, one batch) and, as the baseline, as one prop per cell on the same tile
// deck, in the same run. The camera moves every frame; each frame ends with glFinish so the
// software rasteriser's work is counted. Prints both medians, how much of each frame passes before
// render() returns (building and submitting; the rest is filling), and their ratio at exit.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/platform/Window.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TileGrid.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr int kCells = 200;
constexpr float kCell = 32;
constexpr int kSheet = 8;  // 8 by 8 tiles of 32 pixels
constexpr int kTiles = kSheet * kSheet;

using Clock = std::chrono::steady_clock;

struct Medians {
    std::vector<double> grid, props, gridSubmit, propSubmit;
    int gridCalls = 0, propCalls = 0;
    ~Medians() {
        if (grid.empty() || props.empty()) return;
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double a = median(grid), b = median(props);
        std::printf(
            "tile_map_bench: tile grid %.3f ms median (%d draw calls, %.3f ms to submit), prop per cell %.3f "
            "ms median (%d draw calls, %.3f ms to submit), prop per cell / tile grid = %.2fx\n",
            a, gridCalls, median(gridSubmit), b, propCalls, median(propSubmit), b / a);
    }
} gMedians;

std::shared_ptr<engine::Texture> sheet() {
    const int size = kSheet * static_cast<int>(kCell);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
            const int tile = (y / 32) * kSheet + x / 32;
            p[0] = static_cast<std::uint8_t>(tile * 4);
            p[1] = static_cast<std::uint8_t>(((x ^ y) & 8) ? 200 : 120);
            p[2] = static_cast<std::uint8_t>(255 - tile * 4);
            p[3] = 255;
        }
    return engine::Texture::fromStraightPixels(size, size, std::move(px));
}

std::uint32_t tileAt(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 13) % kTiles + 1); }

std::vector<engine::Rect> tileRects() {
    std::vector<engine::Rect> uv;
    for (int i = 0; i < kTiles; ++i) {
        const float u = static_cast<float>(i % kSheet) / kSheet, v = static_cast<float>(i / kSheet) / kSheet;
        uv.push_back({u, v, u + 1.0f / kSheet, v + 1.0f / kSheet});
    }
    return uv;
}

struct Scene {
    std::shared_ptr<engine::Window> window;
    std::shared_ptr<engine::RenderList> list = std::make_shared<engine::RenderList>();
    std::shared_ptr<engine::Layer> layer = std::make_shared<engine::Layer>();
    std::shared_ptr<engine::Camera> camera = std::make_shared<engine::Camera>();

    bool open(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "8", 0);
        auto w = engine::Window::open({"tiles", kW, kH, false});
        if (!w) {
            state.SkipWithError(w.error.c_str());
            return false;
        }
        window = w.value;
        layer->setViewport({0, 0, kW, kH, kW, -kH, -1, 1});
        layer->setCamera(camera);
        list->add(layer);
        window->setRenderList(list);
        return true;
    }
    // A diagonal pan that bounces inside the map, a few pixels a frame.
    void scroll(int frame) {
        const float range = kCells * kCell - kW;
        const float t = static_cast<float>((frame * 7) % static_cast<int>(2 * range));
        const float x = t < range ? t : 2 * range - t;
        // Whole pixels, as a map scrolls, so every cell maps its texels one to one.
        camera->location = {std::floor(x), std::floor(x * (kCells * kCell - kH) / range)};
    }
    void run(benchmark::State& state, std::vector<double>& samples, std::vector<double>& submit, int& calls) {
        auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        window->render();
        finish();
        int frame = 0;
        for (auto _ : state) {
            scroll(frame++);
            const auto t0 = Clock::now();
            window->render();
            submit.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            finish();
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        calls = window->drawCallsLastFrame();
    }
};

void BM_TileGrid(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    auto grid = std::make_shared<engine::TileGrid>();
    grid->setTexture(sheet());
    grid->setTiles(tileRects());
    grid->setSize(kCells, kCells, kCell, kCell);
    for (int y = 1; y <= kCells; ++y)
        for (int x = 1; x <= kCells; ++x) grid->setTile(x, y, tileAt(x, y));
    auto prop = std::make_shared<engine::Prop>();
    prop->setDeck(grid);
    scene.layer->insertProp(prop);
    scene.run(state, gMedians.grid, gMedians.gridSubmit, gMedians.gridCalls);
}

void BM_PropPerCell(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    auto deck = std::make_shared<engine::QuadList>(kTiles);
    deck->setTexture(sheet());
    const auto uv = tileRects();
    for (int i = 1; i <= kTiles; ++i) {
        const engine::Rect& r = uv[static_cast<std::size_t>(i - 1)];
        deck->setRect(i, {0, 0, kCell, kCell});
        const engine::Vec2 corners[4] = {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
        deck->setUVQuad(i, corners);
    }
    for (int y = 1; y <= kCells; ++y)
        for (int x = 1; x <= kCells; ++x) {
            auto prop = std::make_shared<engine::Prop>();
            prop->setDeck(deck);
            prop->setIndex(static_cast<int>(tileAt(x, y)));
            prop->setLoc((x - 1) * kCell, (y - 1) * kCell);
            scene.layer->insertProp(prop);
        }
    scene.run(state, gMedians.props, gMedians.propSubmit, gMedians.propCalls);
}

// What a frame costs with nothing in it but the clear: the floor under both.
void BM_EmptyFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    std::vector<double> samples, submit;
    int calls = 0;
    scene.run(state, samples, submit, calls);
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2];
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TileGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PropPerCell)->Unit(benchmark::kMillisecond)->MinTime(2.0);

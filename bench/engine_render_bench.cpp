// A game-like frame at 1024x768 offscreen: a background, 81 sprites of 92 px, 30 text boxes and
// 2,000 small additive quads, drawn by our batching renderer and by SDL_Renderer (one
// SDL_RenderCopy per sprite) in the same run. Each frame ends with glFinish so the software
// rasteriser's work is counted. Prints both medians and their ratio at exit, and for ours how much
// of the frame passes before render() returns (building and submitting; the rest is filling).
// With LINES_BENCH_SHOT=<file.png> our last frame is saved, to check that a change keeps the look.
// BM_NestedChain builds one layer's draw list without a window from props nested 100 deep: what
// the scene graph's transforms and colours cost, still and with the chain's root turning.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Window.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/text/OutlineFont.h"
#include "engine/text/TextBox.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr int kSprites = 81;
constexpr int kSpriteSize = 92;
constexpr int kTexts = 30;
constexpr int kParticles = 2000;
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

using Clock = std::chrono::steady_clock;

// Samples collect here across the benchmarks and the destructor prints them at program exit. If
// either renderer was filtered out or skipped, its vector is empty and nothing is printed.
struct Medians {
    std::vector<double> ours, ourSubmit, sdl;
    int ourDrawCalls = 0;
    ~Medians() {
        if (ours.empty() || sdl.empty()) return;
        // Takes a copy, so sorting leaves the samples as they were. An even count gives the upper
        // of the middle two: 1, 2, 3, 4 gives 3. The vector must not be empty.
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double a = median(ours), b = median(sdl);
        std::printf("engine_render_bench: ours %.3f ms median (%d draw calls, %.3f ms to submit), SDL_Renderer "
                    "%.3f ms median, SDL_Renderer / ours = %.2fx\n",
                    a, ourDrawCalls, median(ourSubmit), b, b / a);
    }
} gMedians;

// The last argument 0 keeps a value already set in the environment, so a run can choose another
// driver or thread count. Must be called before SDL starts video, which is when the driver is
// chosen.
void setUpEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "8", 0);
}

// Straight RGBA images, the same for both renderers.
std::vector<std::uint8_t> backgroundPixels() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
            // The gradients stay within a byte over the whole image: red ends at 30 + 63 = 93 and
            // green at 40 + 95 = 135.
            p[0] = static_cast<std::uint8_t>(30 + x / 16);
            p[1] = static_cast<std::uint8_t>(40 + y / 8);
            p[2] = 90;
            p[3] = 255;
        }
    return px;
}

// Seven round pieces of 92 px side by side in one sheet.
std::vector<std::uint8_t> sheetPixels(int& w, int& h) {
    // `w` and `h` are outputs: 644 by 92. Callers need them to make the texture.
    w = 7 * kSpriteSize;
    h = kSpriteSize;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int i = 0; i < 7; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kSpriteSize; ++x) {
                // 45.5 is the middle of texels 0 to 91, so the circle is centred in its cell.
                const float dx = static_cast<float>(x) - 45.5f, dy = static_cast<float>(y) - 45.5f;
                const float d = std::sqrt(dx * dx + dy * dy);
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + i * kSpriteSize + x) * 4];
                // The steps are chosen within a byte for all seven pieces: at i = 6 red is 228,
                // green 50 and blue 220.
                p[0] = static_cast<std::uint8_t>(60 + 28 * i);
                p[1] = static_cast<std::uint8_t>(200 - 25 * i);
                p[2] = static_cast<std::uint8_t>(100 + 20 * i);
                // A rim one texel wide softens the edge: alpha is full up to distance 45, 127 at
                // 45.5 and 0 from 46 on.
                p[3] = static_cast<std::uint8_t>(std::clamp(46.0f - d, 0.0f, 1.0f) * 255);
            }
    return px;
}

// A round glow of one colour whose alpha falls off in a straight line from the centre. The four
// middle texels, about 0.71 away, get 232; at distance 8 and beyond it is 0, so the corners are
// clear.
std::vector<std::uint8_t> sparkPixels() {
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f, 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 16 + x) * 4];
            p[0] = 255;
            p[1] = 220;
            p[2] = 120;
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return px;
}

// `x` and `y` are the centre, not the corner: our decks are built around the origin, while the SDL
// side subtracts half the size.
struct Placement {
    float x, y, rot, size;
};

// Nine to a row: i = 10 is column 1, row 1, at (224, 140). The steps of 84 and 80 are smaller than
// the 92 px images, so neighbours overlap and their transparent edges are blended.
std::vector<Placement> spritePlaces() {
    std::vector<Placement> v;
    for (int i = 0; i < kSprites; ++i) v.push_back({140.0f + (i % 9) * 84.0f, 60.0f + (i / 9) * 80.0f, 0, kSpriteSize});
    return v;
}

// Scatters the sparks without a random generator, so both renderers get the same places on every
// run. For i = 1 that is (751, 281) with size 7; sizes run from 6 to 15. The largest product, 1999
// * 104729, still fits a 32-bit int.
std::vector<Placement> sparkPlaces() {
    std::vector<Placement> v;
    for (int i = 0; i < kParticles; ++i)
        v.push_back({static_cast<float>((i * 7919) % kW), static_cast<float>((i * 104729) % kH), 0,
                     static_cast<float>(6 + i % 10)});
    return v;
}

// Gives 1000 to 2073 over the 30 texts, always four digits, so the strings are of equal length.
std::string textOf(int i) { return "Score " + std::to_string(1000 + i * 37); }

// A function returning a pointer to glFinish, looked up at run time. Both benchmarks call it once
// their window and GL setup exist.
void (*glFinishFn())() { return reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")); }

// Builds the whole scene once, then times only `render` and `finish`. Its numbers must stay in
// step with BM_SdlRenderer: a change of place, size, colour or count on one side makes the ratio
// compare two different frames.
void BM_OurRenderer(benchmark::State& state) {
    setUpEnvironment();
    auto opened = engine::Window::open({"bench", kW, kH, false});
    if (!opened) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    engine::Window& window = *opened.value;
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport({0, 0, kW, kH, kW, -kH, -1, 1});
    auto list = std::make_shared<engine::RenderList>();
    list->add(layer);
    window.setRenderList(list);

    auto bgDeck = std::make_shared<engine::Quad>();
    bgDeck->setTexture(engine::Texture::fromStraightPixels(kW, kH, backgroundPixels()));
    bgDeck->setRect({0, 0, kW, kH});
    auto bg = std::make_shared<engine::Prop>();
    bg->setDeck(bgDeck);
    bg->setShader(engine::Shader::TextureOnly);
    layer->insertProp(bg);

    int sw = 0, sh = 0;
    auto sheetPx = sheetPixels(sw, sh);
    auto sheet = engine::Texture::fromStraightPixels(sw, sh, std::move(sheetPx));
    auto pieces = std::make_shared<engine::QuadList>(7);
    pieces->setTexture(sheet);
    // Deck entries count from 1, hence i + 1 here and n % 7 + 1 for the sprites. Each takes a
    // seventh of the sheet: i = 2 spans u from 2/7 to 3/7, texels 184 to 276 of 644.
    for (int i = 0; i < 7; ++i) {
        const float u0 = static_cast<float>(i) / 7.0f, u1 = static_cast<float>(i + 1) / 7.0f;
        const engine::Vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        pieces->setUVQuad(i + 1, uv);
        pieces->setRect(i + 1, {-46, -46, 46, 46});
    }
    int n = 0;
    for (const auto& p : spritePlaces()) {
        auto s = std::make_shared<engine::Prop>();
        s->setDeck(pieces);
        s->setIndex(n++ % 7 + 1);
        // Mirrors the piece top to bottom and leaves its size at 92 px.
        s->setScl(1, -1);
        s->setLoc(p.x, p.y);
        s->setPriority(10);
        layer->insertProp(s);
    }
    auto font = engine::OutlineFont::load(kFont);
    // Without the font the benchmark stops before taking a sample, so no comparison is printed at
    // exit.
    if (!font) {
        state.SkipWithError(font.error.c_str());
        return;
    }
    for (int i = 0; i < kTexts; ++i) {
        auto t = std::make_shared<engine::TextBox>();
        t->setFont(font.value);
        t->setTextSize(20);
        t->setRect({0, 0, 200, 30});
        t->setString(textOf(i));
        // Five to a row: i = 7 is column 2, row 1, at (420, 626). The SDL side computes the same
        // corner in whole numbers.
        t->setLoc(20.0f + (i % 5) * 200.0f, 600.0f + (i / 5) * 26.0f);
        t->setPriority(20);
        layer->insertProp(t);
    }
    auto sparkDeck = std::make_shared<engine::Quad>();
    sparkDeck->setTexture(engine::Texture::fromStraightPixels(16, 16, sparkPixels()));
    // A unit square round the origin, so the scale set for each spark is its size in pixels.
    sparkDeck->setRect({-0.5f, -0.5f, 0.5f, 0.5f});
    for (const auto& p : sparkPlaces()) {
        auto s = std::make_shared<engine::Prop>();
        s->setDeck(sparkDeck);
        s->setScl(p.size, p.size);
        s->setLoc(p.x, p.y);
        s->setBlendMode(engine::BlendMode::Add);
        // The alpha 0.6 matches the alpha mod of 153 on the SDL side, 0.6 * 255.
        s->setColor({1, 1, 1, 0.6f});
        s->setPriority(30);
        layer->insertProp(s);
    }
    auto finish = glFinishFn();
    window.render();  // uploads the textures outside the timing
    finish();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        window.render();
        // Splits the frame: if `render` returns after 2 ms and `finish` after 9, `ourSubmit` gets
        // 2 and `ours` about 9, the total and not the remainder.
        const auto submitted = Clock::now();
        finish();
        gMedians.ourSubmit.push_back(std::chrono::duration<double, std::milli>(submitted - t0).count());
        gMedians.ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // Kept in the global because the window is gone by the time the medians are printed.
    gMedians.ourDrawCalls = window.drawCallsLastFrame();
    // Taken after the loop, so reading the pixels back costs no sample any time.
    if (const char* shot = std::getenv("LINES_BENCH_SHOT")) {
        const std::string error = window.saveScreenshot(shot);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["draw_calls"] = window.drawCallsLastFrame();
}

// The surface only borrows `px`, and creating the texture copies from it, so the pixels are needed
// just until this returns. The caller owns the texture and destroys it before its renderer.
SDL_Texture* textureFrom(SDL_Renderer* r, int w, int h, std::vector<std::uint8_t>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

// Draws the same scene through plain SDL calls. Each text is rasterised once into a texture of its
// own before the loop, so the timing covers drawing and not font work.
void BM_SdlRenderer(benchmark::State& state) {
    setUpEnvironment();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // TTF_Init runs only if video started. SDL_ttf reports through SDL's error string too, so one
    // message serves both.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (r == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto bgPx = backgroundPixels();
    SDL_Texture* bg = textureFrom(r, kW, kH, bgPx);
    int sw = 0, sh = 0;
    auto sheetPx = sheetPixels(sw, sh);
    SDL_Texture* sheet = textureFrom(r, sw, sh, sheetPx);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    auto sparkPx = sparkPixels();
    SDL_Texture* spark = textureFrom(r, 16, 16, sparkPx);
    SDL_SetTextureBlendMode(spark, SDL_BLENDMODE_ADD);
    SDL_SetTextureAlphaMod(spark, 153);
    TTF_Font* font = TTF_OpenFont(kFont, 20);
    std::vector<SDL_Texture*> texts;
    std::vector<SDL_Rect> textRects;
    for (int i = 0; i < kTexts; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, textOf(i).c_str(), SDL_Color{255, 255, 255, 255});
        texts.push_back(SDL_CreateTextureFromSurface(r, s));
        // The size comes from the surface, so it has to be read before the surface is freed.
        textRects.push_back({20 + (i % 5) * 200, 600 + (i / 5) * 26, s->w, s->h});
        SDL_FreeSurface(s);
    }
    const auto sprites = spritePlaces();
    const auto sparks = sparkPlaces();
    auto finish = glFinishFn();
    // One complete frame, up to the return of glFinish. SDL paints in call order, so background,
    // pieces, texts and sparks follow the order that the priorities 10, 20 and 30 state on our
    // side.
    auto frame = [&] {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        int n = 0;
        for (const auto& p : sprites) {
            // Cycles through the sheet as our sprites do: the ninth sprite, n = 8, takes the piece
            // at x = 92, our deck entry 2.
            const SDL_Rect src{(n++ % 7) * kSpriteSize, 0, kSpriteSize, kSpriteSize};
            const SDL_FRect dst{p.x - 46, p.y - 46, kSpriteSize, kSpriteSize};
            SDL_RenderCopyF(r, sheet, &src, &dst);
        }
        for (int i = 0; i < kTexts; ++i) SDL_RenderCopy(r, texts[static_cast<std::size_t>(i)], nullptr, &textRects[static_cast<std::size_t>(i)]);
        for (const auto& p : sparks) {
            const SDL_FRect dst{p.x - p.size / 2, p.y - p.size / 2, p.size, p.size};
            SDL_RenderCopyF(r, spark, nullptr, &dst);
        }
        // With batching on, the copies may still wait in SDL's queue; without the flush glFinish
        // could return before they are drawn.
        SDL_RenderFlush(r);
        finish();
    };
    // An untimed frame first, as on our side, keeps first-use costs out of the samples.
    frame();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        gMedians.sdl.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // Textures are destroyed before the renderer that owns them, and the renderer before its
    // window.
    for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
    TTF_CloseFont(font);
    SDL_DestroyTexture(spark);
    SDL_DestroyTexture(sheet);
    SDL_DestroyTexture(bg);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Times only the building of the draw list, so it needs neither a window nor GL. Argument 0 leaves
// the chain still; 1 turns its root before each build.
void BM_NestedChain(benchmark::State& state) {
    constexpr int kDepth = 100;
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport({0, 0, kW, kH, kW, -kH, -1, 1});
    auto deck = std::make_shared<engine::Quad>();
    deck->setTexture(engine::Texture::fromStraightPixels(16, 16, sparkPixels()));
    deck->setRect({-2, -2, 2, 2});
    // The parent links are weak: the chain holds the props.
    std::vector<std::shared_ptr<engine::Prop>> chain;
    for (int i = 0; i < kDepth; ++i) {
        auto p = std::make_shared<engine::Prop>();
        p->setDeck(deck);
        // Only the root is placed at the middle of the view; each later prop sits 3 units from its
        // parent, which curls the chain up through the repeated turn.
        p->setLoc(i == 0 ? kW / 2.0f : 3.0f, i == 0 ? kH / 2.0f : 0.0f);
        p->setRot(0, 0, 3);
        // Just under 1, so that the alpha isn't trivial yet survives the depth: 0.99 multiplied a
        // hundred times is still about 0.37.
        p->setColor({1, 1, 1, 0.99f});
        if (!chain.empty()) p->setParent(chain.back());
        layer->insertProp(p);
        chain.push_back(p);
    }
    const bool moving = state.range(0) != 0;
    engine::DrawList list;
    float turn = 0;
    for (auto _ : state) {
        // The addition happens in the argument, so every iteration passes a new angle. The first,
        // 0.1, replaces the 3 set above.
        if (moving) chain.front()->setRot(0, 0, turn += 0.1f);
        // One list serves all iterations; without the clear it would grow by a whole chain each
        // time.
        list.clear();
        layer->drawInto(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["props"] = kDepth;
}

BENCHMARK(BM_NestedChain)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Google Benchmark may call the function several times while it settles on an iteration count. The
// set-up must therefore be repeatable, and samples from the trial calls count towards the medians
// too.
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

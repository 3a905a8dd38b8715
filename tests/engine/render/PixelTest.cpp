#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/FrameEnd.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/scene/StretchPatch.h"
#include "engine/scene/VertexMesh.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/OutlineFont.h"
#include "engine/text/TextBox.h"
#include "support/ExpectPixel.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

constexpr int kW = 200;
constexpr int kH = 150;
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::shared_ptr<Texture> solid(int w, int h, Color c) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        for (float v : {c.r, c.g, c.b, c.a}) px.push_back(toByte(v));
    return Texture::fromStraightPixels(w, h, std::move(px));
}

// A 4x4 image clear but for its 2x2 centre, of colour c.
std::shared_ptr<Texture> framedSolid(Color c) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            for (float v : {c.r, c.g, c.b, inside ? c.a : 0.0f}) px.push_back(toByte(inside ? v : 0));
        }
    return Texture::fromStraightPixels(4, 4, std::move(px));
}

// A 2x2 image: red top left, green top right, blue bottom left, white bottom right.
std::shared_ptr<Texture> quadrants() {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto t = Texture::fromStraightPixels(2, 2, std::move(px));
    t->setFilter(Texture::Filter::Nearest);
    return t;
}

// The window's size, every texel different: red along x, green along y.
std::shared_ptr<Texture> gradient() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px.insert(px.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 60, 255});
    return Texture::fromStraightPixels(kW, kH, std::move(px));
}

// A 4x4 PNG of one straight-alpha colour; an error text, empty on success.
std::string solidPng(const std::string& path, const std::array<std::uint8_t, 4>& rgba) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 4, 4, 32, 16, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return SDL_GetError();
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0 ? "" : IMG_GetError();
}

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // pixels are compared on the GLES2 offscreen backend only
        auto w = Window::open({"pixels", kW, kH, false});
        ASSERT_TRUE(w) << w.error;
        window = w.value;
        window->setClearColor({0, 0, 0, 1});
        list = std::make_shared<RenderList>();
        window->setRenderList(list);
    }

    // A full-window layer whose world is the window in pixels, origin at the centre, y down.
    std::shared_ptr<Layer> addLayer() {
        auto layer = std::make_shared<Layer>();
        layer->setViewport({0, 0, kW, kH, kW, -kH, 0, 0});
        list->add(layer);
        return layer;
    }

    // The largest difference of any byte between `frame`, drawn with `passes`, and the frame drawn
    // again without `pass`.
    int worstDifferenceWithout(unsigned pass, const std::vector<std::uint8_t>& frame, unsigned passes = kAllPasses) {
        window->setRenderPasses(passes & ~pass);
        window->render();
        int w = 0, h = 0;
        const auto without = window->framePixels(w, h);
        window->setRenderPasses(kAllPasses);
        if (without.size() != frame.size()) return 256;
        int worst = 0;
        for (std::size_t i = 0; i < frame.size(); ++i) worst = std::max(worst, std::abs(frame[i] - without[i]));
        return worst;
    }

    std::shared_ptr<Prop> sprite(const std::shared_ptr<Layer>& layer, std::shared_ptr<Texture> tex, Rect r) {
        auto deck = std::make_shared<Quad>();
        deck->setTexture(std::move(tex));
        deck->setRect(r);
        auto p = std::make_shared<Prop>();
        p->setDeck(deck);
        layer->insertProp(p);
        return p;
    }

    void expectPixel(int x, int y, Color want, const char* what) { ::expectPixel(*window, x, y, want, what); }

    std::shared_ptr<Window> window;
    std::shared_ptr<RenderList> list;
};

TEST_F(PixelTest, LayerOrderThenDrawPriority) {
    auto back = addLayer();
    auto front = addLayer();
    sprite(front, solid(1, 1, {0, 0, 1, 1}), {-10, -10, 10, 10});
    sprite(back, solid(1, 1, {1, 0, 0, 1}), {-50, -50, 50, 50})->setPriority(100);
    auto high = sprite(back, solid(1, 1, {0, 1, 0, 1}), {30, -10, 60, 10});
    high->setPriority(200);
    sprite(back, solid(1, 1, {1, 1, 0, 1}), {40, -5, 70, 5})->setPriority(150);
    window->render();
    expectPixel(100, 75, {0, 0, 1, 1}, "the later layer draws over a high priority");
    expectPixel(60, 75, {1, 0, 0, 1}, "back layer");
    expectPixel(145, 75, {0, 1, 0, 1}, "higher priority above later insertion");
    expectPixel(165, 75, {1, 1, 0, 1}, "where only the lower one lies");
}

TEST_F(PixelTest, AnUnchangedFrameIsNotDrawnAgainAChangedOneShowsItsChange) {
    auto layer = addLayer();
    auto red = sprite(layer, solid(1, 1, {1, 0, 0, 1}), {-10, -10, 10, 10});
    EXPECT_TRUE(window->renderIfChanged());
    expectPixel(100, 75, {1, 0, 0, 1}, "first frame");
    window->present();
    EXPECT_FALSE(window->renderIfChanged());

    red->setLoc(40, 0);
    ASSERT_TRUE(window->renderIfChanged());
    expectPixel(100, 75, {0, 0, 0, 1}, "where the sprite was");
    expectPixel(140, 75, {1, 0, 0, 1}, "where it went");
    window->present();
    EXPECT_FALSE(window->renderIfChanged());

    // A frame drawn outside the loop (a screenshot) leaves the next one to be drawn.
    window->render();
    EXPECT_TRUE(window->renderIfChanged());
    window->invalidate();
    EXPECT_TRUE(window->renderIfChanged());
    expectPixel(140, 75, {1, 0, 0, 1}, "drawn again");
}

TEST_F(PixelTest, ViewportYDownOffsetAndParentColour) {
    auto layer = addLayer();
    Viewport v{0, 0, kW, kH, kW, -kH, -1, 1};  // origin top left, y down
    layer->setViewport(v);
    auto group = std::make_shared<Prop>();
    group->setColor({1, 0.5f, 1, 1});
    group->setLoc(20, 0);
    auto p = sprite(layer, solid(1, 1, {1, 1, 1, 1}), {0, 0, 20, 20});
    p->setParent(group);
    p->setLoc(0, 100);
    window->render();
    expectPixel(30, 110, {1, 0.5f, 1, 1}, "placed down from the top, tinted by its parent");
    expectPixel(30, 30, {0, 0, 0, 1}, "nothing at the top");

    // The same frame as a PNG screenshot, read back: same place, opaque.
    const testing::TemporaryFolder folder;
    const auto path = folder.file("shot.png");
    ASSERT_EQ(window->saveScreenshot(path), "");
    const auto shot = Texture::load(path);
    ASSERT_TRUE(shot) << shot.error;
    ASSERT_EQ(shot.value->width(), kW);
    const std::uint8_t* px = &shot.value->pixels()[(110u * kW + 30u) * 4u];
    EXPECT_EQ(px[0], 255);
    EXPECT_NEAR(px[1], 128, 2);
    EXPECT_EQ(px[3], 255);
    EXPECT_NE(window->saveScreenshot("/nonexistent-folder/x.png").find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST_F(PixelTest, ScissorClipsToItsRectangle) {
    auto layer = addLayer();
    auto p = sprite(layer, solid(1, 1, {1, 1, 1, 1}), {-50, -50, 50, 50});
    auto clip = std::make_shared<ScissorRect>();
    clip->rect = {-50, -50, 0, 50};
    p->setScissor(clip);
    window->render();
    expectPixel(75, 75, {1, 1, 1, 1}, "inside the scissor");
    expectPixel(125, 75, {0, 0, 0, 1}, "clipped");
}

TEST_F(PixelTest, BlendModes) {
    struct Case {
        const char* name;
        BlendMode mode;
        Color background, sprite;
        int copies;
        Color want;
    };
    const Case cases[] = {
        {"normal mixes by alpha", BlendMode::Normal, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, 1, {0.5f, 0, 0.5f, 1}},
        {"premultiplied takes the colour as it is", BlendMode::Premultiplied, {0, 0, 1, 1}, {0.5f, 0, 0, 0.5f}, 1,
         {0.5f, 0, 0.5f, 1}},
        {"additive overlap adds up", BlendMode::Add, {0.1f, 0.1f, 0.1f, 1}, {0.3f, 0.2f, 0.1f, 1}, 2,
         {0.7f, 0.5f, 0.3f, 1}},
        {"opacity fades an additive sprite", BlendMode::Add, {0, 0, 0, 1}, {1, 1, 1, 0.25f}, 1, {0.25f, 0.25f, 0.25f, 1}},
        {"source alpha additive", BlendMode::AlphaAdd, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 0.5f}, 1,
         {0.45f, 0.45f, 0.45f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->entries.clear();
        auto layer = addLayer();
        sprite(layer, solid(1, 1, c.background), {-100, -75, 100, 75});
        for (int i = 0; i < c.copies; ++i) {
            auto p = sprite(layer, solid(1, 1, {1, 1, 1, 1}), {-30, -30, 30, 30});
            p->setColor(c.sprite);
            p->setBlendMode(c.mode);
        }
        window->render();
        expectPixel(100, 75, c.want, c.name);
    }
}

TEST_F(PixelTest, BatchesOfOneColourMixedColoursAndPlainWhiteTintAlike) {
    auto layer = addLayer();
    sprite(layer, solid(1, 1, {0, 0, 1, 1}), {-100, -75, 100, 75});
    auto white = solid(1, 1, {1, 1, 1, 1});
    sprite(layer, white, {-100, -20, -60, 20})->setColor({1, 0, 0, 1});
    sprite(layer, white, {-60, -20, -20, 20})->setColor({0, 1, 0, 1});
    auto other = solid(1, 1, {1, 1, 1, 1});
    sprite(layer, other, {-20, -20, 20, 20})->setColor({1, 1, 0, 0.5f});
    sprite(layer, other, {20, -20, 60, 20})->setColor({1, 1, 0, 0.5f});
    sprite(layer, solid(1, 1, {1, 0, 0, 0.5f}), {60, -20, 100, 20});
    window->render();
    expectPixel(20, 75, {1, 0, 0, 1}, "first of a batch of two colours");
    expectPixel(60, 75, {0, 1, 0, 1}, "second of a batch of two colours");
    expectPixel(100, 75, {0.5f, 0.5f, 0.5f, 1}, "a batch of one translucent colour");
    expectPixel(140, 75, {0.5f, 0.5f, 0.5f, 1}, "the same colour again");
    expectPixel(180, 75, {0.5f, 0, 0.5f, 1}, "a translucent texture under white still blends");
    expectPixel(100, 20, {0, 0, 1, 1}, "background");
}

TEST_F(PixelTest, TextureCornerEntryShowsUprightWhenFlipped) {
    auto layer = addLayer();
    auto deck = std::make_shared<QuadList>(1);
    deck->setTexture(quadrants());
    deck->setRect(1, {-20, -20, 20, 20});
    const Vec2 upright[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    deck->setUVQuad(1, upright);
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    p->setIndex(1);
    p->setScl(1, -1);  // frames are y up, the layer y down
    p->setLoc(-50, 0);
    layer->insertProp(p);
    window->render();
    expectPixel(40, 65, {1, 0, 0, 1}, "top left");
    expectPixel(60, 65, {0, 1, 0, 1}, "top right");
    expectPixel(40, 85, {0, 0, 1, 1}, "bottom left");
    expectPixel(60, 85, {1, 1, 1, 1}, "bottom right");
}

// Upright squares that show their whole texture may be drawn as point sprites; they must cover
// the same pixels the same way as any quad, also where their centre lies off the window.
TEST_F(PixelTest, SquaresCoverTheirPixelsUprightAlsoOffTheEdge) {
    auto layer = addLayer();
    sprite(layer, quadrants(), {-60, -10, -40, 10});
    auto white = solid(1, 1, {1, 1, 1, 1});
    sprite(layer, white, {0, -4, 8, 4})->setColor({1, 0, 0, 1});
    sprite(layer, white, {20, -4, 28, 4})->setColor({0, 1, 0, 1});
    sprite(layer, solid(1, 1, {0, 0, 1, 1}), {-110, 30, -90, 50});
    window->render();
    expectPixel(45, 70, {1, 0, 0, 1}, "top left quadrant");
    expectPixel(55, 70, {0, 1, 0, 1}, "top right quadrant");
    expectPixel(45, 80, {0, 0, 1, 1}, "bottom left quadrant");
    expectPixel(55, 80, {1, 1, 1, 1}, "bottom right quadrant");
    struct Probe {
        int x, y;
        Color want;
    };
    const Probe probes[] = {
        {100, 71, {1, 0, 0, 1}}, {107, 78, {1, 0, 0, 1}}, {99, 75, {0, 0, 0, 1}},  {108, 75, {0, 0, 0, 1}},
        {104, 70, {0, 0, 0, 1}}, {104, 79, {0, 0, 0, 1}}, {124, 75, {0, 1, 0, 1}}, {0, 115, {0, 0, 1, 1}},
        {9, 106, {0, 0, 1, 1}},  {10, 115, {0, 0, 0, 1}},
    };
    for (const Probe& p : probes) expectPixel(p.x, p.y, p.want, "edges of small squares");
}

// An opaque background that maps its texels one to one onto the whole window may be copied into
// it; it shows the same texels the right way up, and what follows blends over it.
TEST_F(PixelTest, WholeWindowBackgroundShowsItsTexelsUnderWhatFollows) {
    constexpr int tw = kW + 10, th = kH + 20, left = 4, top = 6;
    auto level = [](int i) { return static_cast<std::uint8_t>(i * 5 % 256); };
    std::vector<std::uint8_t> px;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) px.insert(px.end(), {level(x), level(y), 0, 255});
    auto deck = std::make_shared<Quad>();
    deck->setTexture(Texture::fromStraightPixels(tw, th, std::move(px)));
    deck->setRect({-kW / 2.0f, -kH / 2.0f, kW / 2.0f, kH / 2.0f});
    deck->setUVRect({static_cast<float>(left) / tw, static_cast<float>(top) / th,
                     static_cast<float>(left + kW) / tw, static_cast<float>(top + kH) / th});
    auto layer = addLayer();
    auto background = std::make_shared<Prop>();
    background->setDeck(deck);
    background->setShader(Shader::TextureOnly);
    layer->insertProp(background);
    sprite(layer, solid(1, 1, {0, 0, 1, 0.5f}), {-10, -10, 10, 10});
    window->render();
    auto texel = [&](int x, int y, float keep) {
        return Color{level(left + x) / 255.0f * keep, level(top + y) / 255.0f * keep, 1 - keep, 1};
    };
    expectPixel(0, 0, texel(0, 0, 1), "top left");
    expectPixel(kW - 1, 0, texel(kW - 1, 0, 1), "top right");
    expectPixel(3, kH - 1, texel(3, kH - 1, 1), "bottom left");
    expectPixel(kW / 2, kH / 2, texel(kW / 2, kH / 2, 0.5f), "under a translucent sprite");

    layer->removeProp(background);
    window->setClearColor({0.2f, 0.4f, 0.6f, 1});
    window->render();
    expectPixel(0, 0, {0.2f, 0.4f, 0.6f, 1}, "the next frame without it is cleared");
}

// An opaque background replaces what lies below, half-transparent texels included, and a dimmed
// one is the texture times its colour.
TEST_F(PixelTest, TextureOnlyShaderDrawsUnblendedTimesItsColourAndReleasedTextureDrawsNothing) {
    auto layer = addLayer();
    sprite(layer, solid(1, 1, {1, 0, 0, 1}), {-100, -75, 100, 75});
    auto a = sprite(layer, solid(1, 1, {0, 1, 0, 1}), {-100, -75, -50, 75});
    a->setShader(Shader::TextureOnly);
    auto dimmed = sprite(layer, solid(1, 1, {0, 1, 0, 1}), {-50, -75, 0, 75});
    dimmed->setColor({0.5f, 0.5f, 0.5f, 1});
    dimmed->setShader(Shader::TextureOnly);
    auto half = sprite(layer, solid(1, 1, {0, 1, 0, 0.5f}), {0, -75, 50, 75});
    half->setShader(Shader::TextureOnly);
    auto tex = solid(1, 1, {1, 1, 1, 1});
    sprite(layer, tex, {50, -75, 100, 75});
    tex->release();
    window->render();
    expectPixel(25, 75, {0, 1, 0, 1}, "texture only");
    expectPixel(75, 75, {0, 0.5f, 0, 1}, "dimmed");
    expectPixel(125, 75, {0, 0.5f, 0, 1}, "unblended");
    expectPixel(175, 75, {1, 0, 0, 1}, "released");
}

TEST_F(PixelTest, MarkupColoursText) {
    auto font = OutlineFont::load(kFontPath);
    ASSERT_TRUE(font) << font.error;
    auto layer = addLayer();
    auto text = std::make_shared<TextBox>();
    text->setFont(font.value);
    text->setTextSize(60);
    text->setRect({-100, -75, 100, 75});
    text->setAlignment(Justify::Center, Justify::Center);
    text->setString("<c:ff0000>\xE2\x96\x88</><c:00ff00>\xE2\x96\x88</>");  // two full blocks
    layer->insertProp(text);
    window->render();
    const auto b = text->textBounds();
    ASSERT_TRUE(b.has_value());
    const auto first = text->textBounds(1);
    ASSERT_TRUE(first.has_value());
    const int y = static_cast<int>((first->y0 + first->y1) / 2 + kH / 2.0f);
    const int xRed = static_cast<int>((first->x0 + first->x1) / 2 + kW / 2.0f);
    const int xGreen = static_cast<int>((first->x1 + b->x1) / 2 + kW / 2.0f);
    expectPixel(xRed, y, {1, 0, 0, 1}, "first span");
    expectPixel(xGreen, y, {0, 1, 0, 1}, "second span");
}

TEST_F(PixelTest, RunLoopStepsOncePerFrameAndReleasesAtFrameEnd) {
    auto layer = addLayer();
    auto p = sprite(layer, solid(1, 1, {1, 1, 1, 1}), {-10, -10, 10, 10});
    int steps = 0;
    FrameClock clock([&] {
        ++steps;
        p->setLoc(static_cast<float>(steps) * 10, 0);
    });
    Input input(kW, kH);
    RunLoop loop(*window, input, clock);
    std::vector<int> frames;
    std::weak_ptr<Prop> dropped;
    loop.setFrameLimit(3);
    loop.setAfterRender([&](int frame) {
        frames.push_back(frame);
        if (frame == 2) {
            expectPixel(120, 75, {1, 1, 1, 1}, "frame 2 draws after step 2");
            auto gone = std::make_shared<Prop>();
            dropped = gone;
            releaseAtFrameEnd(gone);
        }
        if (frame == 3) {
            EXPECT_TRUE(dropped.expired()) << "destroyed at the end of frame 2";
        }
    });
    EXPECT_EQ(loop.run(), 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(PixelTest, ASeededParticleFrameIsLitWhereItsSpritesAreAndDarkElsewhere) {
    using O = ParticleOperand;
    using A = ParticleAttribute;
    auto init = std::make_shared<ParticleProgram>();
    init->add(particleOp(ParticleOpCode::Random, O::attribute(A::X), O::constant(-70), O::constant(70)));
    init->add(particleOp(ParticleOpCode::Random, O::attribute(A::Y), O::constant(-50), O::constant(50)));
    auto render = std::make_shared<ParticleProgram>();
    render->add(particleOp(ParticleOpCode::EmitSprite));
    render->add(particleOp(ParticleOpCode::Set, O::attribute(A::SpriteGreen), O::constant(0.5f)));
    render->add(particleOp(ParticleOpCode::Set, O::attribute(A::SpriteBlue), O::constant(0)));
    render->add(particleOp(ParticleOpCode::Set, O::attribute(A::SpriteRotation), O::constant(45)));
    auto deck = std::make_shared<Quad>();
    deck->setTexture(solid(1, 1, {1, 1, 1, 1}));
    deck->setRect({-4, -4, 4, 4});
    auto system = std::make_shared<ParticleSystem>(4, 4, 0, 1);
    ASSERT_TRUE(system->setState(1, {1, 1, init, render}));
    system->setDeck(deck);
    system->setBlendMode(BlendMode::Add);
    addLayer()->insertProp(system);
    ParticleSystem::seedRandom(2026);
    ASSERT_EQ(system->surge(4, 0, 0), 4);
    window->render();
    for (int i = 0; i < system->spriteCount(); ++i) {
        const int x = kW / 2 + static_cast<int>(std::lround(system->sprite(i).x));
        const int y = kH / 2 + static_cast<int>(std::lround(system->sprite(i).y));
        expectPixel(x, y, {1, 0.5f, 0, 1}, "a particle's sprite");
        // Turned by 45 degrees: the corner of the unturned square stays dark.
        expectPixel(x + 3, y + 3, {0, 0, 0, 1}, "outside the turned sprite");
    }
    expectPixel(0, 0, {0, 0, 0, 1}, "away from every particle");
    expectPixel(kW - 1, kH - 1, {0, 0, 0, 1}, "away from every particle");
}

TEST_F(PixelTest, AdditivePropsBatchByBlendAndDeckAndAddUpTheSame) {
    auto layer = addLayer();
    auto red = solid(1, 1, {0.25f, 0, 0, 1});
    auto green = solid(1, 1, {0, 0.25f, 0, 1});
    // Four overlapping squares, alternating texture and blend; a normal one on top of them all.
    for (int i = 0; i < 4; ++i) {
        auto p = sprite(layer, i % 2 ? green : red, {-20.0f + i * 5, -10, 20.0f + i * 5, 10});
        p->setBlendMode(i % 2 ? BlendMode::AlphaAdd : BlendMode::Add);
    }
    sprite(layer, solid(1, 1, {0, 0, 1, 1}), {60, -5, 70, 5});
    window->render();
    EXPECT_EQ(window->drawCallsLastFrame(), 3) << "one batch per blend and texture, then the normal one";
    expectPixel(100 + 10, 75, {0.5f, 0.5f, 0, 1}, "where all four add up");
    expectPixel(100 - 18, 75, {0.25f, 0, 0, 1}, "where only the first lies");
    expectPixel(100 + 65, 75, {0, 0, 1, 1}, "the normal prop");
}

// A texture read from a file lets its pixels go once uploaded and reads the file again for a new
// window's context; one whose file has gone by then draws nothing. Made pixels stay.
TEST_F(PixelTest, AFileTextureLetsItsPixelsGoOnceUploadedAndReadsThemAgainForANewWindow) {
    testing::TemporaryFolder folder;
    const std::string path = folder.file("orange.png");
    ASSERT_EQ(solidPng(path, {255, 128, 0, 255}), "");
    auto loaded = Texture::load(path);
    ASSERT_TRUE(loaded) << loaded.error;
    const std::shared_ptr<Texture> file = loaded.value;
    const auto made = solid(1, 1, {0, 0, 1, 1});
    auto layer = addLayer();
    sprite(layer, file, {-50, -20, 0, 20});
    sprite(layer, made, {10, -20, 50, 20});
    window->render();
    expectPixel(75, 75, {1, 128 / 255.0f, 0, 1}, "the file's texture");
    expectPixel(130, 75, {0, 0, 1, 1}, "the made texture");
    EXPECT_EQ(file->residentBytes(), 0u);
    EXPECT_GT(made->residentBytes(), 0u);

    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "the file read again" : "the file gone");
        if (!fileThere) std::filesystem::remove(path);
        window.reset();
        auto w = Window::open({"pixels again", kW, kH, false});
        ASSERT_TRUE(w) << w.error;
        window = w.value;
        window->setRenderList(list);
        window->render();
        expectPixel(75, 75, fileThere ? Color{1, 128 / 255.0f, 0, 1} : Color{0, 0, 0, 1}, "the file's texture");
        expectPixel(130, 75, {0, 0, 1, 1}, "the made texture");
        EXPECT_EQ(file->residentBytes(), 0u);
        EXPECT_EQ(file->empty(), !fileThere);
    }
}

// Light that covers the window many times over is summed in a smaller target and added in one
// pass: flat light adds up to what it would straight in the window, right up to the window's
// edges, and what is drawn before and after it keeps its place.
TEST_F(PixelTest, BitmapFontGlyphsShowTheirPageColoursTimesTheTextColour) {
    // A 16x8 page: "A" a red block, "B" a green one, each 8x8 and advancing 8.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) px.insert(px.end(), {std::uint8_t(x < 8 ? 255 : 0), std::uint8_t(x < 8 ? 0 : 255), 0, 255});
    const auto description = BitmapFontDescription::parse(
        "info size=8\ncommon lineHeight=8 base=8 scaleW=16 scaleH=8 pages=1\npage id=0 file=\"blocks.png\"\n"
        "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n"
        "char id=66 x=8 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n",
        "blocks.fnt");
    ASSERT_TRUE(description) << description.error;
    const auto font = BitmapFont::make(*description.value, {Texture::fromStraightPixels(16, 8, std::move(px))}, "blocks.fnt");
    ASSERT_TRUE(font) << font.error;
    auto layer = addLayer();
    auto text = std::make_shared<TextBox>();
    text->setFont(font.value);
    text->setTextSize(40);  // five times the size it was drawn at
    text->setRect({-40, -20, 40, 20});
    text->setString("AB");
    layer->insertProp(text);
    window->render();
    expectPixel(80, 75, {1, 0, 0, 1}, "the page's red under white text");
    expectPixel(120, 75, {0, 1, 0, 1}, "the page's green");
    text->setColor({0.5f, 1, 1, 1});
    window->render();
    expectPixel(80, 75, {0.5f, 0, 0, 1}, "red times the text colour");
    expectPixel(120, 75, {0, 1, 0, 1}, "green times the text colour");
}

TEST_F(PixelTest, HeavyLightIsSummedInASmallerTargetAndAddsUpTheSame) {
    auto layer = addLayer();
    sprite(layer, solid(1, 1, {0.25f, 0.25f, 0.25f, 1}), {-100, -75, 0, 75});  // the left half, under the light
    auto light = solid(1, 1, {10 / 255.0f, 5 / 255.0f, 0, 1});
    // 24 quads past the window's sides and top, down to window row 110: eight times the window.
    for (int i = 0; i < 24; ++i) sprite(layer, light, {-130, -95, 130, 35})->setBlendMode(BlendMode::Add);
    sprite(layer, solid(1, 1, {0, 0, 1, 1}), {50, -15, 70, 5});  // over the light
    // A second run, over the blue too, past the bottom from window row 130: in a target of its own.
    auto blue = solid(1, 1, {0, 0, 8 / 255.0f, 1});
    for (int i = 0; i < 24; ++i) sprite(layer, blue, {-130, 55, 130, 95})->setBlendMode(BlendMode::Add);
    window->render();
    EXPECT_EQ(window->drawCallsLastFrame(), 6) << "each run into its target and its sum, the grey, the blue";
    const Color sum{240 / 255.0f, 120 / 255.0f, 0, 1}, onGrey{1, 184 / 255.0f, 64 / 255.0f, 1};
    for (const auto& [x, y] : {std::pair{199, 0}, {199, 96}, {150, 50}, {101, 0}})
        expectPixel(x, y, sum, "light over black");
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 96}, {50, 50}, {98, 10}}) expectPixel(x, y, onGrey, "light over grey");
    expectPixel(160, 70, {0, 0, 1, 1}, "the blue drawn after the light");
    expectPixel(150, 120, {0, 0, 0, 1}, "between the runs");
    expectPixel(50, 120, {0.25f, 0.25f, 0.25f, 1}, "between the runs");
    expectPixel(150, 149, {0, 0, 192 / 255.0f, 1}, "the second run");
    expectPixel(0, 140, {0.25f, 0.25f, 1, 1}, "the second run over grey");
}

// The optional passes are only faster ways: a frame that gives each of them work looks the same
// with any one left out, byte for byte but for the light target, which sums at a lower
// resolution (flat light, so only its filtering could show).
TEST_F(PixelTest, EachOptionalPassDrawsWhatThePlainWayDraws) {
    auto layer = addLayer();
    auto background = sprite(layer, gradient(), {-100, -75, 100, 75});
    background->setShader(Shader::TextureOnly);
    auto squares = quadrants();
    for (int i = 0; i < 6; ++i) sprite(layer, squares, {-90.0f + 25 * i, -60, -70.0f + 25 * i, -40});
    auto light = solid(1, 1, {6 / 255.0f, 3 / 255.0f, 1 / 255.0f, 1});
    for (int i = 0; i < 12; ++i) sprite(layer, light, {-120, -90, 120, 90})->setBlendMode(BlendMode::Add);
    window->render();
    int w = 0, h = 0;
    const auto all = window->framePixels(w, h);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kW * kH * 4));
    const struct {
        RenderPass pass;
        int tolerance;
    } cases[] = {{kBackgroundCopy, 0}, {kPointSprites, 0}, {kLightTarget, 1}, {kLightTrim, 1}};
    for (const auto& c : cases) EXPECT_LE(worstDifferenceWithout(c.pass, all), c.tolerance) << "without pass " << c.pass;
}

// Light with clear texels around what shows, summed in a target at half the side: its quads cut to
// what shows and sampled nearest, in strips, adds up to what it would straight in the window.
// Each texel of it covers a whole texel of the target, where nearest and linear sampling agree.
TEST_F(PixelTest, FramedLightCutAndSampledNearestInATargetAddsUpTheSame) {
    auto layer = addLayer();
    sprite(layer, gradient(), {-100, -75, 100, 75})->setShader(Shader::TextureOnly);
    auto light = solid(1, 1, {6 / 255.0f, 3 / 255.0f, 1 / 255.0f, 1});
    // Three windows of flat light, past the edges: summed at half the side.
    for (int i = 0; i < 3; ++i) sprite(layer, light, {-110, -85, 110, 85})->setBlendMode(BlendMode::Add);
    auto framed = framedSolid({40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 1});
    // Window pixels 40 to 48 across and 34 to 42 down, and so on: two pixels a texel.
    for (int i = 0; i < 5; ++i)
        sprite(layer, framed, {-60.0f + 24 * i, -41, -52.0f + 24 * i, -33})->setBlendMode(BlendMode::Add);
    const unsigned passes = kAllPasses | kLightStrips | kLightNearest;
    window->setRenderPasses(passes);
    window->render();
    EXPECT_EQ(window->drawCallsLastFrame(), 7) << "the gradient, both batches into each strip's target, each strip's sum";
    int w = 0, h = 0;
    const auto all = window->framePixels(w, h);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kW * kH * 4));
    expectPixel(92, 38, {(92 + 18 + 40) / 255.0f, (38 + 9 + 80) / 255.0f, (60 + 3 + 120) / 255.0f, 1},
                "the middle framed light's centre over the gradient");
    expectPixel(88, 38, {(88 + 18) / 255.0f, (38 + 9) / 255.0f, (60 + 3) / 255.0f, 1}, "its clear frame");
    for (unsigned pass : {kLightTarget, kLightStrips, kLightNearest, kLightTrim})
        EXPECT_LE(worstDifferenceWithout(pass, all, passes), 1) << "without pass " << pass;
    window->setRenderPasses(kAllPasses);
}

// The first batches that drew the same in the frame before come from a copy of them: each frame
// must be the one drawn without the copy, byte for byte, whatever changes above or among them.
TEST_F(PixelTest, StillBatchesFromTheirCopyDrawWhatDrawingThemDraws) {
    auto layer = addLayer();
    sprite(layer, gradient(), {-100, -75, 100, 75})->setShader(Shader::TextureOnly);
    auto board = sprite(layer, solid(2, 2, {0.2f, 0.6f, 0.2f, 0.9f}), {-60, -50, 60, 50});
    sprite(layer, quadrants(), {-50, -40, -10, 0})->setRot(0, 0, 12);
    auto glow = sprite(layer, solid(4, 4, {0.3f, 0.2f, 0.1f, 1}), {10, 10, 40, 40});
    glow->setBlendMode(BlendMode::Add);
    auto ghost = sprite(layer, solid(1, 1, {1, 1, 1, 0.6f}), {20, -30, 44, -6});
    ghost->setPriority(10);
    const struct {
        const char* what;
        std::function<void()> change;
        bool fromCopy;
    } cases[] = {
        {"nothing else", [] {}, true},
        {"one below changes", [&] { board->setColor({1, 0.8f, 0.8f, 1}); }, true},
        {"the clear colour", [&] { window->setClearColor({0.1f, 0, 0, 1}); }, true},
        {"light among them moves", [&] { glow->setLoc(-4, 2); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The top one wobbles every frame: the copy is made of what lies below it at the second
        // frame, and shown at the third.
        float wobble = 0;
        for (int frame = 0; frame < 3; ++frame) {
            ghost->setRot(0, 0, wobble += 2.5f);
            window->render();
        }
        EXPECT_EQ(window->stillBatchesLastFrame() > 0, c.fromCopy);
        EXPECT_LT(window->stillBatchesLastFrame(), window->lastDrawList().batches().size()) << "not the wobbling one";
        int w = 0, h = 0;
        const auto fromCopy = window->framePixels(w, h);
        window->setRenderPasses(kAllPasses & ~kStillCopy);
        window->render();
        EXPECT_EQ(window->stillBatchesLastFrame(), 0u);
        const auto drawn = window->framePixels(w, h);
        window->setRenderPasses(kAllPasses);
        ASSERT_EQ(fromCopy.size(), drawn.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) differing += fromCopy[i] != drawn[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

// A frame that changed in part is drawn only there, over the frame before; it must be the frame
// drawn whole, byte for byte. Each change is drawn that way from a frame drawn whole, then drawn
// whole again to compare.
TEST_F(PixelTest, AFrameDrawnWhereItChangedIsTheFrameDrawnWhole) {
    auto layer = addLayer();
    sprite(layer, gradient(), {-100, -75, 100, 75})->setShader(Shader::TextureOnly);
    auto squares = quadrants();
    auto piece = sprite(layer, squares, {-20, -20, 20, 20});
    auto twin = sprite(layer, squares, {40, -60, 60, -40});
    auto glow = sprite(layer, solid(4, 4, {0.3f, 0.2f, 0.1f, 1}), {30, 20, 50, 40});
    glow->setBlendMode(BlendMode::Add);
    auto clipped = sprite(layer, solid(1, 1, {1, 1, 0, 0.5f}), {-90, 30, -50, 70});
    auto clip = std::make_shared<ScissorRect>();
    clip->rect = {-80, 40, -60, 75};
    clipped->setScissor(clip);
    std::vector<std::shared_ptr<Prop>> heavy;
    const struct {
        const char* what;
        std::function<void()> change;
        std::size_t areas;  // drawn in that many; 0 for whole
    } cases[] = {
        {"moved a fraction of a pixel", [&] { piece->setLoc(0.4f, 0.7f); }, 1},
        {"turned", [&] { piece->setRot(0, 0, 17); }, 1},
        {"scaled and tinted", [&] { piece->setScl(1.3f, 0.8f), piece->setColor({1, 0.5f, 0.5f, 0.8f}); }, 1},
        {"light moved", [&] { glow->setLoc(-7.5f, 3); }, 1},
        {"two far apart", [&] { piece->setLoc(1, 1), twin->setColor({0.5f, 1, 1, 1}); }, 2},
        {"moved under a scissor", [&] { clipped->setLoc(4, -6); }, 1},
        // The two share a batch, which has fewer quads: both places are drawn.
        {"one of a batch hidden", [&] { twin->setVisible(false); }, 2},
        {"heavy light comes", [&] {
             for (int i = 0; i < 12; ++i) {
                 heavy.push_back(sprite(layer, solid(1, 1, {6 / 255.0f, 3 / 255.0f, 1 / 255.0f, 1}), {-120, -90, 120, 90}));
                 heavy.back()->setBlendMode(BlendMode::Add);
             }
         }, 0},
        {"a small move under heavy light", [&] { piece->setLoc(3, 2); }, 0},
        {"heavy light goes", [&] {
             for (const auto& p : heavy) layer->removeProp(p);
         }, 0},
        {"a small move once it has gone", [&] { piece->setLoc(5, 2); }, 1},
        {"grown past half the window", [&] { piece->setScl(4, 4); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->renderIfChanged());
        EXPECT_TRUE(window->areasDrawnLastFrame().empty()) << "the frame before is drawn whole";
        c.change();
        ASSERT_TRUE(window->renderIfChanged());
        EXPECT_EQ(window->areasDrawnLastFrame().size(), c.areas);
        int w = 0, h = 0;
        const auto inPart = window->framePixels(w, h);
        window->render();
        const auto whole = window->framePixels(w, h);
        ASSERT_EQ(inPart.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            if (inPart[i] != whole[i] && differing++ == 0) ADD_FAILURE() << "first at " << i / 4 % kW << ", " << i / 4 / kW;
        EXPECT_EQ(differing, 0u);
    }
    // Without the pass, a change in part is drawn whole.
    window->setRenderPasses(kAllPasses & ~kPartialRedraw);
    window->renderIfChanged();
    piece->setLoc(6, 2);
    ASSERT_TRUE(window->renderIfChanged());
    EXPECT_TRUE(window->areasDrawnLastFrame().empty());
    window->setRenderPasses(kAllPasses);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A 3x3 image: red corners, green edges, a blue middle.
std::shared_ptr<Texture> patchImage() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool cornerX = x != 1, cornerY = y != 1;
            const bool corner = cornerX && cornerY, middle = !cornerX && !cornerY;
            const std::uint8_t c[4] = {static_cast<std::uint8_t>(corner ? 255 : 0),
                                       static_cast<std::uint8_t>(!corner && !middle ? 255 : 0),
                                       static_cast<std::uint8_t>(middle ? 255 : 0), 255};
            px.insert(px.end(), c, c + 4);
        }
    auto t = Texture::fromStraightPixels(3, 3, std::move(px));
    t->setFilter(Texture::Filter::Nearest);
    return t;
}

TEST_F(PixelTest, StretchPatchKeepsItsCornersWhileTheMiddleStretches) {
    auto layer = addLayer();
    // A 30 by 30 deck scaled to 150 by 90: the corners stay 10 by 10 pixels.
    auto deck = std::make_shared<StretchPatch>();
    deck->setTexture(patchImage());
    deck->setRect({-15, -15, 15, 15});
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    p->setScl(5, 3);
    layer->insertProp(p);
    window->render();
    // The patch covers x 25..175, y 30..120 of the window.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, black{0, 0, 0, 1};
    expectPixel(27, 32, red, "top-left corner");
    expectPixel(33, 38, red, "the corner's far pixel");
    expectPixel(37, 32, green, "just past the corner: the top edge");
    expectPixel(172, 117, red, "bottom-right corner");
    expectPixel(162, 117, green, "bottom edge");
    expectPixel(27, 75, green, "left edge");
    expectPixel(100, 75, blue, "the middle fills the rest");
    expectPixel(40, 45, blue, "the middle reaches the corner's inner edge");
    expectPixel(20, 75, black, "nothing outside");
}

TEST(StretchPatchEdges, FixedPartsKeepTheirScaledLength) {
    const std::vector<StretchPatch::Span> thirds = {{1, false}, {1, true}, {1, false}};
    struct Case {
        const char* what;
        std::vector<StretchPatch::Span> spans;
        float scale;
        std::vector<float> edges;  // of a side from -15 to 15
    } cases[] = {
        {"unscaled", thirds, 1, {-15, -5, 5, 15}},
        {"scaled up", thirds, 5, {-15, -13, 13, 15}},
        {"scaled down past the fixed parts", thirds, 0.5f, {-15, 0, 0, 15}},
        {"a quarter either side", {{0.25f, false}, {0.5f, true}, {0.25f, false}}, 1, {-15, -7.5f, 7.5f, 15}},
        {"nothing stretches", {{1, false}, {1, false}}, 4, {-15, 0, 15}},
    };
    for (const auto& c : cases) {
        const auto got = StretchPatch::edges(c.spans, -15, 15, c.scale);
        ASSERT_EQ(got.size(), c.edges.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.edges[i], 1e-4) << c.what << " " << i;
    }
}


}  // namespace
}  // namespace engine

namespace engine {
namespace {

const char* kMeshVertex = R"(
uniform mat4 transform;
uniform vec4 ucolor;
attribute vec4 position;
attribute vec4 color;
varying vec4 v;
void main() { gl_Position = transform * position; v = color * ucolor; }
)";

// A mesh corner to corner: red at the left, blue at the right.
std::shared_ptr<Prop> gradientMesh(const std::shared_ptr<Layer>& layer, std::shared_ptr<const ShaderProgram> shader) {
    auto deck = std::make_shared<VertexMesh>();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    deck->setVertices({{{-100, -75}, red}, {{100, -75}, blue}, {{100, 75}, blue}, {{-100, 75}, red}});
    deck->setShader(std::move(shader));
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    layer->insertProp(p);
    return p;
}

TEST_F(PixelTest, MeshesDrawThroughTheirShaderAndFallBackWhenItFails) {
    struct Case {
        const char* what;
        const char* fragment;
        Color left, middle, right;
    } cases[] = {
        {"the vertex colours interpolated", "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }",
         {1, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}},
        {"the program's own colouring", "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }",
         {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}},
        {"a program that does not compile: the renderer's shading",
         "precision mediump float; varying vec4 v; void main() { gl_FragColor = v + ucolor + nonsense; }",
         {1, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        list = std::make_shared<RenderList>();
        window->setRenderList(list);
        auto made = ShaderProgram::make(c.what, kMeshVertex, c.fragment);
        ASSERT_TRUE(made) << made.error;
        auto layer = addLayer();
        gradientMesh(layer, made.value);
        window->render();
        expectPixel(1, 75, c.left, c.what);
        expectPixel(100, 75, c.middle, c.what);
        expectPixel(198, 75, c.right, c.what);
    }
}

// The renderer keeps a mesh: its prop's transform and colour reach it as uniforms, and a change of
// its vertices shows in the next frame; with its own program or the renderer's shading alike.
TEST_F(PixelTest, ARetainedMeshFollowsItsPropAndItsNewVertices) {
    auto made = ShaderProgram::make("mesh", kMeshVertex,
                                    "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }");
    ASSERT_TRUE(made) << made.error;
    for (const auto& program : {made.value, std::shared_ptr<ShaderProgram>()}) {
        SCOPED_TRACE(program ? "its program" : "the renderer's shading");
        list = std::make_shared<RenderList>();
        window->setRenderList(list);
        auto layer = addLayer();
        auto deck = std::make_shared<VertexMesh>();
        const Color white{1, 1, 1, 1};
        deck->setVertices({{{-10, -10}, white}, {{10, -10}, white}, {{10, 10}, white}, {{-10, 10}, white}});
        deck->setShader(program);
        auto p = std::make_shared<Prop>();
        p->setDeck(deck);
        p->setLoc(50, 20);  // window (150, 95)
        p->setColor({1, 0.5f, 0, 1});
        layer->insertProp(p);
        window->render();
        expectPixel(150, 95, {1, 0.5f, 0, 1}, "tinted by its prop");
        expectPixel(136, 95, {0, 0, 0, 1}, "beside it");
        // Turned an eighth and doubled: a diamond reaching 28 pixels along the axes.
        p->setRot(0, 0, 45);
        p->setScl(2, 2);
        window->render();
        expectPixel(150 + 25, 95, {1, 0.5f, 0, 1}, "the diamond's right point");
        expectPixel(150 + 18, 95 + 18, {0, 0, 0, 1}, "outside the diamond's side");
        deck->setVertices({{{-10, -10}, {1, 0, 1, 1}}, {{10, -10}, {1, 0, 1, 1}}, {{10, 10}, {1, 0, 1, 1}}});
        window->render();
        expectPixel(150 + 25, 95, {1, 0, 0, 1}, "new vertices, tinted");
    }
}

TEST(ShaderProgramSources, RefusedWithAnErrorNamingThem) {
    const std::string fragment = "varying vec4 v; void main() { gl_FragColor = v; }";
    struct Case {
        const char* what;
        std::string vertex, fragment;
    } cases[] = {
        {"empty", "", fragment},
        {"no transform", "attribute vec4 position; attribute vec4 color; uniform vec4 ucolor;", fragment},
        {"no ucolor", "uniform mat4 transform; attribute vec4 position; attribute vec4 color;", fragment},
        {"too long", std::string(kMeshVertex) + std::string(ShaderProgram::kMaxSourceBytes, ' '), fragment},
        {"a zero byte", std::string(kMeshVertex) + std::string(1, '\0'), fragment},
    };
    for (const auto& c : cases) {
        const auto made = ShaderProgram::make("shaders/x.vsh", c.vertex, c.fragment);
        EXPECT_FALSE(made) << c.what;
        EXPECT_EQ(made.error.rfind("shaders/x.vsh: ", 0), 0u) << c.what << ": " << made.error;
    }
    EXPECT_TRUE(ShaderProgram::make("ok", kMeshVertex, fragment));
}

TEST(VertexMeshIndices, FansShareTheFirstVertexListsTakeThreesAndBoundsCoverTheVertices) {
    VertexMesh mesh;
    EXPECT_FALSE(mesh.bounds(1));
    mesh.setVertices({{{0, 0}, {}}, {{4, 0}, {}}, {{4, 3}, {}}, {{0, 3}, {}}, {{-1, 2}, {}}});
    EXPECT_EQ(mesh.triangleIndices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    mesh.setPrimitive(VertexMesh::Primitive::Triangles);
    EXPECT_EQ(mesh.triangleIndices(), (std::vector<std::uint32_t>{0, 1, 2}));
    const auto b = mesh.bounds(1);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->x0, -1);
    EXPECT_FLOAT_EQ(b->y1, 3);
}


// A window given another size than its picture shows the picture whole, in its own shape, with
// bars in the clear colour; a click where a square shows lands on that square in the picture.
TEST(LetterboxedWindow, PictureKeepsItsShapeAndThePointerFollowsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case {
        int windowW, windowH;
        int x, y, w, h;  // where the picture must show in the window
    };
    const Case cases[] = {
        {kW, kH, 0, 0, kW, kH},               // the picture's own size
        {2 * kW, kH, kW / 2, 0, kW, kH},      // wider: bars left and right
        {kW, 2 * kH, 0, kH / 2, kW, kH},      // higher: bars above and below
        {3 * kW, 2 * kH, kW / 2, 0, 2 * kW, 2 * kH},  // larger and wider: scaled twice, bars at the sides
        {kW / 2, kH, 0, kH / 4, kW / 2, kH / 2},      // narrower: scaled down, bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        auto opened = Window::open({"letterbox", kW, kH, false, c.windowW, c.windowH});
        ASSERT_TRUE(opened) << opened.error;
        Window& window = *opened.value;
        window.setClearColor({0, 0, 0, 1});
        auto list = std::make_shared<RenderList>();
        auto layer = std::make_shared<Layer>();
        layer->setViewport({0, 0, kW, kH, kW, -kH, 0, 0});
        // The square's layer shows only the picture's top left quarter: its scissor moves too.
        auto corner = std::make_shared<Layer>();
        corner->setViewport({0, 0, kW / 2, kH / 2, kW / 2, -kH / 2, 0, 0});
        list->add(layer);
        list->add(corner);
        window.setRenderList(list);
        auto add = [](const std::shared_ptr<Layer>& to, Color colour, Rect r) {
            auto deck = std::make_shared<Quad>();
            deck->setTexture(solid(1, 1, colour));
            deck->setRect(r);
            auto p = std::make_shared<Prop>();
            p->setDeck(deck);
            to->insertProp(p);
            return p;
        };
        add(layer, {1, 0, 0, 1}, {-kW, -kH, kW, kH});
        // From picture (20, 17.5) to (120, 97.5), cut by its layer's window at x 100 and y 75.
        const auto square = add(corner, {0, 1, 0, 1}, {-30, -20, 70, 60});
        window.render();

        int fw = 0, fh = 0;
        const std::vector<std::uint8_t> px = window.framePixels(fw, fh);
        ASSERT_EQ(fw, c.windowW);
        ASSERT_EQ(fh, c.windowH);
        auto at = [&](int x, int y) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * fw + x) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        const std::array<int, 3> black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0};
        const double s = static_cast<double>(c.w) / kW;
        auto windowX = [&](double pictureX) { return static_cast<int>(c.x + pictureX * s); };
        auto windowY = [&](double pictureY) { return static_cast<int>(c.y + pictureY * s); };
        if (c.x > 0) {
            EXPECT_EQ(at(c.x - 1, c.windowH / 2), black) << "left bar";
            EXPECT_EQ(at(c.x + c.w, c.windowH / 2), black) << "right bar";
        }
        if (c.y > 0) {
            EXPECT_EQ(at(c.windowW / 2, c.y - 1), black) << "top bar";
            EXPECT_EQ(at(c.windowW / 2, c.y + c.h), black) << "bottom bar";
        }
        EXPECT_EQ(at(c.x, c.y + c.h - 1), red) << "the picture's bottom left corner";
        EXPECT_EQ(at(c.x + c.w - 1, c.y), red) << "its top right corner";
        EXPECT_EQ(at(windowX(40), windowY(30)), green) << "the square";
        EXPECT_EQ(at(windowX(95), windowY(70)), green) << "the square up to its layer's corner";
        EXPECT_EQ(at(windowX(105), windowY(30)), red) << "the square is cut at its layer's right edge";
        EXPECT_EQ(at(windowX(40), windowY(80)), red) << "and at its bottom edge";

        Input input(kW, kH);
        int shownW = 0, shownH = 0;
        window.windowSize(shownW, shownH);
        input.setWindowSize(shownW, shownH);
        std::vector<InputEvent> got;
        input.setHandler([&](const InputEvent& e) { got.push_back(e); });
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.clicks = 1;
        click.button.x = windowX(40);
        click.button.y = windowY(30);
        input.handle(click);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].x, 40, 1) << "the click lands on the square";
        EXPECT_NEAR(got[0].y, 30, 1);

        // A change drawn only where it happened lands inside the bars as the whole frame does.
        window.renderIfChanged();
        square->setLoc(-7, 5);
        ASSERT_TRUE(window.renderIfChanged());
        EXPECT_EQ(window.areasDrawnLastFrame().size(), 1u);
        const std::vector<std::uint8_t> inPart = window.framePixels(fw, fh);
        window.render();
        EXPECT_TRUE(inPart == window.framePixels(fw, fh)) << "the frame drawn in part is the frame drawn whole";
    }
}

}  // namespace
}  // namespace engine

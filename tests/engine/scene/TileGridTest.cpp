/*
 * Renders tile grids into an offscreen window and checks the pixels, draw calls and vertex counts
 * that come out. The fixture opens the window and gives it a render list; show wraps a grid in a
 * prop and a layer and adds that to the list, and each render then draws what the list holds.
 * Cells are addressed from 1, and the four-colour texture makes each tile number recognisable by
 * its colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TileGrid.h"
#include "support/ExpectPixel.h"

namespace engine {
namespace {

constexpr int kW = 120;
constexpr int kH = 90;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// A 2x2 image cut into four 1x1 tiles: 1 red, 2 green, 3 blue, 4 white.
std::shared_ptr<Texture> fourTiles() {
    // Four bytes a pixel, red, green, blue, alpha, with the top row first: red and green above,
    // blue and white below.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto t = Texture::fromStraightPixels(2, 2, std::move(px));
    // A tile is a single texel, so a filter that blends neighbours would mix the colours and the
    // pixel checks would fail.
    t->setFilter(Texture::Filter::Nearest);
    return t;
}

std::shared_ptr<TileGrid> grid(int columns, int rows, float cell) {
    auto g = std::make_shared<TileGrid>();
    g->setTexture(fourTiles());
    // The order of these texture rectangles defines the numbers: the first is tile 1, since a cell
    // without a tile needs a value of its own.
    g->setTiles({{0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}});
    g->setSize(columns, rows, cell, cell);
    return g;
}

class TileGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the window opens, because SDL reads the variable when its video part
        // starts. It lets the tests run without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto w = Window::open({"tiles", kW, kH, false});
        ASSERT_TRUE(w) << w.error;
        window = w.value;
        list = std::make_shared<RenderList>();
        window->setRenderList(list);
    }
    // Origin at the top left, y down, one unit a pixel.
    std::shared_ptr<Prop> show(const std::shared_ptr<TileGrid>& g) {
        auto layer = std::make_shared<Layer>();
        layer->setViewport({0, 0, kW, kH, kW, -kH, -1, 1});
        auto prop = std::make_shared<Prop>();
        prop->setDeck(g);
        layer->insertProp(prop);
        // The list is what keeps the layer, and through it the prop, in the scene after this
        // function returns.
        list->add(layer);
        return prop;
    }
    // The leading :: selects the shared helper; without it the name would find this member.
    void expectPixel(int x, int y, Color want, const char* what) { ::expectPixel(*window, x, y, want, what); }
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderList> list;
};

TEST_F(TileGridTest, CellsShowTheirTilesAndEmptyOrForeignNumbersNothing) {
    auto g = grid(4, 2, 20);
    // Row 1: tiles 1 2 3 4; row 2: empty, past the last tile, a number with the top bit set, 1.
    for (int x = 1; x <= 4; ++x) g->setTile(x, 1, static_cast<std::uint32_t>(x));
    g->setTile(2, 2, 5);
    // The low bits alone spell tile 1, so a grid that dropped the top bit would show red here.
    g->setTile(3, 2, 0x80000001u);
    g->setTile(4, 2, 1);
    g->setTile(9, 9, 1);  // outside: ignored
    show(g);
    window->render();
    const std::vector<std::pair<Color, const char*>> row1 = {
        {kRed, "tile 1"}, {kGreen, "tile 2"}, {kBlue, "tile 3"}, {kWhite, "tile 4"}};
    // The cells are 20 pixels wide, so 10 + 20 * x probes their centres, away from the edges.
    for (int x = 0; x < 4; ++x)
        expectPixel(10 + 20 * x, 10, row1[static_cast<std::size_t>(x)].first, row1[x].second);
    expectPixel(10, 30, kBlack, "an empty cell");
    expectPixel(30, 30, kBlack, "a number past the last tile");
    expectPixel(50, 30, kBlack, "a flipped gid");
    expectPixel(70, 30, kRed, "tile 1 again");
    expectPixel(100, 10, kBlack, "right of the grid");
    expectPixel(10, 60, kBlack, "below the grid");
}

TEST_F(TileGridTest, RepeatFillsTheWindowEitherWay) {
    auto g = grid(2, 1, 20);
    g->setTile(1, 1, 1);
    g->setTile(2, 1, 2);
    auto prop = show(g);
    prop->setLoc(-30, 0);  // the pattern starts left of the window
    g->setRepeat(true, true);
    window->render();
    // x - (-30) over 40: red for 0..20, green for 20..40.
    expectPixel(5, 5, kGreen, "x 35 of the pattern");
    expectPixel(15, 5, kRed, "x 45, the second copy");
    expectPixel(115, 85, kGreen, "far corner, repeated both ways");
    // The grid is already on show, so this also checks that a changed setting reaches the next
    // frame.
    g->setRepeat(true, false);
    window->render();
    expectPixel(15, 5, kRed, "along x");
    expectPixel(15, 45, kBlack, "not along y");
}

TEST_F(TileGridTest, AGridIsOneBatchAndOnlyCellsInViewAreDrawn) {
    auto g = grid(200, 200, 8);
    for (int y = 1; y <= 200; ++y)
        for (int x = 1; x <= 200; ++x) g->setTile(x, y, static_cast<std::uint32_t>((x + y) % 4 + 1));
    show(g);
    window->render();
    EXPECT_EQ(window->drawCallsLastFrame(), 1);
    ASSERT_EQ(window->lastDrawList().batches().size(), 1u);
    // 120 by 90 pixels of 8-pixel cells: 15 by 12 (11.25 rounded up) cells.
    EXPECT_EQ(window->lastDrawList().vertices().size(), 15u * 12u * 4u);

    // This grid has a texture object of its own and sits in its own layer, so it cannot join the
    // first grid's batch.
    auto second = grid(10, 10, 8);
    second->setTile(1, 1, 3);
    show(second);
    window->render();
    EXPECT_EQ(window->drawCallsLastFrame(), 2) << "one batch per grid layer";
    expectPixel(4, 4, kBlue, "the upper layer's cell");
}

}  // namespace
}  // namespace engine

/*
 * Checks that a drawing surface records commands and runs them later, so that its size and colour
 * are taken when it draws and not when a command is recorded. Several cases replay the commands
 * into a pen that turns its calls into text and compare the lines with literals. The rounded
 * shapes are checked as bare points from static functions, and the last case goes through a layer
 * into a vertex list. A replay that draws something opens with three set-up calls for colour,
 * width and point size, so recorded commands start at index 3.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FrameEnd.h"
#include "engine/graphics/DrawList.h"
#include "sv/display/Graphics.h"
#include "sv/display/Layer.h"

namespace {

using sv::Graphics;

// Writes every pen call as a line of text.
class RecordingPen final : public sv::GraphicsPen {
  public:
    // One entry for each pen call in call order, so a test can pin down the order as well as the
    // arguments.
    std::vector<std::string> calls;

    void setPenColor(const engine::Color& c) override { note("color", {c.r, c.g, c.b, c.a}); }
    void setPenWidth(float w) override { note("width", {w}); }
    void setPointSize(float s) override { note("point", {s}); }
    void drawLines(std::span<const engine::Vec2> p) override { note("lines", flat(p)); }
    void drawPoints(std::span<const engine::Vec2> p) override { note("points", flat(p)); }
    void drawRect(const engine::Rect& r) override { note("rect", {r.x0, r.y0, r.x1, r.y1}); }
    void fillRect(const engine::Rect& r) override { note("fillRect", {r.x0, r.y0, r.x1, r.y1}); }
    void drawEllipse(engine::Vec2 c, float rx, float ry, int steps) override {
        note("ellipse", {c.x, c.y, rx, ry, static_cast<float>(steps)});
    }
    void fillEllipse(engine::Vec2 c, float rx, float ry, int steps) override {
        note("fillEllipse", {c.x, c.y, rx, ry, static_cast<float>(steps)});
    }
    void fillFan(std::span<const engine::Vec2> p) override { note("fan", flat(p)); }

  private:
    static std::vector<float> flat(std::span<const engine::Vec2> p) {
        std::vector<float> v;
        for (const auto& q : p) v.insert(v.end(), {q.x, q.y});
        return v;
    }
    // The stream's default format keeps six significant digits and drops trailing zeros: 40 has no
    // decimal point, and 100001 just fits without an exponent. Expected strings have to be written
    // in that form.
    void note(const char* what, std::vector<float> values) {
        std::ostringstream line;
        line << what;
        for (float v : values) line << ' ' << v;
        calls.push_back(line.str());
    }
};

std::vector<std::string> replayed(const Graphics& g) {
    RecordingPen pen;
    g.replay(pen);
    return pen.calls;
}

class GraphicsTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::endFrame(); }
};

TEST_F(GraphicsTest, ASurfaceWithoutCommandsDrawsNothing) {
    auto g = Graphics::create({{"size", sv::List{40, 20}}});
    EXPECT_TRUE(replayed(*g).empty());
}

TEST_F(GraphicsTest, ReplayStartsThePenAtTheSurfaceColourAndReadsColourAndSizeAtDrawTime) {
    auto g = Graphics::create();
    g->setSize(40, 20);
    g->setColor(1, 1, 1, 0.5);
    // The recorded pen colour is multiplied by the surface's: (0, 0, 0, 1) under (1, 1, 1, 0.5)
    // gives 0 0 0 0.5. fillRect has no corners given and so covers the surface.
    g->setPenColor(0, 0, 0, 1).fillRect().drawRect(1, 2, 3, 4);
    EXPECT_EQ(replayed(*g), (std::vector<std::string>{"color 1 1 1 0.5", "width 1", "point 1", "color 0 0 0 0.5",
                                                      "fillRect 0 0 40 20", "rect 1 2 3 4"}));

    // No height is given, so it stays 20. Nothing is recorded again, yet the next replay must show
    // the width of 100 and an alpha of 1.
    g->setSize(100, std::nullopt);
    g->setColor(0.5, 1, 1, 1);
    const auto later = replayed(*g);
    EXPECT_EQ(later[3], "color 0 0 0 1");
    EXPECT_EQ(later[4], "fillRect 0 0 100 20");

    g->clear();
    EXPECT_TRUE(replayed(*g).empty());
}

// An area of 40 by 20 about (100, 50) spans 80 to 120 across and 40 to 60 down, so (119, 59) is
// just inside and (121, 50) just outside.
TEST_F(GraphicsTest, SurfaceIsPlacedByTheCentreOfItsArea) {
    auto g = Graphics::create({{"size", sv::List{40, 20}}, {"loc", sv::List{100, 50}}});
    EXPECT_DOUBLE_EQ(g->getLeft(), 80);
    EXPECT_DOUBLE_EQ(g->getTop(), 40);
    EXPECT_TRUE(g->inside(81, 41));
    EXPECT_TRUE(g->inside(119, 59));
    EXPECT_FALSE(g->inside(121, 50));
}

// In an area of 40 by 30 a circle without arguments takes half the shorter side, 15, as its radius
// and as both centre coordinates, so it touches the top left and is not in the middle. Given
// arguments name the corner of the circle's box: (2, 4) with radius 5 is centred at (7, 9). Only
// the heading of the ray's (0, 2) counts: the line runs 100000 units from (1, 1). A rectangle
// short of one coordinate ignores the others.
TEST_F(GraphicsTest, ShapesWithMissingArgumentsFillTheArea) {
    struct Case {
        const char* what;
        std::function<void(Graphics&)> record;
        std::string drawn;
    } cases[] = {
        {"circle outline", [](Graphics& g) { g.drawCircle(); }, "ellipse 15 15 15 15 360"},
        {"circle fill", [](Graphics& g) { g.fillCircle({}, {}, {}, 12); }, "fillEllipse 15 15 15 15 12"},
        {"given circle", [](Graphics& g) { g.drawCircle(2, 4, 5); }, "ellipse 7 9 5 5 32"},
        {"ellipse", [](Graphics& g) { g.fillEllipse(); }, "fillEllipse 20 15 20 15 32"},
        {"ray", [](Graphics& g) { g.drawRay(1, 1, 0, 2); }, "lines 1 1 1 100001"},
        {"rect missing a corner", [](Graphics& g) { g.drawRect(1, 2, 3); }, "rect 0 0 40 30"},
    };
    for (const auto& c : cases) {
        auto g = Graphics::create({{"size", sv::List{40, 30}}});
        c.record(*g);
        // Only the last call is compared; those before it set up the pen.
        EXPECT_EQ(replayed(*g).back(), c.drawn) << c.what;
    }
}

// The points hold floats while the expected values are worked out in double, hence a tolerance in
// place of equality.
void expectPoint(const engine::Vec2& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-4) << what;
    EXPECT_NEAR(p.y, y, 1e-4) << what;
}

// Two steps per corner make three points per arc and each side gives two, 20 in all: 0-1 left, 2-4
// bottom-left, 5-6 bottom, 7-9 bottom-right, 10-11 right, 12-14 top-right, 15-16 top, 17-19
// top-left. y grows downwards, so an arc point is the centre plus the cosine and minus the sine.
TEST_F(GraphicsTest, RoundedOutlineRunsDownTheLeftThenAroundThroughTheCornerArcs) {
    const double o = Graphics::ADJUST_OFFSET;
    const double s = std::sqrt(0.5);
    const auto p = Graphics::roundRectOutline(0, 0, 100, 50, 10, 6, 2);
    ASSERT_EQ(p.size(), 4 * 2 + 4 * 3u);
    expectPoint(p[0], o, 6, "left edge top");
    expectPoint(p[1], o, 44, "left edge bottom");
    expectPoint(p[2], o, 44, "bottom-left arc at 180");
    expectPoint(p[3], 10 + o - 10 * s, 44 + 6 * s, "bottom-left arc at 225");
    expectPoint(p[4], 10 + o, 50, "bottom-left arc at 270");
    expectPoint(p[5], 10, 50, "bottom edge");
    expectPoint(p[8], 90 + 10 * s, 44 + 6 * s, "bottom-right arc at 315");
    expectPoint(p[12], 100, 6 + o, "top-right arc at 0");
    expectPoint(p[14], 90, o, "top-right arc at 90");
    expectPoint(p[19], o, 6 + o, "top-left arc at 180");

    // A zero radius on one axis is enough to drop the arcs, whatever the step count. The last of
    // the five points is at (0, 0), while the first is shifted by the offset.
    const auto square = Graphics::roundRectOutline(0, 0, 100, 50, 0, 6, 8);
    ASSERT_EQ(square.size(), 5u);
    expectPoint(square[0], o, o, "square start");
    expectPoint(square[2], 100, 50, "square far corner");
    expectPoint(square[4], 0, 0, "square end");
}

// Four steps give five arc points, and the centre in front makes six per fan. Fan 0 sweeps from 90
// to 180 degrees about (10, 6), and fan 2 ends at 360 about (90, 44).
TEST_F(GraphicsTest, RoundedFillIsThreeRectanglesAndFourCornerFans) {
    const auto fill = Graphics::roundRectFill(0, 0, 100, 50, 10, 6, 4);
    ASSERT_EQ(fill.rects.size(), 3u);
    EXPECT_EQ(fill.rects[0].x0, 10);
    EXPECT_EQ(fill.rects[0].x1, 90);
    EXPECT_EQ(fill.rects[1].y0, 6);
    EXPECT_EQ(fill.rects[2].x0, 90);
    ASSERT_EQ(fill.fans.size(), 4u);
    for (const auto& fan : fill.fans) EXPECT_EQ(fan.size(), 6u);
    expectPoint(fill.fans[0][0], 10, 6, "top-left centre");
    expectPoint(fill.fans[0][1], 10, 0, "top-left from 90");
    expectPoint(fill.fans[0][5], 0, 6, "top-left to 180");
    expectPoint(fill.fans[2][0], 90, 44, "bottom-right centre");
    expectPoint(fill.fans[2][5], 100, 44, "bottom-right to 360");

    // With a zero radius the fill shrinks to one fan of four points and no rectangles.
    const auto flat = Graphics::roundRectFill(0, 0, 100, 50, 10, 0, 4);
    EXPECT_TRUE(flat.rects.empty());
    ASSERT_EQ(flat.fans.size(), 1u);
    EXPECT_EQ(flat.fans[0].size(), 4u);

    auto g = Graphics::create();
    g->fillRoundRect(0, 0, 100, 50, 10, 6, 4);
    // Three set-up calls, three rectangles and four fans.
    EXPECT_EQ(replayed(*g).size(), 3u + 3 + 4);
}

TEST_F(GraphicsTest, TheLayerDrawsTheReplayAtTheSurfacesCurrentSizeAndColour) {
    auto layer = sv::Layer::create();
    auto g = Graphics::create({{"size", sv::List{40, 20}}, {"layer", layer}});
    // Draws into a new list at each call, so the vertices show the surface as it stands at that
    // moment.
    const auto drawn = [&] {
        engine::DrawList list;
        layer->platformLayer().drawInto(list);
        return list.vertices();
    };
    EXPECT_TRUE(drawn().empty());

    g->setColor(1, 1, 1, 0.5);
    g->setPenColor(0, 0, 0, 1).fillRect();
    // The resize comes after the fill was recorded; a fill fixed at recording time would measure
    // 40 across, not 60.
    g->setSize(60, std::nullopt);
    const auto vertices = drawn();
    ASSERT_FALSE(vertices.empty());
    float minX = vertices[0].x, maxX = vertices[0].x;
    for (const auto& v : vertices) {
        EXPECT_EQ(v.rgba, engine::packColor({0, 0, 0, 0.5}));  // black at half opacity, premultiplied
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxX - minX, 60, 0.01);  // the default view shows one world unit per pixel
}

}  // namespace

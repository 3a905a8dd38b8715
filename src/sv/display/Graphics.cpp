/*
 * Records drawing calls as closures and replays them in order whenever the deck's draw callback
 * fires. The drawing methods turn their arguments into a command through add(), and nothing
 * reaches a pen until replay() runs the list with a Surface holding the current size and colour.
 * Commands that need the area or the tint read them from that Surface, while the others use only
 * what they captured when recorded. The constructor ties the command list, the deck and the
 * platform object together, and the rounded shapes are built from arcPoints().
 */
#include "sv/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/Canvas.h"

namespace sv {
namespace {

// Explicit because brace initialisation rejects an implicit narrowing from double to float.
float f(double v) { return static_cast<float>(v); }

// Pairs the numbers as x, y. Testing i + 1 drops an unpaired last value and also copes with an
// empty list, where size() - 1 would wrap round: {0, 0, 10, 5, 7} gives (0, 0) and (10, 5).
Graphics::Points pointsOf(const std::vector<double>& coordinates) {
    Graphics::Points points;
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
        points.push_back({f(coordinates[i]), f(coordinates[i + 1])});
    return points;
}

void append(Graphics::Points& to, const Graphics::Points& from) { to.insert(to.end(), from.begin(), from.end()); }

// A command's rectangle: the given corners, or the whole area when one is missing.
engine::Rect areaOr(const Graphics::Surface& s, Graphics::Coord x0, Graphics::Coord y0, Graphics::Coord x1,
                    Graphics::Coord y1) {
    // The test is whether a value was given, not whether it is non-zero, so a corner at 0 counts.
    // One missing value discards the other three: (10, 10, 50, none) on a 200 by 100 surface gives
    // (0, 0, 200, 100).
    if (x0 && y0 && x1 && y1) return {f(*x0), f(*y0), f(*x1), f(*y1)};
    return {0, 0, f(s.width), f(s.height)};
}

}  // namespace

Graphics::Graphics()
    : commands_(std::make_shared<std::vector<Command>>()), deck_(std::make_shared<engine::ScriptDeck>()) {
    // The captures are weak because the deck stores this callback: a strong pointer to the deck
    // would make it own itself, and one to the platform object, which is given the deck below,
    // would close a longer cycle. Neither would then be freed.
    deck_->setDrawFunction(
        [commands = std::weak_ptr<const std::vector<Command>>(commands_),
         prop = std::weak_ptr<const engine::Prop>(platformObject()),
         deck = std::weak_ptr<const engine::ScriptDeck>(deck_)](int, engine::Canvas& canvas) {
            const auto list = commands.lock();
            const auto p = prop.lock();
            const auto d = deck.lock();
            // The deck can outlast this object if something else holds it; with any of the three
            // gone, nothing is drawn.
            if (!list || !p || !d) return;
            CanvasPen pen(canvas);
            // The rectangle set by setSize() starts at (0, 0), so its far corner is the width and
            // height.
            replay(*list, {d->rect().maxX(), d->rect().maxY(), p->color()}, pen);
        });
    setDeck(deck_);
}

std::shared_ptr<Graphics> Graphics::create(const Params& params) { return construct<Graphics>(params); }

// The pivot moves with the size to stay at the centre, and its z is kept. With a height of 40,
// setSize(100, none) gives the rectangle (0, 0, 100, 40) and the pivot (50, 20). Commands already
// recorded that fall back to the whole area follow the new size at the next replay.
void Graphics::setSize(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(getWidth());
    const double h = height.value_or(getHeight());
    deck_->setRect({0, 0, f(w), f(h)});
    const Point3 piv = getPiv();
    setPiv(w / 2, h / 2, piv.z);
}

// List order is paint order, and a pen setting holds for the commands after it until another
// replaces it.
Graphics& Graphics::add(Command command) {
    commands_->push_back(std::move(command));
    return *this;
}

Graphics& Graphics::setPenColor(double r, double g, double b, double a) {
    const engine::Color c{f(r), f(g), f(b), f(a)};
    // The tint is multiplied in at replay, so a later change of the object's colour also reaches
    // commands already recorded.
    return add([c](GraphicsPen& pen, const Surface& s) { pen.setPenColor(c * s.color); });
}

Graphics& Graphics::setPenWidth(double width) {
    return add([w = f(width)](GraphicsPen& pen, const Surface&) { pen.setPenWidth(w); });
}

Graphics& Graphics::setPointSize(double size) {
    return add([v = f(size)](GraphicsPen& pen, const Surface&) { pen.setPointSize(v); });
}

Graphics& Graphics::drawLine(std::vector<double> coordinates) {
    return add([p = pointsOf(coordinates)](GraphicsPen& pen, const Surface&) { pen.drawLines(p); });
}

Graphics& Graphics::drawPoints(std::vector<double> coordinates) {
    return add([p = pointsOf(coordinates)](GraphicsPen& pen, const Surface&) { pen.drawPoints(p); });
}

Graphics& Graphics::fillFan(std::vector<double> coordinates) {
    return add([p = pointsOf(coordinates)](GraphicsPen& pen, const Surface&) { pen.fillFan(p); });
}

Graphics& Graphics::drawRay(Coord x, Coord y, Coord dx, Coord dy) {
    return add([=](GraphicsPen& pen, const Surface& s) {
        const bool given = x && y && dx && dy;
        const double ox = given ? *x : 0, oy = given ? *y : 0;
        const double vx = given ? *dx : s.width, vy = given ? *dy : s.height;
        const double length = std::hypot(vx, vy);
        // A zero direction, or an empty area when arguments are missing, has no heading; returning
        // here also avoids dividing by zero below.
        if (length <= 0) return;
        // Far enough to leave any surface.
        constexpr double reach = 100000;
        // The direction is reduced to unit length, so its size has no effect: from (0, 0) with
        // direction (3, 4) the length is 5 and the line ends at (60000, 80000).
        const engine::Vec2 line[2] = {{f(ox), f(oy)}, {f(ox + vx / length * reach), f(oy + vy / length * reach)}};
        pen.drawLines(line);
    });
}

Graphics& Graphics::drawRect(Coord x0, Coord y0, Coord x1, Coord y1) {
    return add([=](GraphicsPen& pen, const Surface& s) { pen.drawRect(areaOr(s, x0, y0, x1, y1)); });
}

Graphics& Graphics::fillRect(Coord x0, Coord y0, Coord x1, Coord y1) {
    return add([=](GraphicsPen& pen, const Surface& s) { pen.fillRect(areaOr(s, x0, y0, x1, y1)); });
}

Graphics& Graphics::drawCircle(Coord x, Coord y, Coord r, int steps) {
    return add([=](GraphicsPen& pen, const Surface& s) {
        if (x && y && r) {
            pen.drawEllipse({f(*x + *r), f(*y + *r)}, f(*r), f(*r), steps);
        } else {
            // The fallback circle touches the top left of the area rather than sitting in its
            // middle: on 100 by 40 the radius is 20 and the centre (20, 20).
            const double radius = std::min(s.width, s.height) / 2;
            pen.drawEllipse({f(radius), f(radius)}, f(radius), f(radius), 360);
        }
    });
}

Graphics& Graphics::fillCircle(Coord x, Coord y, Coord r, int steps) {
    return add([=](GraphicsPen& pen, const Surface& s) {
        const double radius = x && y && r ? *r : std::min(s.width, s.height) / 2;
        const double cx = x && y && r ? *x + *r : radius, cy = x && y && r ? *y + *r : radius;
        pen.fillEllipse({f(cx), f(cy)}, f(radius), f(radius), steps);
    });
}

// The given ellipse centred at (x + xRad, y + yRad), or the one that fills the area.
static Graphics::Command ellipseCommand(bool filled, Graphics::Coord x, Graphics::Coord y, Graphics::Coord xRad,
                                 Graphics::Coord yRad, int steps) {
    return [=](GraphicsPen& pen, const Graphics::Surface& s) {
        const bool given = x && y && xRad && yRad;
        // Without a full set of values, the half sides serve as both radii and centre: 100 by 40
        // gives radii 50 and 20 about (50, 20). Given (10, 10, 30, 20), the centre is (40, 30).
        const double rx = given ? *xRad : s.width / 2, ry = given ? *yRad : s.height / 2;
        const engine::Vec2 centre{f(given ? *x + rx : rx), f(given ? *y + ry : ry)};
        if (filled) {
            pen.fillEllipse(centre, f(rx), f(ry), steps);
        } else {
            pen.drawEllipse(centre, f(rx), f(ry), steps);
        }
    };
}

Graphics& Graphics::drawEllipse(Coord x, Coord y, Coord xRad, Coord yRad, int steps) {
    return add(ellipseCommand(false, x, y, xRad, yRad, steps));
}

Graphics& Graphics::fillEllipse(Coord x, Coord y, Coord xRad, Coord yRad, int steps) {
    return add(ellipseCommand(true, x, y, xRad, yRad, steps));
}

Graphics& Graphics::drawRoundRect(double x0, double y0, double x1, double y1, double rw, double rh, int steps) {
    // The points are captured by value and take nothing from the Surface, so a later setSize()
    // does not reshape them.
    return add([p = roundRectOutline(x0, y0, x1, y1, rw, rh, steps)](GraphicsPen& pen, const Surface&) {
        pen.drawLines(p);
    });
}

Graphics& Graphics::fillRoundRect(double x0, double y0, double x1, double y1, double rw, double rh, int steps) {
    return add([fill = roundRectFill(x0, y0, x1, y1, rw, rh, steps)](GraphicsPen& pen, const Surface&) {
        for (const auto& r : fill.rects) pen.fillRect(r);
        for (const auto& fan : fill.fans) pen.fillFan(fan);
    });
}

Graphics& Graphics::clear() {
    // The list is emptied in place, not replaced: the draw callback watches this very vector, and
    // a new one would leave it with an expired pointer.
    commands_->clear();
    return *this;
}

void Graphics::replay(GraphicsPen& pen) const {
    replay(*commands_, {getWidth(), getHeight(), getColor()}, pen);
}

void Graphics::replay(const std::vector<Command>& commands, const Surface& surface, GraphicsPen& pen) {
    if (commands.empty()) return;
    // Starting values are set on each run, so pen settings left by an earlier replay cannot carry
    // over into this one.
    pen.setPenColor(surface.color);
    pen.setPenWidth(1);
    pen.setPointSize(1);
    for (const auto& command : commands) command(pen, surface);
}

// The sine is subtracted because y grows downwards, so 90 degrees points up the screen. Both ends
// are included, giving steps + 1 points, and steps must be at least 1 as it divides the sweep.
// About (10, 10) with radii 5, from 0 to 90 in 2 steps: (15, 10), (13.54, 6.46), (10, 5).
Graphics::Points Graphics::arcPoints(double cx, double cy, double rw, double rh, double startDegrees,
                                     double endDegrees, int steps) {
    Points points;
    for (int k = 0; k <= steps; ++k) {
        const double t = (startDegrees + k * (endDegrees - startDegrees) / steps) * std::numbers::pi / 180;
        points.push_back({f(cx + rw * std::cos(t)), f(cy - rh * std::sin(t))});
    }
    return points;
}

Graphics::Points Graphics::roundRectOutline(double x0, double y0, double x1, double y1, double rw, double rh,
                                            int steps) {
    const double o = ADJUST_OFFSET;
    // A single zero radius is enough to make all corners square; the fifth point brings the line
    // back to the starting corner.
    if (rw == 0 || rh == 0)
        return {{f(x0 + o), f(y0 + o)}, {f(x0 + o), f(y1)}, {f(x1), f(y1)}, {f(x1), f(y0 + o)}, {f(x0), f(y0)}};
    // The path runs down the left side, along the bottom, up the right side and back along the
    // top, with an arc at each turn. drawLines() joins the points in sequence, so reordering the
    // pieces would draw lines across the shape. With 8 steps there are 8 side points and 4 arcs of
    // 9, 44 in all.
    Points p{{f(x0 + o), f(y0 + rh)}, {f(x0 + o), f(y1 - rh)}};
    append(p, arcPoints(x0 + rw + o, y1 - rh, rw, rh, 180, 270, steps));
    append(p, {{f(x0 + rw), f(y1)}, {f(x1 - rw), f(y1)}});
    append(p, arcPoints(x1 - rw, y1 - rh, rw, rh, 270, 360, steps));
    append(p, {{f(x1), f(y1 - rh)}, {f(x1), f(y0 + rh)}});
    append(p, arcPoints(x1 - rw, y0 + rh + o, rw, rh, 0, 90, steps));
    append(p, {{f(x1 - rw), f(y0 + o)}, {f(x0 + rw), f(y0 + o)}});
    append(p, arcPoints(x0 + rw + o, y0 + rh + o, rw, rh, 90, 180, steps));
    return p;
}

Graphics::RoundFill Graphics::roundRectFill(double x0, double y0, double x1, double y1, double rw, double rh,
                                            int steps) {
    RoundFill fill;
    if (rw == 0 || rh == 0) {
        fill.fans.push_back({{f(x0), f(y0)}, {f(x1), f(y0)}, {f(x1), f(y1)}, {f(x0), f(y1)}});
        return fill;
    }
    // A full-height middle column and two side strips that stop short of the corners. For (0, 0,
    // 100, 60) with radii 10: (10, 0, 90, 60), (0, 10, 10, 50) and (90, 10, 100, 50). While the
    // radii are at most half the sides, the pieces meet without overlapping, so a translucent
    // colour is not laid twice.
    fill.rects = {{f(x0 + rw), f(y0), f(x1 - rw), f(y1)},
                  {f(x0), f(y0 + rh), f(x0 + rw), f(y1 - rh)},
                  {f(x1 - rw), f(y0 + rh), f(x1), f(y1 - rh)}};
    const auto corner = [&](double cx, double cy, double from, double to) {
        // The corner's centre comes first, as the point the fan's triangles share.
        Points fan{{f(cx), f(cy)}};
        append(fan, arcPoints(cx, cy, rw, rh, from, to, steps));
        fill.fans.push_back(std::move(fan));
    };
    corner(x0 + rw, y0 + rh, 90, 180);
    corner(x1 - rw, y0 + rh, 0, 90);
    corner(x1 - rw, y1 - rh, 270, 360);
    corner(x0 + rw, y1 - rh, 180, 270);
    return fill;
}

const PropertyTable& Graphics::classProperties() {
    using A = const Arguments&;
    using G = Graphics;
    // Built once, on first use, from a copy of the base table, so the setters added here do not
    // appear on other display objects.
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        t.setter<G>("setSize", [](G& o, A a) { o.setSize(a.number(0), a.number(1)); });
        // The absent side keeps its current value, so setWidth and setHeight can be applied in
        // either order.
        t.setter<G>("setWidth", [](G& o, A a) { o.setSize(a.number(0), std::nullopt); });
        t.setter<G>("setHeight", [](G& o, A a) { o.setSize(std::nullopt, a.number(0)); });
        return t;
    }();
    return table;
}

// The pen methods forward unchanged to a canvas held by reference, so a pen must not outlive its
// canvas; the draw callback makes one for the length of a single draw.
void CanvasPen::setPenColor(const engine::Color& c) { canvas_.setPenColor(c); }
void CanvasPen::setPenWidth(float width) { canvas_.setPenWidth(width); }
void CanvasPen::setPointSize(float size) { canvas_.setPointSize(size); }
void CanvasPen::drawLines(std::span<const engine::Vec2> points) { canvas_.drawLines(points); }
void CanvasPen::drawPoints(std::span<const engine::Vec2> points) { canvas_.drawPoints(points); }
void CanvasPen::drawRect(const engine::Rect& r) { canvas_.drawRect(r); }
void CanvasPen::fillRect(const engine::Rect& r) { canvas_.fillRect(r); }
void CanvasPen::drawEllipse(engine::Vec2 c, float rx, float ry, int steps) { canvas_.drawEllipse(c, rx, ry, steps); }
void CanvasPen::fillEllipse(engine::Vec2 c, float rx, float ry, int steps) { canvas_.fillEllipse(c, rx, ry, steps); }
void CanvasPen::fillFan(std::span<const engine::Vec2> points) { canvas_.fillFan(points); }

}  // namespace sv

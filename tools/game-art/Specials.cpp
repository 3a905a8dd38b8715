// The special pieces ("Multi-color.png", "Bomb.png", "LARGER-BOMB.png", "blend-<colour>.png"),
// the countdown badges "number-<n>.png" and the path arrows "arrow-<n>.png".
#include <cmath>
#include <numbers>
#include <string>

#include "art/Painter.h"
#include "game-art/Monsters.h"
#include "game-art/Paint.h"

namespace gameart {
namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk = hex(0x2a2440);

// Light from the top left and a dark rim over whatever the circle holds.
void sphereShade(cairo_t* cr, double cx, double cy, double r, double light = 0.55, double dark = 0.3) {
    // The light starts at a point up and to the left of the middle, about 0.53 r away (0.35 and
    // 0.4 of r). It has to stay inside the outer circle, or the gradient would no longer cover the
    // whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, light);
    // White fades out by 0.55 and black only starts to show after 0.8. Between them both stops
    // have alpha 0, so the change from white to black is not seen and the middle tone of the piece
    // stays as painted.
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, dark);
    circle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this drops
    // only ours.
    cairo_pattern_destroy(p);
}

// The stroke is centred on the radius, so half the width lies outside: r 27 with width 2.6 reaches
// 28.3. Callers must leave that room in their design box.
void outlineCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, double width) {
    circle(cr, cx, cy, r);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// All offsets and sizes grow with scale around (cx, cy), so the face keeps its proportions. At
// scale 1 the eyes sit 18 apart with radius 6.2, which leaves 5.6 between them.
void happyFace(cairo_t* cr, double cx, double cy, double scale, Rgb line, Rgb lid) {
    eye(cr, cx - 9 * scale, cy - 3 * scale, 6.2 * scale, 1, {0, 0}, lid);
    eye(cr, cx + 9 * scale, cy - 3 * scale, 6.2 * scale, 1, {0, 0}, lid);
    smile(cr, cx, cy + 8 * scale, 16 * scale, 5 * scale, line);
}

// Layers go from back to front: shadow, wedges, white core, shading, outline, gloss, face. The
// face comes after the shading so that its lines are not tinted by it.
void paintMultiColour(cairo_t* cr) {
    const double cx = 35, cy = 32, r = 27;
    groundShadow(cr, cx, 59, 24, 4);
    for (int i = 0; i < kMonsterCount; ++i) {
        // Wedges start at the top (-90 degrees) and run clockwise, since y points down. Together
        // they make exactly one turn, whatever kMonsterCount is.
        double a0 = -kPi / 2 + i * 2 * kPi / kMonsterCount, a1 = a0 + 2 * kPi / kMonsterCount;
        // With the centre as current point, the arc first draws a line out to its start, and
        // closing the path brings it back: a pie slice.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        // Wedge i shows colour i + 1, as colours count from 1, except that the first wedge uses
        // its own yellow in place of monsterColour(1).
        setColor(cr, i == 0 ? hex(0xffe14a) : monsterColour(i + 1));
        cairo_fill(cr);
    }
    // A soft white core blends the wedges towards the face.
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy + 3, 0, cx, cy + 3, r);
    // The core is centred 3 below the disc, where the face goes. It is nearly opaque up to half
    // the radius and gone at the full radius, so the wedges keep their strong colours near the
    // rim.
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(core, 0.5, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(core, 0.75, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(core, 1, 1, 1, 1, 0);
    circle(cr, cx, cy, r);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    sphereShade(cr, cx, cy, r, 0.5, 0.35);
    outlineCircle(cr, cx, cy, r, hex(0x4a3670), 2.6);
    gloss(cr, cx - 11, cy - 15, 9, 4.5, -0.5, 0.7);
    happyFace(cr, cx, cy + 3, 1.0, hex(0x4a3670), hex(0xf5eefc));
    sparkle(cr, 60, 11, 6, {1, 1, 1});
    sparkle(cr, 9, 52, 4, {1, 1, 1}, 0.9);
}

// The curve leaves (x0, y0) upwards and reaches (x1, y1) from the lower left, so the end point
// should lie up and to the right of the start. Saving the context keeps the dash and the round
// caps away from later strokes.
void fuse(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 4, y0 - 10, x1 - 10, y1 + 6, x1, y1);
    setColor(cr, hex(0x6b4a2a));
    cairo_set_line_width(cr, 4);
    // The path is kept for a second stroke: a thin light dashed line on top of the thick dark one
    // looks like twisted cord.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xc9a46a));
    cairo_set_line_width(cr, 2);
    // Round caps add half the line width, here 1, to both ends of a dash, so only 0.5 of each 2.5
    // gap stays open.
    const double dash[] = {2.5, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void spark(cairo_t* cr, double cx, double cy, double size) {
    // The glow reaches 1.3 times the size and is fully clear at its edge, so its circle shows no
    // border. The design box has to hold this larger radius, not just the star.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, size * 1.3);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.5, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.1, 0);
    circle(cr, cx, cy, size * 1.3);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    star(cr, cx, cy, size, size * 0.45, 6, 0.2);
    setColor(cr, hex(0xffb020));
    cairo_fill(cr);
    // The smaller, paler star is turned by another angle (0.5 against 0.2), so its points do not
    // line up with those of the star below.
    star(cr, cx, cy, size * 0.6, size * 0.28, 6, 0.5);
    setColor(cr, hex(0xfff6b0));
    cairo_fill(cr);
}

// Fuse and cap are painted before the body, which then hides their lower ends. The cap's centre
// (49, 23) is about 24.2 from the body's centre, just inside its radius of 25, so roughly half the
// cap sticks out.
void paintBomb(cairo_t* cr) {
    const double cx = 34, cy = 42, r = 25;
    const Rgb body = hex(0x3d4668);
    groundShadow(cr, cx, 68, 24, 4);
    fuse(cr, 50, 20, 62, 12);
    // The cap the fuse comes out of.
    cairo_save(cr);
    cairo_translate(cr, 49, 23);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -7, -5, 14, 10, 2.5);
    // The gradient is set while the context is moved and turned, so it runs across the cap's own
    // 14 units of width and tilts with it.
    cairo_pattern_t* metal = cairo_pattern_create_linear(-7, 0, 7, 0);
    addStop(metal, 0, hex(0x8e97b5));
    addStop(metal, 0.5, hex(0xe0e6f5));
    addStop(metal, 1, hex(0x6b7391));
    cairo_set_source(cr, metal);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    setColor(cr, hex(0x2a2f48));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, body, cx, cy, r, 2.6);
    gloss(cr, cx - 10, cy - 12, 9, 5, -0.6, 0.6);
    happyFace(cr, cx, cy + 3, 0.95, hex(0x1a1d30), body);
    // Painted last and centred near the fuse's end (62, 12), so it covers the tip.
    spark(cr, 64, 11, 7.5);
}

void paintLargerBomb(cairo_t* cr) {
    const double cx = 37, cy = 39, r = 23;
    const Rgb body = hex(0xc22d45), brass = hex(0xf1bd45);
    groundShadow(cr, cx, 65, 26, 4.5);
    // Studs all round make it read as the bigger blast.
    for (int i = 0; i < 8; ++i) {
        // Eight studs, 45 degrees apart, start 22.5 degrees off the vertical. That leaves the very
        // top free for the fuse.
        double a = -kPi / 2 + kPi / 8 + i * kPi / 4;
        double x = cx + std::cos(a) * (r + 5), y = cy + std::sin(a) * (r + 5);
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The stem starts inside the body, at 0.8 r = 18.4, and ends at r + 5 = 28. The body is
        // painted afterwards and hides everything up to 23, so no gap shows at the joint.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
        cairo_line_to(cr, x, y);
        setColor(cr, darker(brass, 0.45));
        cairo_set_line_width(cr, 6.5);
        // The same line is stroked twice, 6.5 dark and then 4 brass, which leaves a dark border of
        // 1.25 on both sides.
        cairo_stroke_preserve(cr);
        setColor(cr, brass);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
        circle(cr, x, y, 3.6);
        setColor(cr, lighter(brass, 0.3));
        cairo_fill_preserve(cr);
        setColor(cr, darker(brass, 0.45));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // The fuse starts one unit below the top of the body, so the body painted next covers its
    // root.
    fuse(cr, cx, cy - r + 1, cx + 12, 9);
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, body, cx, cy, r, 2.6);
    // A brass band round the middle.
    cairo_save(cr);
    // Clipping to a circle one unit smaller than the body rounds the ends of the plain rectangle
    // and keeps the brass off the outermost edge. The restore below lifts the clip again for the
    // face.
    circle(cr, cx, cy, r - 1);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy + 9, 2 * r, 6);
    setColor(cr, brass);
    cairo_fill(cr);
    cairo_restore(cr);
    gloss(cr, cx - 9, cy - 11, 8, 4.5, -0.6, 0.6);
    // The pupils are shifted towards each other, and the brows below slope down to the middle
    // (from cy - 12 to cy - 9), which makes the face look fierce.
    eye(cr, cx - 8, cy - 3, 5.8, 1, {0.2, 0}, body);
    eye(cr, cx + 8, cy - 3, 5.8, 1, {-0.2, 0}, body);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.4);
    setColor(cr, kInk);
    cairo_move_to(cr, cx - 14, cy - 12);
    cairo_line_to(cr, cx - 4, cy - 9);
    cairo_move_to(cr, cx + 14, cy - 12);
    cairo_line_to(cr, cx + 4, cy - 9);
    cairo_stroke(cr);
    cairo_restore(cr);
    smile(cr, cx, cy + 5, 14, 4, hex(0x5a0f1c), true);
    spark(cr, cx + 13, 9, 7);
}

// The colour-clearing piece: a glass orb of the colour, holding the silhouette of that
// colour's monster, so it reads without its colour.
void paintBlend(cairo_t* cr, int colour) {
    const double cx = 35, cy = 33, r = 27;
    const Rgb base = monsterColour(colour);
    // The silhouette is painted between the orb's fill and its shading, rim and gloss, so that it
    // seems to sit inside the glass.
    groundShadow(cr, cx, 62, 24, 4);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 8, cy - 8, 2, cx, cy, r);
    addStop(p, 0, lighter(base, 0.6));
    addStop(p, 0.5, base);
    addStop(p, 1, darker(base, colour == 1 ? 0.35 : 0.3));
    circle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A swirl of light inside the glass.
    cairo_save(cr);
    // The swirls can reach past this circle of radius 25: an arc begins about 24.6 from the centre
    // and half its stroke adds 1.75. The clip cuts that off before the rim.
    circle(cr, cx, cy, r - 2);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        double a = i * 2 * kPi / 3;
        // An arc is joined by a line to any current point, so each swirl has to begin with an
        // empty path.
        cairo_new_path(cr);
        cairo_arc(cr, cx + std::cos(a) * 8, cy + std::sin(a) * 8, 17, a + 0.4, a + 2.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The monster's silhouette, small, in white with the colour's outline.
    cairo_save(cr);
    // Read the three transforms from the last to the first: the silhouette's point (44, 46) moves
    // to the origin, everything shrinks to 0.4, and the origin moves to (35, 34). A point 20 to
    // the right of that middle ends up 8 to the right of it.
    cairo_translate(cr, cx, cy + 1);
    cairo_scale(cr, 0.4, 0.4);
    cairo_translate(cr, -44, -46);
    cairo_new_path(cr);
    monsterSilhouette(cr, colour, true);
    setColor(cr, darker(base, colour == 1 ? 0.5 : 0.4));
    // The width is scaled too: 10 becomes 4 in the design box. The white fill then covers the
    // inner half, so an outline of about 2 remains.
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    sphereShade(cr, cx, cy, r, 0.35, 0.25);
    // Glass rim.
    outlineCircle(cr, cx, cy, r, hex(0xffffff), 3.2);
    // The white rim covers radii 25.4 to 28.6 and this ring 27.9 to 29.7. The overlap makes sure
    // nothing shows through between them.
    outlineCircle(cr, cx, cy, r + 1.8, darker(base, 0.5), 1.8);
    gloss(cr, cx - 11, cy - 14, 9, 4, -0.6, 0.85);
    sparkle(cr, 60, 10, 5.5, {1, 1, 1});
    sparkle(cr, 11, 55, 3.5, {1, 1, 1}, 0.9);
}

void paintBadge(cairo_t* cr, int count) {
    const double c = 16, r = 13.5;
    // Zero has to be tested first, as it would also pass the test for 3 or less. So 0 is grey, 1
    // to 3 are red and 4 upwards are orange.
    const Rgb ring = count == 0 ? hex(0x8b8d99) : count <= 3 ? hex(0xe8473a) : hex(0xf08a1c);
    // The shadow is one unit lower and larger than the disc. It ends at 17 + 14.5 = 31.5, just
    // inside the 32 unit box.
    circle(cr, c, c + 1, r + 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, r);
    addStop(p, 0, {1, 1, 1});
    addStop(p, 1, hex(0xf4e9cf));
    circle(cr, c, c, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    outlineCircle(cr, c, c, r - 1.2, ring, 3);
    outlineCircle(cr, c, c, r + 0.4, darker(ring, 0.4), 1.2);
    std::string text = std::to_string(count);
    centredText(cr, text.c_str(), c, c + 0.5, 17, darker(ring, 0.55), {1, 1, 1}, 0);
}

const Rgb kTrail = hex(0xffd84a), kTrailEdge = hex(0xb86a0c);

void trailDot(cairo_t* cr, double x, double y, double r) {
    // The white halo reaches 1.6 past the dot. The edge stroke takes 0.7 of that, so 0.9 of white
    // separates the dot from the board.
    circle(cr, x, y, r + 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    circle(cr, x, y, r);
    setColor(cr, kTrail);
    cairo_fill_preserve(cr);
    setColor(cr, kTrailEdge);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// A chevron at (x, y) pointing along angle (0 = up).
void chevron(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The tip lies 0.45 of the size above the origin and the two ends 0.55 below it, so (x, y) is
    // near the middle of the height and the turn happens about there.
    cairo_move_to(cr, -size, size * 0.55);
    cairo_line_to(cr, 0, -size * 0.45);
    cairo_line_to(cr, size, size * 0.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    // Three strokes of falling width on one path give nested bands: 1.25 of white outside, then
    // 1.25 + 0.25 = 1.5 of edge colour, then the trail colour. They must run from wide to narrow.
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    setColor(cr, kTrailEdge);
    cairo_set_line_width(cr, 7.5);
    cairo_stroke_preserve(cr);
    setColor(cr, kTrail);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The straight run: towards the target, which is up.
void paintArrowStraight(cairo_t* cr) {
    trailDot(cr, 32, 56, 3.5);
    trailDot(cr, 32, 40, 4.2);
    chevron(cr, 32, 17, 0, 10);
}

// The corner: the piece comes in from the right and leaves towards the top.
void paintArrowCorner(cairo_t* cr) {
    // A quarter circle round the top right corner, from the right edge to the top edge.
    auto at = [](double t, double& x, double& y, double& angle) {
        // t runs from 0 at the middle of the right edge, (64, 32), to 1 at the middle of the top
        // edge, (32, 0).
        double a = kPi / 2 + t * kPi / 2;
        x = 64 + 32 * std::cos(a);
        y = 32 * std::sin(a);
        // The direction of travel at a is (-sin a, cos a). Measured clockwise from up, as chevron
        // expects, its angle is atan2(dx, -dy): a quarter turn to the left at t = 0 and straight
        // up at t = 1.
        angle = std::atan2(-std::sin(a), -std::cos(a));
    };
    double x, y, angle;
    at(0.16, x, y, angle);
    trailDot(cr, x, y, 3.5);
    at(0.42, x, y, angle);
    trailDot(cr, x, y, 4.2);
    // At 0.8 the curve is at about (33.6, 9.9) and the chevron still leans 18 degrees to the left
    // of up.
    at(0.8, x, y, angle);
    chevron(cr, x, y, angle, 9);
}

// The target square.
void paintArrowTarget(cairo_t* cr) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 4, 32, 32, 30);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
    circle(cr, 32, 32, 30);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Each ring is the same circle stroked three times, wide to narrow. The inner ring leaves a
    // hole of radius 11 - 3 = 8, and the star with its edge reaches 7.1, so they do not touch.
    for (double r : {21.0, 11.0}) {
        outlineCircle(cr, 32, 32, r, {1, 1, 1}, 6);
        outlineCircle(cr, 32, 32, r, kTrailEdge, 4);
        outlineCircle(cr, 32, 32, r, kTrail, 2.2);
    }
    star(cr, 32, 32, 6.5, 3, 5);
    setColor(cr, kTrail);
    cairo_fill_preserve(cr);
    setColor(cr, kTrailEdge);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Paints in a design box of (w0, h0), scaled to the frame's box.
const bool registered = [] {
    // These calls run while the static variable is initialised, so no function has to be called to
    // register the painters. Each box size belongs to the coordinates written in its painter;
    // change both together.
    art::registerPainter("multi-color", boxed(70, 64, paintMultiColour));
    art::registerPainter("bomb", boxed(76, 72, paintBomb));
    art::registerPainter("larger-bomb", boxed(74, 70, paintLargerBomb));
    // Colours count from 1. The number is captured by value because the painter runs after the
    // loop variable is gone.
    for (int colour = 1; colour <= kMonsterCount; ++colour)
        art::registerPainter("blend-" + monsterColourName(colour),
                             boxed(70, 66, [colour](cairo_t* cr) { paintBlend(cr, colour); }));
    for (int count = 0; count <= 9; ++count)
        art::registerPainter("number-" + std::to_string(count),
                             boxed(32, 32, [count](cairo_t* cr) { paintBadge(cr, count); }));
    art::registerPainter("arrow-1", boxed(64, 64, paintArrowStraight));
    art::registerPainter("arrow-2", boxed(64, 64, paintArrowCorner));
    art::registerPainter("arrow-3", boxed(64, 64, paintArrowTarget));
    return true;
}();

}  // namespace
}  // namespace gameart

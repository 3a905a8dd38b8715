// The in-game HUD frames: the board, the side panel, plates, the meter, ropes, buttons,
// webs, the spider, the tree, the level-up panel, the selection ring and the combo sign.
// Sizes fit the 4:3 layout (board at (120, 0), side panel at (-370, 140), buttons hanging
// from ropes at the top left, the tree in the bottom right corner).
#include <cmath>
#include <numbers>
#include <string>

#include "art/Painter.h"
#include "game-art/Monsters.h"
#include "game-art/Paint.h"

namespace gameart {
namespace {

// Each frame is drawn by a painter function from fixed coordinates, back to front: shadows and
// wood first, then sunken areas, then nails, leaves and flowers on top. The painters share a few
// helpers defined first (woodPanel, inset, nail, leaf, flower) and the palette constants, while
// shading, eyes, stars and text come from the shared paint helpers. At program start the
// initialiser at the end registers each painter under its manifest name. Ropes and webs take the
// size of the frame asked for; the others are wrapped by boxed with the size their coordinates
// were laid out for.
constexpr double kPi = std::numbers::pi;
const Rgb kWoodLight = hex(0xe2a965), kWood = hex(0xbf7f3f), kWoodDark = hex(0x7c4a20),
          kWoodLine = hex(0x4f2e12);
const Rgb kParchment = hex(0xfcf1d4), kLeaf = hex(0x6cc24a), kLeafDark = hex(0x3f8a2c);

// Wood with a soft vertical light and a few grain lines, outlined.
void woodPanel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb base = kWood,
               double outline = 3) {
    // A Cairo path is not part of the state that save and restore keep, whereas clip, colour and
    // line width are. Here the inner save confines the clip to the grain and the bevel.
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, lighter(base, 0.25));
    addStop(p, 0.5, base);
    addStop(p, 1, darker(base, 0.18));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // Grain lines wander and run the full width, so the clip is what keeps them inside the rounded
    // corners.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 1.3);
    // One line for each 9 units of height: a plank 50 high gets five, at about 9 to 45. Sines of i
    // and gx stand in for chance, so the same panel comes out the same each time.
    for (int i = 1; i * 9.0 < h; ++i) {
        double gy = y + i * 9.0 + std::sin(i * 1.7) * 2;
        cairo_new_path(cr);
        cairo_move_to(cr, x, gy);
        for (double gx = x; gx <= x + w; gx += 12)
            cairo_line_to(cr, gx, gy + std::sin(gx * 0.05 + i) * 1.6 + std::sin(gx * 0.013 + i * 3) * 2.5);
        // Every third line is nearly twice as strong, which breaks up the even spacing.
        setColor(cr, darker(base, 0.3), i % 3 ? 0.12 : 0.22);
        cairo_stroke(cr);
    }
    // Top bevel light.
    cairo_new_path(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, radius - 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    setColor(cr, kWoodLine);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A sunken area with an inner shadow at its top.
void inset(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb base, double depth = 6) {
    // The fill keeps the path for the clip, which then consumes it; that is why the rectangle is
    // built a second time for the edge line, drawn after the clip is lifted so that its full width
    // shows.
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, base);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // The shadow fades out over twice the depth: with depth 5 it ends 10 units below the top. Past
    // its last stop a gradient keeps that stop's colour, here fully transparent, so painting the
    // whole clip leaves the rest as it was.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + depth * 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, darker(base, 0.45), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The highlight's centre sits one unit up and left of the nail's, as if lit from there. Colour and
// line width are changed without a save, so callers set their own before they draw on.
void nail(cairo_t* cr, double x, double y) {
    circle(cr, x, y, 3.2);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 1, y - 1, 0, x, y, 3.2);
    addStop(p, 0, hex(0xf4f0e6));
    addStop(p, 1, hex(0x8c8478));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0x4a4238));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Drawn along the x axis with the stem at the origin and the tip at (length, 0), then moved and
// turned into place. As y points down, a positive angle turns the leaf clockwise: 0 points right
// and about 1.57 straight down.
void leaf(cairo_t* cr, double x, double y, double length, double angle, Rgb base = kLeaf) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The lower curve mirrors the upper one, with the same control points at opposite heights, so
    // the midrib below lies exactly in the middle.
    auto shape = [length](cairo_t* c) {
        cairo_move_to(c, 0, 0);
        cairo_curve_to(c, length * 0.3, -length * 0.38, length * 0.75, -length * 0.3, length, 0);
        cairo_curve_to(c, length * 0.75, length * 0.3, length * 0.3, length * 0.38, 0, 0);
        cairo_close_path(c);
    };
    shadedBody(cr, shape, base, length * 0.5, 0, length * 0.5, 1.6);
    cairo_move_to(cr, length * 0.08, 0);
    cairo_line_to(cr, length * 0.85, 0);
    setColor(cr, darker(base, 0.35), 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The three leaves share one stem, and the angle is that of the middle one. They overlap near the
// stem, so their order counts: the dark leaf lies at the back and the light one in front.
void leafCluster(cairo_t* cr, double x, double y, double size, double angle) {
    leaf(cr, x, y, size, angle - 0.6, kLeafDark);
    leaf(cr, x, y, size * 1.1, angle);
    leaf(cr, x, y, size * 0.9, angle + 0.7, hex(0x8fd862));
}

// Petals sit 72 degrees apart at 0.75 r with a radius of 0.55 r, so neighbours overlap and the
// flower reaches 1.3 r: with r = 8 it extends 10.4 units. The yellow centre comes last and covers
// the gap the petals leave in the middle.
void flower(cairo_t* cr, double x, double y, double r, Rgb petals) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * kPi / 5;
        circle(cr, x + std::cos(a) * r * 0.75, y + std::sin(a) * r * 0.75, r * 0.55);
        setColor(cr, petals);
        cairo_fill_preserve(cr);
        setColor(cr, darker(petals, 0.35), 0.8);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    circle(cr, x, y, r * 0.42);
    setColor(cr, hex(0xffd23f));
    cairo_fill(cr);
}

// The board: a wooden frame round 9 x 9 grass squares of 66.5, centred.
void paintBoard(cairo_t* cr) {
    // The field is 598.5 wide, which leaves 20.75 on each side. Pieces laid over the squares
    // depend on this cell size and centring, so neither can change alone.
    const double size = 640, cell = 66.5, field = 9 * cell, origin = (size - field) / 2;
    cairo_save(cr);
    // The shadow goes down first and a little lower than the wood, which then covers all but a
    // thin rim of it.
    roundedRect(cr, 6, 9, size - 8, size - 8, 30);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    woodPanel(cr, 3, 3, size - 6, size - 6, 30, kWood, 3.5);
    // The dark green bed reaches 5 units past the squares and shows through as the lines between
    // them.
    inset(cr, origin - 5, origin - 5, field + 10, field + 10, 16, hex(0x3c6e2e), 5);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            // Each square gives up 2.2 units on every side, so it is 62.1 wide and 4.4 units of
            // the bed show between neighbours.
            double x = origin + col * cell + 2.2, y = origin + row * cell + 2.2, s = cell - 4.4;
            Rgb base = (row + col) % 2 ? hex(0x86c658) : hex(0x9ad46a);
            cairo_save(cr);
            roundedRect(cr, x, y, s, s, 11);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + s);
            addStop(p, 0, lighter(base, 0.18));
            addStop(p, 1, darker(base, 0.08));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            // Keeps the hollow inside the square's rounded corners, since it is applied with a
            // paint over the whole clip.
            cairo_clip_preserve(cr);
            // A soft hollow in the middle where the piece sits.
            cairo_pattern_t* hollow =
                cairo_pattern_create_radial(x + s / 2, y + s * 0.58, 4, x + s / 2, y + s * 0.58, s * 0.5);
            cairo_pattern_add_color_stop_rgba(hollow, 0, 0.1, 0.25, 0.05, 0.12);
            cairo_pattern_add_color_stop_rgba(hollow, 1, 0.1, 0.25, 0.05, 0);
            cairo_set_source(cr, hollow);
            cairo_paint(cr);
            cairo_pattern_destroy(hollow);
            cairo_restore(cr);
            cairo_save(cr);
            roundedRect(cr, x, y, s, s, 11);
            setColor(cr, darker(base, 0.3), 0.55);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            // Grass blades at a corner of some squares.
            if ((row * 7 + col * 3) % 5 == 0) {
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_width(cr, 1.6);
                setColor(cr, darker(base, 0.25), 0.7);
                // Even columns grow their tuft at the left corner, 8 units in; odd ones near the
                // right, starting at x + s - 12.
                double bx = x + 8 + (col % 2) * (s - 20), by = y + s - 6;
                for (int b = 0; b < 3; ++b) {
                    cairo_move_to(cr, bx + b * 3.5, by);
                    // The outer blades lean 2.5 units outwards and rise 7; the middle one stands
                    // straight and rises 10.
                    cairo_line_to(cr, bx + b * 3.5 + (b - 1) * 2.5, by - 7 - (b % 2) * 3);
                }
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
    }
    for (auto [x, y] : {std::pair{16.0, 16.0}, {size - 16, 16.0}, {16.0, size - 16}, {size - 16, size - 16}})
        nail(cr, x, y);
    leafCluster(cr, 12, 16, 18, 0.1);
    leafCluster(cr, size - 30, size - 6, 28, -2.6);
    flower(cr, 34, 12, 8, hex(0xff8fb1));
    flower(cr, size - 14, size - 36, 7, hex(0xfff3a0));
}

// The side panel: a title plank over a tall board with a parchment face.
// The side panel behind the mode title, the level, the two plates and the meter. The frame is
// 260 by 540 and placed by its centre, but the wood ends at kSidePanelLength: from the title
// plank, where the layout puts the panel's top, it reaches just below the meter and clear of the
// bottom of every view it is shown in (the 16:10 view, scaled 1.14, shows 351 units below its
// middle). Its middle holds a hedge with flowers and nothing that could pass for a piece.
constexpr double kSidePanelLength = 444;

// Works from back to front: shadow, wood, parchment, hedge, and last the title plank, which has to
// cover the upper edge of the wood at 28. The height here is that of the wood, not of the frame,
// so the frame stays empty below it.
void paintSidePanel(cairo_t* cr) {
    const double w = 260, h = kSidePanelLength;
    cairo_save(cr);
    roundedRect(cr, 12, 34, w - 20, h - 32, 24);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    woodPanel(cr, 8, 28, w - 16, h - 32, 24);
    inset(cr, 24, 64, w - 48, h - 84, 18, kParchment, 5);
    // A hedge in flower under the level line, fading into the parchment below it.
    cairo_save(cr);
    // One unit smaller than the parchment on each side. The hedge's circles and the two rectangles
    // run wider than the panel, and this clip trims them.
    roundedRect(cr, 26, 66, w - 52, h - 88, 16);
    cairo_clip(cr);
    // Bumps 26 apart with a radius of 19 overlap into one wavy top edge, and the rectangle after
    // them fills the hedge below.
    for (int i = 0; i < 9; ++i) {
        double x = 30 + i * 26;
        circle(cr, x, 150 + (i % 2) * 5, 19);
        setColor(cr, (i % 2) ? kLeafDark : hex(0x57a83a));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 20, 156, w, 60);
    setColor(cr, kLeafDark);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i)
        flower(cr, 44 + i * 36, 148 + (i % 2) * 9, 6, i % 2 ? hex(0xfff3a0) : hex(0xff8fb1));
    for (int i = 0; i < 5; ++i) flower(cr, 60 + i * 36, 172 + (i % 2) * 6, 4.5, i % 2 ? hex(0xff8fb1) : hex(0xfff3a0));
    // Both stops have the parchment's own colour and differ in alpha, so the fade adds no grey. It
    // is opaque from 214 on, before the hedge ends at 216, which hides the hedge's lower edge; it
    // also goes over the feet of the second row of flowers, so it must follow them.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 176, 0, 214);
    cairo_pattern_add_color_stop_rgba(fade, 0, kParchment.r, kParchment.g, kParchment.b, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, kParchment.r, kParchment.g, kParchment.b, 1);
    cairo_rectangle(cr, 20, 176, w, 60);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
    // The title plank.
    cairo_save(cr);
    roundedRect(cr, 2, 5, w - 4, 48, 16);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    woodPanel(cr, 0, 0, w, 50, 16, kWoodDark);
    nail(cr, 16, 25);
    nail(cr, w - 16, 25);
    leafCluster(cr, 24, 44, 26, 1.7);
    leafCluster(cr, w - 14, h - 30, 24, -2.3);
}

// The plate behind the score and the points needed: a pill with a star at its left.
void paintStarBar(cairo_t* cr) {
    const double w = 230, h = 58;
    // The wood starts at 14 to leave room at the left, where the star, centred at 26 and 24 in
    // radius, sticks out past the plate.
    woodPanel(cr, 14, 6, w - 18, h - 12, 22, kWood, 2.5);
    inset(cr, 22, 12, w - 34, h - 24, 16, hex(0xfff8e4), 4);
    star(cr, 26, h / 2, 24, 11, 5, -0.15);
    // Centred on the star, with the light spot shifted up and left; moving the star means moving
    // both circles of the gradient and the gloss too.
    cairo_pattern_t* p = cairo_pattern_create_radial(20, 20, 2, 26, 29, 26);
    addStop(p, 0, hex(0xfff6a8));
    addStop(p, 0.6, hex(0xffc933));
    addStop(p, 1, hex(0xf09a10));
    cairo_set_source(cr, p);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0xa45a05));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    gloss(cr, 20, 21, 6, 3, -0.5, 0.7);
}

void paintProgressBar(cairo_t* cr) {
    const double w = 240, h = 38;
    woodPanel(cr, 1.5, 1.5, w - 3, h - 3, 17, kWood, 2.5);
    // The trough lies centred in the frame: 9 + 222 + 9 = 240 and 7 + 24 + 7 = 38. It is 4 units
    // larger each way than the 218 by 20 fill that paintProgress draws, so a centred fill leaves 2
    // units of the trough visible all round.
    inset(cr, 9, 7, 222, 24, 11, hex(0x4a2c16), 5);
}

void paintProgress(cairo_t* cr) {
    const double w = 218, h = 20;
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 9);
    // The colours span the whole bar from green to yellow, not the part that happens to be filled.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    addStop(p, 0, hex(0x4fc23a));
    addStop(p, 0.6, hex(0x9ee03f));
    addStop(p, 1, hex(0xffe04a));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Diagonal light stripes and a top gloss.
    for (double x = -10; x < w; x += 18) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 8, h);
        cairo_line_to(cr, x + 18, 0);
        cairo_line_to(cr, x + 10, 0);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
        cairo_fill(cr);
    }
    roundedRect(cr, 4, 2.5, w - 8, h * 0.35, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    setColor(cr, hex(0x2f7a1e));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// The width places the rope in the middle of the frame, while the rope itself stays 9 units thick;
// the height is its length, so one painter serves ropes of any length.
void paintRope(cairo_t* cr, double w, double h) {
    const double x = w / 2;
    cairo_save(cr);
    roundedRect(cr, x - 4.5, 0, 9, h, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 4.5, 0, x + 4.5, 0);
    addStop(p, 0, hex(0x9c7442));
    addStop(p, 0.4, hex(0xe8cf98));
    addStop(p, 1, hex(0x8a6232));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    // Strands start above the top and run on past the bottom, so the slanting lines cover both
    // ends, and the clip cuts them to the rope.
    for (double y = -8; y < h + 8; y += 6) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x + 6, y + 6);
        setColor(cr, hex(0x6e4a22), 0.55);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    setColor(cr, hex(0x5a3a18));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

enum class Icon { Undo, Help, Pause };

void buttonIcon(cairo_t* cr, Icon icon, double cx, double cy) {
    const Rgb ink = hex(0x3a2410);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Draws the whole symbol at one line width. It is called twice, wide in ink and then narrower
    // in white, which leaves an ink rim of (10 - 5.5) / 2 = 2.25 units round the white.
    auto draw = [&](Rgb c, double width) {
        setColor(cr, c);
        cairo_set_line_width(cr, width);
        if (icon == Icon::Undo) {
            // A hook back to the left: over the top, round the right and back along the bottom.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 8, cy - 6);
            cairo_line_to(cr, cx + 2, cy - 6);
            // Angles grow clockwise on screen, so the arc passes from the top over the right to
            // the bottom. Its centre at cy + 3 and radius 9 put its ends at cy - 6 and cy + 12,
            // the heights of the two straight parts.
            cairo_arc(cr, cx + 2, cy + 3, 9, -kPi / 2, kPi / 2);
            cairo_line_to(cr, cx - 7, cy + 12);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 18, cy - 6);
            cairo_line_to(cr, cx - 7, cy - 14.5);
            cairo_line_to(cr, cx - 7, cy + 2.5);
            cairo_close_path(cr);
            // The head is stroked as well as filled, so that it grows by half the line width and
            // shows the same rim as the shaft.
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        } else if (icon == Icon::Pause) {
            cairo_move_to(cr, cx - 6.5, cy - 11);
            cairo_line_to(cr, cx - 6.5, cy + 11);
            cairo_move_to(cr, cx + 6.5, cy - 11);
            cairo_line_to(cr, cx + 6.5, cy + 11);
            cairo_stroke(cr);
        }
    };
    // The question mark is text rather than a stroked line, so centredText receives both colours
    // instead of the two passes.
    if (icon == Icon::Help) {
        centredText(cr, "?", cx, cy + 1, 36, {1, 1, 1}, ink, 5);
    } else {
        draw(ink, 10);
        draw({1, 1, 1}, 5.5);
    }
    cairo_restore(cr);
}

// Pressing moves the face down 2 units while the shadow's centre stays at 39 (36 + 3 or 38 + 1),
// so the button seems to sink towards it. The ring keeps its place in both states, and the wood
// drawn afterwards covers part of it.
void paintButton(cairo_t* cr, Icon icon, Rgb face, bool pressed) {
    const double cx = 36, cy = pressed ? 38 : 36, r = 31;
    // The ring the rope ties to.
    circle(cr, 36, 7, 4);
    setColor(cr, hex(0x8c8478));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circle(cr, 36, cy + (pressed ? 1 : 3), r + (pressed ? 0 : 1));
    cairo_set_source_rgba(cr, 0, 0, 0, pressed ? 0.2 : 0.32);
    cairo_fill(cr);
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, kWood, cx, cy, r, 2.8);
    Rgb disc = pressed ? darker(face, 0.18) : face;
    // The face is 7 units smaller in radius than the wood, which remains as a ring round it.
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r - 7); }, disc, cx, cy, r - 7, 2.2);
    if (pressed) {
        cairo_save(cr);
        circle(cr, cx, cy, r - 7);
        cairo_clip(cr);
        // The shadow falls from the button's upper edge and is gone at its middle. It takes the
        // place of the gloss, so a pressed face looks sunken rather than domed.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    } else {
        gloss(cr, cx - 9, cy - 13, 10, 5, -0.4, 0.6);
    }
    buttonIcon(cr, icon, cx, cy);
}

// A web anchored at a corner or edge: spokes from the anchor and sagging rings between them.
void web(cairo_t* cr, double ax, double ay, double a0, double a1, int spokes, double length, int rings) {
    // Needs at least two spokes, because the angle between them is divided by spokes - 1. The
    // angles run clockwise from a0 to a1, and both limits carry a spoke.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto point = [&](int s, double r, double& x, double& y) {
        double a = a0 + (a1 - a0) * s / (spokes - 1);
        // The wobble of up to 6 percent depends on the spoke alone, so each ring bends at a spoke
        // by the same share and its threads still meet on it.
        double wobble = 1 + 0.06 * std::sin(s * 2.3);
        x = ax + std::cos(a) * r * wobble;
        y = ay + std::sin(a) * r * wobble;
    };
    // A wide faint dark pass goes first and a thin white one over it, so the web shows on light
    // and dark grounds. A pass is one path with one stroke, so crossing threads do not add up
    // their opacity.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass ? 1.3 : 3);
        cairo_set_source_rgba(cr, pass ? 1 : 0.2, pass ? 1 : 0.25, pass ? 1 : 0.3, pass ? 0.85 : 0.18);
        for (int s = 0; s < spokes; ++s) {
            double x, y;
            point(s, length, x, y);
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, x, y);
        }
        for (int ring = 1; ring <= rings; ++ring) {
            // The extra 0.4 keeps the outermost ring short of the spokes' ends: with 5 rings it
            // lies at 5 / 5.4, about 93 percent of the length.
            double r = length * ring / (rings + 0.4);
            for (int s = 0; s + 1 < spokes; ++s) {
                double x0, y0, x1, y1;
                point(s, r, x0, y0);
                point(s + 1, r, x1, y1);
                double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
                // Threads sag towards the anchor.
                cairo_move_to(cr, x0, y0);
                // Both control points are the chord's middle moved 12 percent towards the anchor.
                // The curve covers three quarters of that way, so the thread sags by 9 percent.
                cairo_curve_to(cr, mx + (ax - mx) * 0.12, my + (ay - my) * 0.12, mx + (ax - mx) * 0.12,
                               my + (ay - my) * 0.12, x1, y1);
            }
        }
        cairo_stroke(cr);
    }
    // Dew drops.
    for (int i = 0; i < 3; ++i) {
        double x, y;
        // The drops sit on spokes 1, 3 and 5 at 35, 55 and 75 percent of the length; the remainder
        // keeps the index valid for a web with fewer spokes.
        point((i * 2 + 1) % spokes, length * (0.35 + i * 0.2), x, y);
        circle(cr, x, y, 2.2);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void paintSpider(cairo_t* cr) {
    const double cx = 35, cy = 80;
    const Rgb body = hex(0x5b3f8c);
    cairo_save(cr);
    cairo_move_to(cr, 35, 0);
    // The thread ends at the centre of the small upper circle, which is drawn later and hides its
    // end.
    cairo_line_to(cr, 35, cy - 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The side mirrors each leg about cx. All eight go into one path before the body is drawn, so
    // that the body covers where they start; their tips at cx - 32 and cx + 32 stay inside the 70
    // wide frame.
    for (int side : {-1, 1}) {
        for (int i = 0; i < 4; ++i) {
            double y = cy - 6 + i * 5;
            cairo_move_to(cr, cx + side * 10, y);
            cairo_curve_to(cr, cx + side * 22, y - 12 + i * 3, cx + side * 28, y - 4 + i * 3, cx + side * 32,
                           y + 6 + i * 4);
        }
    }
    setColor(cr, darker(body, 0.4));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy, 17); }, body, cx, cy, 17, 2.4);
    shadedBody(
        cr, [&](cairo_t* c) { circle(c, cx, cy - 14, 7); }, body, cx, cy - 14, 7, 2);
    eye(cr, cx - 6.5, cy - 2, 6, 1, {0, 0.3}, body);
    eye(cr, cx + 6.5, cy - 2, 6, 1, {0, 0.3}, body);
    smile(cr, cx, cy + 7, 10, 3, darker(body, 0.5));
    cheek(cr, cx - 12, cy + 6, 3.5);
    cheek(cr, cx + 12, cy + 6, 3.5);
}

void paintTree(cairo_t* cr) {
    const double w = 160;
    const Rgb bark = hex(0x8a5a2e);
    // Roots, grass and a mushroom below the board's corner.
    auto trunk = [&](cairo_t* c) {
        cairo_move_to(c, 104, 40);
        cairo_curve_to(c, 100, 120, 98, 260, 92, 360);
        cairo_curve_to(c, 88, 400, 60, 420, 34, 440);
        cairo_line_to(c, w + 2, 440);
        cairo_line_to(c, w + 2, 40);
        cairo_close_path(c);
    };
    cairo_save(cr);
    cairo_new_path(cr);
    trunk(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(92, 0, w, 0);
    addStop(p, 0, darker(bark, 0.1));
    addStop(p, 0.35, lighter(bark, 0.18));
    addStop(p, 1, darker(bark, 0.3));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip_preserve(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 14; ++i) {
        // Multiplying by 37 and taking the remainder scatters the marks without chance: x runs
        // 106, 143, 130, 117 and so on, while y moves down 27 each time.
        double x = 106 + (i * 37) % 50, y = 20 + i * 27;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - 3, y + 10, x + 3, y + 20, x, y + 30);
        setColor(cr, darker(bark, 0.45), 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    trunk(cr);
    setColor(cr, hex(0x4a2c12));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A knot hole with a glint of eyes, for the forest's friendliness.
    cairo_save(cr);
    cairo_translate(cr, 128, 230);
    // The unit circle becomes an ellipse 22 wide and 32 high. Its points are fixed when they are
    // added, so the scale can be undone before the fill.
    cairo_scale(cr, 11, 16);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hex(0x2e1a0a));
    cairo_fill(cr);
    circle(cr, 124, 228, 2.2);
    circle(cr, 132, 228, 2.2);
    setColor(cr, hex(0xffe680));
    cairo_fill(cr);
    // Foliage over the top and a branch of leaves.
    // The crown stays inside the frame: its top is the frame's top edge on screen.
    const double blobs[][3] = {{122, 40, 34}, {140, 62, 28}, {98, 70, 24}, {132, 96, 26}, {108, 116, 18}};
    // All the dark blobs, 2.5 units larger, are drawn before any light one, so the rim shows round
    // the crown as a whole and not where blobs overlap.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& b : blobs) {
            circle(cr, b[0], b[1], b[2] + (pass ? 0 : 2.5));
            if (pass) {
                cairo_pattern_t* g =
                    cairo_pattern_create_radial(b[0] - b[2] * 0.3, b[1] - b[2] * 0.4, 2, b[0], b[1], b[2]);
                addStop(g, 0, hex(0x9fe070));
                addStop(g, 1, hex(0x3f9a30));
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            } else {
                setColor(cr, hex(0x2b6a22));
                cairo_fill(cr);
            }
        }
    }
    for (int i = 0; i < 6; ++i)
        flower(cr, 100 + (i * 23) % 50, 34 + i * 15, 4.5, i % 2 ? hex(0xffb0c8) : hex(0xffffff));
    // Seven tufts, 13 apart and 12 wide, stand on the frame's bottom edge at 440; the remainders
    // of i vary the lean and height of their tips. They form one path, filled once.
    for (int i = 0; i < 7; ++i) {
        double x = 4 + i * 13;
        cairo_move_to(cr, x, 440);
        cairo_curve_to(cr, x + 2, 428, x + 6, 420, x + 4 + (i % 3) * 2, 404 + (i % 2) * 8);
        cairo_curve_to(cr, x + 9, 420, x + 11, 430, x + 12, 440);
    }
    cairo_close_path(cr);
    setColor(cr, hex(0x4f9e38));
    cairo_fill(cr);
    // The cap spans 30 to 68, so its middle at 49 is also that of the stem, which runs from 42 to
    // 56. It is drawn after the stem to cover the stem's top.
    auto cap = [](cairo_t* c) {
        cairo_move_to(c, 30, 414);
        cairo_curve_to(c, 30, 392, 68, 392, 68, 414);
        cairo_close_path(c);
    };
    roundedRect(cr, 42, 410, 14, 26, 5);
    setColor(cr, hex(0xfff2d8));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8a6a4a));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    shadedBody(cr, cap, hex(0xe8403a), 49, 404, 20, 2);
    for (auto [x, y] : {std::pair{40.0, 404.0}, {52.0, 399.0}, {60.0, 408.0}}) {
        circle(cr, x, y, 2.6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

// A green plaque with gold edges and ribbon tails; the gold "Level Up!" text goes over it.
void paintLevelUpPanel(cairo_t* cr) {
    const double w = 420, h = 150;
    const Rgb green = hex(0x2f8a45), gold = hex(0xffc93a);
    // The side mirrors the tail: the left one runs from 0 to 80, the right one from 420 to 340,
    // each with a notch 24 deep at its outer end. Both come before the plaque, which starts at 52
    // and covers their inner 28 units.
    for (int side : {-1, 1}) {
        double x = side < 0 ? 0 : w;
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x - side * 80, 44);
        cairo_line_to(cr, x - side * 80, 122);
        cairo_line_to(cr, x, 128);
        cairo_line_to(cr, x - side * 24, 89);
        cairo_close_path(cr);
        setColor(cr, darker(green, 0.25));
        cairo_fill_preserve(cr);
        setColor(cr, darker(green, 0.6));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    roundedRect(cr, 52, 24, w - 104, h - 40, 26);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 24, 0, h - 16);
    addStop(p, 0, lighter(green, 0.25));
    addStop(p, 1, darker(green, 0.2));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, gold);
    cairo_set_line_width(cr, 6);
    // The path is kept so that a thin dark line can run along the middle of the broad gold one,
    // making it look like a double edge.
    cairo_stroke_preserve(cr);
    setColor(cr, darker(gold, 0.45));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    roundedRect(cr, 64, 34, w - 128, h - 60, 18);
    setColor(cr, lighter(gold, 0.3), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and sits 6 units higher than its neighbours, which stand 44
        // units to either side.
        double x = w / 2 + (i - 1) * 44, y = i == 1 ? 16 : 22, r = i == 1 ? 18 : 13;
        star(cr, x, y, r, r * 0.45, 5);
        setColor(cr, gold);
        cairo_fill_preserve(cr);
        setColor(cr, darker(gold, 0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    leafCluster(cr, 64, h - 32, 26, 2.3);
    leafCluster(cr, w - 64, h - 32, 26, 0.85);
    sparkle(cr, 34, 20, 8, {1, 1, 1});
    sparkle(cr, w - 30, 26, 6, {1, 1, 1});
}

void paintSelection(cairo_t* cr) {
    const double c = 48;
    // The glow is clear inside radius 28, where the piece shows, strongest at 28 + 0.45 * 19 =
    // 36.55, just under the dashed ring at 37, and gone at 47, one unit short of the frame's edge.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 28, c, c, 47);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.92, 0.45, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
    circle(cr, c, c, 47);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    circle(cr, c, c, 37);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 3);
    const double dash[] = {10, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern would stay in force for later strokes on this context, so it is switched
    // off before the sparkles.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
        double a = -kPi / 4 + i * kPi / 2;
        sparkle(cr, c + std::cos(a) * 40, c + std::sin(a) * 40, i % 2 ? 5 : 7, {1, 1, 1});
    }
}

void paintComboSign(cairo_t* cr) {
    for (double x : {34.0, 106.0}) {
        cairo_save(cr);
        // paintRope centres its rope in the width it is given, so a box 16 wide moved by x - 8
        // puts the rope exactly at x.
        cairo_translate(cr, x - 8, 0);
        paintRope(cr, 16, 196);
        cairo_restore(cr);
    }
    // The plank follows the ropes and starts at 184, so it hides the last 12 units of each. The
    // nails share the ropes' x positions, 34 and 106, and seem to hold them.
    woodPanel(cr, 8, 184, 124, 52, 14, kWoodLight, 2.8);
    nail(cr, 34, 194);
    nail(cr, 106, 194);
    leafCluster(cr, 114, 226, 17, -0.4);
}

// Exists for the effect of its initialiser, which runs before main; the value itself carries no
// meaning. The sizes given to boxed repeat the w and h inside the painters, so the two have to
// change together.
const bool registered = [] {
    art::registerPainter("board", boxed(640, 640, paintBoard));
    art::registerPainter("side-panel", boxed(260, 540, paintSidePanel));
    art::registerPainter("star-bar", boxed(230, 58, paintStarBar));
    art::registerPainter("progress-bar", boxed(240, 38, paintProgressBar));
    art::registerPainter("progress", boxed(218, 20, paintProgress));
    art::registerPainter("rope", paintRope);
    const struct {
        const char* name;
        Icon icon;
        unsigned face;
    } buttons[] = {
        {"undo", Icon::Undo, 0xffb13b}, {"help", Icon::Help, 0x4fb2f0}, {"pause", Icon::Pause, 0x79d14f}};
    for (const auto& b : buttons) {
        for (bool pressed : {false, true}) {
            // Gives six names, such as "undo-button" and "undo-button-pressed". The lambda copies
            // b and pressed, because the painter is called long after the loop and the table are
            // gone.
            art::registerPainter(
                std::string(b.name) + "-button" + (pressed ? "-pressed" : ""),
                boxed(72, 72, [b, pressed](cairo_t* cr) { paintButton(cr, b.icon, hex(b.face), pressed); }));
        }
    }
    // The webs adapt to the frame's size. The small margin of 0.08 at both ends keeps the outer
    // spokes off the frame's edges; here they run from nearly right to nearly straight down.
    art::registerPainter("web-corner-left", [](cairo_t* cr, double w, double h) {
        web(cr, 0, 0, 0.08, kPi / 2 - 0.08, 6, std::min(w, h) * 1.02, 5);
    });
    art::registerPainter("web-corner-right", [](cairo_t* cr, double w, double h) {
        web(cr, w, 0, kPi / 2 + 0.08, kPi - 0.08, 6, std::min(w, h) * 1.02, 5);
    });
    art::registerPainter("web-round", [](cairo_t* cr, double w, double h) {
        // Twelve spokes have eleven gaps, so 11/12 of a turn spaces them 30 degrees apart; a full
        // turn would lay the last spoke on the first.
        web(cr, w / 2, h / 2, 0, 2 * kPi * 11 / 12, 12, std::min(w, h) / 2 - 2, 5);
    });
    art::registerPainter("web-top", [](cairo_t* cr, double w, double h) {
        // Hangs from the middle of the top edge, so its reach is limited by half the width as well
        // as by the height.
        web(cr, w / 2, 0, 0.1, kPi - 0.1, 7, std::min(w / 2, h) - 2, 4);
    });
    art::registerPainter("spider", boxed(70, 110, paintSpider));
    art::registerPainter("tree", boxed(160, 440, paintTree));
    art::registerPainter("level-up-panel", boxed(420, 150, paintLevelUpPanel));
    art::registerPainter("selection", boxed(96, 96, paintSelection));
    art::registerPainter("combo-sign", boxed(140, 240, paintComboSign));
    return true;
}();

}  // namespace
}  // namespace gameart

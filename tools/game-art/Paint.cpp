/*
 * Provides the cairo helpers from which the game art is built: colour arithmetic, soft shadows and
 * highlights, shaded bodies, facial features, path shapes and centred text. The painting helpers
 * work in the caller's coordinates and wrap themselves in save and restore, so their colours,
 * clips and transforms do not leak. The path itself is not covered by save and restore; several
 * helpers add to it without clearing it first, so they count on the previous drawing having used
 * its path up. By contrast, circle, roundedRect and star only add a closed outline for the caller
 * to fill or stroke.
 */
#include "game-art/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gameart {

constexpr double kPi = std::numbers::pi;

// Splits 0xRRGGBB into channels from 0 to 1 and ignores higher bits: 0xff9a26 becomes about 1,
// 0.604 and 0.149.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// Moves from a at t 0 to b at t 1 without clamping, so t should stay within that range. Hence
// darker(c, 0.28) leaves 72 percent of each channel, and lighter(c, 0.55) goes 55 percent of the
// way to white.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling a unit circle stretches the gradient together with the outline, so the fade reaches
    // zero exactly at the ellipse's edge. Neither radius may be 0, since cairo refuses such a
    // scale and puts the context into an error state.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.1, 0.05, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.05, 0.1, 0.05, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.1, 0.05, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source; this gives up
    // only ours.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The shape callback should only add to the path, which is then filled, lit and stroked here. The
// centre and radius place the light and need not match the shape's bounds. Half of the outline's
// width falls outside the shape.
void shadedBody(cairo_t* cr, const Shape& shape, Rgb base, double cx, double cy, double radius,
                double outline) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    // The inner circle is shifted to the upper left, which puts the light there. Beyond the outer
    // circle cairo continues the last, darkest colour, so corners further out than 1.15 radii are
    // still covered.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, cx,
                                                     cy, radius * 1.15);
    addStop(p, 0, lighter(base, 0.55));
    addStop(p, 0.45, base);
    addStop(p, 1, darker(base, 0.28));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // A rim light on the lower right keeps the body round against dark boards.
    cairo_save(cr);
    // Clipping with preserve and then using paint leave the path intact, so the outline below can
    // still stroke it.
    cairo_clip_preserve(cr);
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx + radius * 0.5, cy + radius * 0.6, radius * 0.1,
                                                       cx + radius * 0.5, cy + radius * 0.6, radius * 0.8);
    addStop(rim, 0, lighter(base, 0.25), 0.35);
    addStop(rim, 1, lighter(base, 0.25), 0);
    cairo_set_source(cr, rim);
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
    setColor(cr, darker(base, 0.45));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Rotating before scaling stretches the ellipse along its own tilted axes. With y down, a
    // negative angle lifts the right end.
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.2, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void eye(cairo_t* cr, double cx, double cy, double r, double openness, Look look, Rgb lid) {
    const Rgb ink = hex(0x2a2440);
    cairo_save(cr);
    // This branch also keeps an openness of 0 away from the scale below, where a zero factor would
    // put the context into an error state.
    if (openness < 0.2) {
        // Shut: a happy curved lid with a lash line.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(1.6, r * 0.32));
        setColor(cr, ink);
        cairo_move_to(cr, cx - r * 0.95, cy);
        // A curve reaches three quarters of the way to its control points, so the lash line sags
        // by 0.45 r, about 3.8 for an eye of radius 8.5.
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.6, cx + r * 0.5, cy + r * 0.6, cx + r * 0.95, cy);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // Sclera.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, openness);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.9, 0.96);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Pupil, then its catch light.
    double pr = r * 0.58, px = cx + look.x * r * 0.38, py = cy + look.y * r * 0.38;
    // Drops the eye's outline, which would otherwise be filled with ink along with the pupil.
    cairo_new_path(cr);
    cairo_arc(cr, px, py, pr, 0, 2 * kPi);
    setColor(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, px + pr * 0.35, py - pr * 0.38, pr * 0.34, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, px - pr * 0.3, py + pr * 0.35, pr * 0.14, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    if (openness < 0.95) {
        // A drooping lid in the body's colour.
        cairo_rectangle(cr, cx - r * 1.2, cy - r * 1.2, r * 2.4, r * 1.2 * (1 - openness) + r * 0.1);
        setColor(cr, lid);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(1.2, r * 0.16));
    setColor(cr, ink);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void smile(cairo_t* cr, double cx, double cy, double width, double depth, Rgb lineColor, bool teeth) {
    const Rgb mouth = hex(0x5a1f3a);
    cairo_save(cr);
    cairo_move_to(cr, cx - width / 2, cy);
    // The lower lip sags by 0.975 of depth and the upper by 0.15, as the curves reach three
    // quarters of their control points' offset. For depth 9 that is about 8.8 and 1.35.
    cairo_curve_to(cr, cx - width / 3, cy + depth * 1.3, cx + width / 3, cy + depth * 1.3, cx + width / 2,
                   cy);
    cairo_curve_to(cr, cx + width / 4, cy + depth * 0.2, cx - width / 4, cy + depth * 0.2, cx - width / 2,
                   cy);
    cairo_close_path(cr);
    setColor(cr, mouth);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // The tongue's centre lies below the lower lip, so the clip leaves only its upper part
    // visible.
    cairo_arc(cr, cx, cy + depth * 1.15, width * 0.28, 0, 2 * kPi);
    setColor(cr, hex(0xff6f8e));
    cairo_fill(cr);
    if (teeth) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Two teeth, each a fifth of the mouth's width, leave a gap of 0.16 widths. They start
        // above the mouth, where the clip hides them, and end 0.35 of depth below its corners.
        cairo_rectangle(cr, cx - width * 0.28, cy - depth, width * 0.2, depth * 1.35);
        cairo_rectangle(cr, cx + width * 0.08, cy - depth, width * 0.2, depth * 1.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(1.3, width * 0.07));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, lineColor);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cheek(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r, r * 0.62);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.42, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.42, 0.55, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Captures the paint function and box size by value, so the painter can outlive this call. Width
// and height scale separately: a target of other proportions stretches the drawing. The box sides
// must not be 0.
art::Painter boxed(double w0, double h0, std::function<void(cairo_t*)> paint) {
    return [=](cairo_t* cr, double w, double h) {
        cairo_scale(cr, w / w0, h / h0);
        paint(cr);
    };
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 40 x 10
    // box asked for 8 gets 5. The straight sides are the lines cairo_arc adds from one arc's end
    // to the next one's start.
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first outer tip straight up at rotation 0. Tips and
        // notches alternate, so five points give ten corners 36 degrees apart.
        double a = rotation - kPi / 2 + i * kPi / points;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - size);
    // Both control points sit near the centre, which pinches the sides in between the four tips:
    // halfway between two tips the edge is only about 0.215 of size from the centre on each axis.
    cairo_curve_to(cr, cx + size * 0.12, cy - size * 0.12, cx + size * 0.12, cy - size * 0.12, cx + size, cy);
    cairo_curve_to(cr, cx + size * 0.12, cy + size * 0.12, cx + size * 0.12, cy + size * 0.12, cx, cy + size);
    cairo_curve_to(cr, cx - size * 0.12, cy + size * 0.12, cx - size * 0.12, cy + size * 0.12, cx - size, cy);
    cairo_curve_to(cr, cx - size * 0.12, cy - size * 0.12, cx - size * 0.12, cy - size * 0.12, cx, cy - size);
    cairo_close_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb fill, Rgb outline,
                 double outlineWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the inked box, not the baseline or advance width. With width 20, left bearing 2 and
    // cx 50, the origin is 38 and the ink spans 40 to 60. Strings with different ink heights
    // therefore get different baselines.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text);
    if (outlineWidth > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline is stroked first and the fill then covers its inner half, so about half of
        // outlineWidth shows around the letters.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace gameart

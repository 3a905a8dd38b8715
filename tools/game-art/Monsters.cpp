// The monster pieces, "monster-<colour>-<frame>.png", 88 x 88 at "@2x" (0.72 of that fills
// a board square). Each colour has its own silhouette and face, so that the pieces tell
// apart without their colours, down to the small next-piece size.
#include "game-art/Monsters.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "art/Painter.h"

namespace gameart {
namespace {

// Draws seven cartoon monsters with cairo and, during the program's static initialisation,
// registers a painter for each colour and frame. A painter scales the 88-unit design box to the
// requested size and hands its stored colour and pose to paintMonster, which layers shadow, horns
// or ears, body, gloss, sprout and face. Body outlines come from monsterSilhouette, which callers
// outside can use too, so a change of shape there shows in both places. Colour values from 1 to 7
// select table entries as well as switch cases, so tables, outlines and faces must stay in step.
constexpr double kPi = std::numbers::pi;
constexpr double kBottom = 80;  // where the monsters stand; squash is anchored there

// Names and colours are both indexed by colour value minus one: green, value 3, sits at index 2 in
// each. They are constants, ready before the registration below reads the names.
const char* const kNames[kMonsterCount] = {"white", "cyan", "green", "red", "blue", "purple", "orange"};
const unsigned kColours[kMonsterCount] = {0xf2f1fb, 0x34d3e6, 0x6ad34f, 0xf14d4a,
                                          0x4a86f0, 0xa85fe6, 0xff9a26};

// The defaults are the resting pose, so an empty Pose means no squash, open eyes and a straight
// look. Openness runs from 0, shut, to 1; eye() draws a single lash line below 0.2.
struct Pose {
    double squashX = 1, squashY = 1;
    double openness = 1;
    Look look;
};

// Frame 1 rests; the middle frames blink with a squash; the last opens the eyes again,
// glancing up on a small stretch. The last frame stays shown until the piece's next idle
// animation, so most pieces show it most of the time: it has to be a resting pose too.
Pose poseFor(int frame, int frames) {
    if (frame == 1) return {};
    if (frame == frames) return {0.99, 1.015, 1, {0.1, -0.35}};
    // With three frames there is just one middle frame, so the eyes shut at once. With four, frame
    // 2 half closes them and looks slightly down, and frame 3 shuts them with the strongest
    // squash.
    if (frames == 3) return {1.06, 0.93, 0, {}};
    return frame == 2 ? Pose{1.04, 0.96, 0.45, {0, 0.25}} : Pose{1.07, 0.92, 0, {}};
}

// Traces a closed outline in one-degree steps from a radius that depends on the angle. With y
// pointing down, the angles run clockwise on screen. The new sub-path keeps the first point from
// being joined to whatever the path already holds, and 0.97 flattens the shape a little
// vertically.
void polar(cairo_t* cr, double cx, double cy, double (*radius)(double)) {
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 360; ++i) {
        double a = i * 2 * kPi / 360;
        double r = radius(a);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a) * 0.97);
    }
    cairo_close_path(cr);
}

// Cuts each corner at the given distance along its two edges and bends a curve towards the corner,
// so radius is a cut length and not that of a circle. Neighbouring points must differ, or the
// division by their distance fails, and edges should be at least twice the radius long. The
// triangle's base is 78 long, so two cuts of 17 leave 44 straight.
void roundedPolygon(cairo_t* cr, const std::vector<std::pair<double, double>>& p, double radius) {
    cairo_new_sub_path(cr);
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at the
        // first point.
        auto [x0, y0] = p[(i + n - 1) % n];
        auto [x1, y1] = p[i];
        auto [x2, y2] = p[(i + 1) % n];
        double d1 = std::hypot(x0 - x1, y0 - y1), d2 = std::hypot(x2 - x1, y2 - y1);
        double ax = x1 + (x0 - x1) / d1 * radius, ay = y1 + (y0 - y1) / d1 * radius;
        double bx = x1 + (x2 - x1) / d2 * radius, by = y1 + (y2 - y1) / d2 * radius;
        cairo_line_to(cr, ax, ay);
        cairo_curve_to(cr, x1, y1, x1, y1, bx, by);
    }
    cairo_close_path(cr);
}

void cloud(cairo_t* cr) {
    // The cosine passes through zero eight times per turn, which gives eight puffs. The radius
    // swells from 29.5 to 35.5, and the square root makes the dips between puffs sharp and the
    // puffs broad.
    polar(cr, 44, 46, [](double a) { return 29.5 + 6.0 * std::sqrt(std::abs(std::cos(4 * a + kPi / 2))); });
}
void squircle(cairo_t* cr) {
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 360; ++i) {
        double a = i * 2 * kPi / 360, c = std::cos(a), s = std::sin(a);
        // The square root pushes points outwards to a rounded square: at 45 degrees x is about
        // 0.84 instead of a circle's 0.71. The root is taken of the absolute value, as a negative
        // base would give NaN, and copysign then puts the quadrant back.
        double x = std::copysign(std::pow(std::abs(c), 0.5), c),
               y = std::copysign(std::pow(std::abs(s), 0.5), s);
        cairo_line_to(cr, 44 + 34 * x, 47 + 32 * y);
    }
    cairo_close_path(cr);
}
void triangle(cairo_t* cr) { roundedPolygon(cr, {{44, 13}, {83, 79}, {5, 79}}, 17); }
void ball(cairo_t* cr) { cairo_arc(cr, 44, 49, 31, 0, 2 * kPi); }
void drop(cairo_t* cr) {
    cairo_move_to(cr, 44, 6);
    cairo_curve_to(cr, 52, 22, 75, 31, 75, 51);
    // The arc runs clockwise from the right side through the bottom to the left. It starts where
    // the first curve ends and ends where the last begins, so the sides join without a step.
    cairo_arc(cr, 44, 51, 31, 0, kPi);
    cairo_curve_to(cr, 13, 31, 36, 22, 44, 6);
    cairo_close_path(cr);
}
void oval(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 44, 51);
    // Only the path is built under this scale. After the restore, strokes keep an even width
    // instead of being stretched with the oval.
    cairo_scale(cr, 38, 29);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}
void sun(cairo_t* cr) {
    polar(cr, 44, 46, [](double a) {
        double ray = 0.5 + 0.5 * std::cos(9 * a + kPi / 2);
        // Nine rays reach from radius 28 to 38. Squaring narrows them: halfway up the wave a ray
        // adds 2.5, not 5.
        return 28.0 + 10.0 * ray * ray;
    });
}

// Mirrors one horn about x 44 by means of side. Each has its own light centre, so both are lit
// from the upper left instead of being mirror images in shading.
void horns(cairo_t* cr) {
    const Rgb ivory = hex(0xfff1c9);
    for (int side : {-1, 1}) {
        auto shape = [side](cairo_t* c) {
            cairo_move_to(c, 44 + side * 12, 24);
            cairo_curve_to(c, 44 + side * 18, 15, 44 + side * 26, 12, 44 + side * 30, 5);
            cairo_curve_to(c, 44 + side * 36, 14, 44 + side * 34, 24, 44 + side * 27, 31);
            cairo_close_path(c);
        };
        shadedBody(cr, shape, ivory, 44 + side * 26, 16, 14, 2.2);
    }
}
void ears(cairo_t* cr, Rgb base) {
    for (int side : {-1, 1}) {
        auto shape = [side](cairo_t* c) {
            roundedPolygon(c, {{44 + side * 12, 30}, {44 + side * 33, 5}, {44 + side * 36, 36}}, 4);
        };
        shadedBody(cr, shape, darker(base, 0.08), 44 + side * 28, 22, 18, 2.4);
        cairo_save(cr);
        // The pink inner ear starts on an empty path, because shadedBody has just used up the
        // outer one with its stroke.
        roundedPolygon(cr, {{44 + side * 18, 28}, {44 + side * 31, 12}, {44 + side * 32, 32}}, 3);
        setColor(cr, hex(0xf7a8d8), 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}
void sprout(cairo_t* cr) {
    const Rgb stem = hex(0x3f9a2e), leaf = hex(0x9be86a);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stem begins at y 18, just inside the body: rounding lowers the triangle's tip from 13 to
    // about 16.7.
    cairo_move_to(cr, 44, 18);
    cairo_curve_to(cr, 44, 13, 46, 10, 49, 8);
    setColor(cr, stem);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        auto shape = [side](cairo_t* c) {
            cairo_move_to(c, 48, 9);
            cairo_curve_to(c, 48 + side * 6, 2, 48 + side * 15, 2, 48 + side * 17, 6);
            cairo_curve_to(c, 48 + side * 12, 12, 48 + side * 5, 13, 48, 9);
            cairo_close_path(c);
        };
        shadedBody(cr, shape, leaf, 48 + side * 9, 7, 9, 1.6);
    }
}

// A positive tilt lowers the left end and raises the right. At x 31, y 35 and tilt 1.6 the line
// runs from (25, 36.6) to (37, 33.4); the other brow needs the opposite sign to mirror it.
void brow(cairo_t* cr, double x, double y, double tilt) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, hex(0x6b1418));
    cairo_move_to(cr, x - 6, y + tilt);
    cairo_line_to(cr, x + 6, y - tilt);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void roundMouth(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, hex(0x5a1f3a));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // The tongue is a circle centred on the mouth's lower edge, and the clip lets only the part
    // inside the mouth show.
    cairo_arc(cr, cx, cy + ry, rx * 0.8, 0, 2 * kPi);
    setColor(cr, hex(0xff6f8e));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, line);
    cairo_stroke(cr);
}

void fang(cairo_t* cr, double x, double y, double size) {
    cairo_move_to(cr, x - size * 0.6, y);
    cairo_line_to(cr, x + size * 0.6, y);
    cairo_line_to(cr, x, y + size);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void face(cairo_t* cr, int colour, const Pose& pose) {
    const Rgb base = monsterColour(colour), line = darker(base, 0.55);
    const Rgb lid = colour == 1 ? hex(0xdcdcef) : base;
    switch (colour) {
        case 1:
            cheek(cr, 27, 57, 6);
            cheek(cr, 61, 57, 6);
            eye(cr, 33, 45, 8.5, pose.openness, pose.look, lid);
            eye(cr, 55, 45, 8.5, pose.openness, pose.look, lid);
            roundMouth(cr, 44, 61, 4.2, 4.6, hex(0x6d6a8e));
            break;
        case 2:
            eye(cr, 31, 42, 9.5, pose.openness, pose.look, lid);
            eye(cr, 57, 42, 9.5, pose.openness, pose.look, lid);
            smile(cr, 44, 57, 32, 9, line, true);
            break;
        case 3:
            eye(cr, 44, 50, 13, pose.openness, pose.look, lid);
            smile(cr, 44, 67, 17, 4.5, line);
            cheek(cr, 27, 66, 5);
            cheek(cr, 61, 66, 5);
            break;
        case 4:
            eye(cr, 32, 47, 8.5, pose.openness, pose.look, lid);
            eye(cr, 56, 47, 8.5, pose.openness, pose.look, lid);
            brow(cr, 31, 35, 1.6);
            brow(cr, 57, 35, -1.6);
            smile(cr, 44, 62, 26, 7, line);
            // Fangs come after the smile, which would otherwise paint over them.
            fang(cr, 37, 62.6, 4.5);
            fang(cr, 51, 62.6, 4.5);
            break;
        case 5:
            eye(cr, 33, 52, 8.5, pose.openness, pose.look, lid);
            eye(cr, 55, 52, 8.5, pose.openness, pose.look, lid);
            roundMouth(cr, 44, 68, 6, 4.8, line);
            cheek(cr, 24, 63, 5);
            cheek(cr, 64, 63, 5);
            break;
        case 6:
            eye(cr, 26, 50, 7, pose.openness, pose.look, lid);
            eye(cr, 62, 50, 7, pose.openness, pose.look, lid);
            eye(cr, 44, 42, 10, pose.openness, pose.look, lid);
            smile(cr, 44, 63, 20, 6, line);
            fang(cr, 48, 63.5, 4);
            break;
        default:
            eye(cr, 34, 42, 8, pose.openness, pose.look, lid);
            eye(cr, 54, 42, 8, pose.openness, pose.look, lid);
            smile(cr, 44, 54, 27, 9, line);
            cheek(cr, 26, 54, 5);
            cheek(cr, 62, 54, 5);
            break;
    }
}

void paintMonster(cairo_t* cr, int colour, const Pose& pose) {
    const Rgb base = monsterColour(colour);
    // The shadow stays outside the squash transform so that it keeps its height on the ground;
    // only its width follows the body, 31 growing to about 33.2 at a squash of 1.07.
    groundShadow(cr, 44, kBottom + 1, 31 * pose.squashX, 6);
    cairo_save(cr);
    // Moving the origin to the feet before scaling keeps y 80 fixed. At a vertical squash of 0.92
    // a point at y 6 drops to 80 - 74 * 0.92, about 11.9.
    cairo_translate(cr, 44, kBottom);
    cairo_scale(cr, pose.squashX, pose.squashY);
    cairo_translate(cr, -44, -kBottom);
    // Horns and ears go first so that the body overlaps their roots.
    if (colour == 4) horns(cr);
    if (colour == 6) ears(cr, base);
    shadedBody(
        cr, [colour](cairo_t* c) { monsterSilhouette(c, colour); }, base, 44, 46, 36, 2.8);
    // The blue and green bodies narrow towards the top, so their highlight sits lower. At y 25 the
    // triangle reaches only about 7 to either side of x 44, which would leave a highlight at x 30
    // outside it; at y 39 it reaches about 15.
    gloss(cr, 30, 25 + (colour == 5 ? 12 : 0) + (colour == 3 ? 14 : 0), 10, 5.5, -0.5,
          colour == 1 ? 0.8 : 0.55);
    if (colour == 3) sprout(cr);
    face(cr, colour, pose);
    cairo_restore(cr);
}

// Initialising this constant is what runs the registration. White gets three frames and the others
// four, 27 painters in total, named like "monster-white-1". Colour and pose are captured by value
// because the painters outlive the loop.
const bool registered = [] {
    for (int colour = 1; colour <= kMonsterCount; ++colour) {
        int frames = colour == 1 ? 3 : 4;
        for (int frame = 1; frame <= frames; ++frame) {
            Pose pose = poseFor(frame, frames);
            art::registerPainter("monster-" + monsterColourName(colour) + "-" + std::to_string(frame),
                                 [colour, pose](cairo_t* cr, double w, double h) {
                                     cairo_scale(cr, w / 88, h / 88);
                                     paintMonster(cr, colour, pose);
                                 });
        }
    }
    return true;
}();

}  // namespace

void paintRestingMonster(cairo_t* cr, int colour) { paintMonster(cr, colour, Pose{}); }

// Expects a colour of at least 1, as 0 would give index -1. Values above 7 wrap round here and in
// monsterColour, but the switches do not wrap: 8 has white's name and the sun's shape.
std::string monsterColourName(int colour) { return kNames[(colour - 1) % kMonsterCount]; }
Rgb monsterColour(int colour) { return hex(kColours[(colour - 1) % kMonsterCount]); }

void monsterSilhouette(cairo_t* cr, int colour, bool withExtras) {
    if (withExtras && colour == 4) {
        for (int side : {-1, 1})
            roundedPolygon(cr, {{44 + side * 8, 24}, {44 + side * 32, 0}, {44 + side * 28, 32}}, 3);
    }
    // These corners repeat the outer ones in ears(), so change both together. The horns above are
    // simpler, straight-edged versions of the curved ones in horns().
    if (withExtras && colour == 6) {
        for (int side : {-1, 1})
            roundedPolygon(cr, {{44 + side * 12, 30}, {44 + side * 33, 5}, {44 + side * 36, 36}}, 4);
    }
    switch (colour) {
        case 1:
            cloud(cr);
            break;
        case 2:
            squircle(cr);
            break;
        case 3:
            triangle(cr);
            break;
        case 4:
            ball(cr);
            break;
        case 5:
            drop(cr);
            break;
        case 6:
            oval(cr);
            break;
        default:
            sun(cr);
            break;
    }
}

}  // namespace gameart

#pragma once
// Drawing helpers shared by the game's painters: colours, soft shading, outlines, faces.
#include <cairo.h>

#include <functional>

#include "art/Painter.h"

namespace gameart {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(unsigned value);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
void setColor(cairo_t* cr, Rgb c, double alpha = 1);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1);

// A path maker: adds one closed shape to the current path.
using Shape = std::function<void(cairo_t*)>;

// A soft elliptic shadow on the ground.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);

// Fills the shape with a light from the top left (light, base, dark at the rim), then
// outlines it and adds a gloss. (cx, cy, radius) bound the shape for the gradients.
void shadedBody(cairo_t* cr, const Shape& shape, Rgb base, double cx, double cy, double radius,
                double outline = 2.6);

// A glossy highlight ellipse.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha = 0.55);

struct Look {
    double x = 0, y = 0;  // pupil offset, fractions of the eye radius
};

// An eye of radius r; openness 1 open, 0 shut (a curved lid line).
void eye(cairo_t* cr, double cx, double cy, double r, double openness, Look look, Rgb lid);

// A smiling open mouth of that width and depth, with a tongue.
void smile(cairo_t* cr, double cx, double cy, double width, double depth, Rgb lineColor, bool teeth = false);
void cheek(cairo_t* cr, double cx, double cy, double r);

// A painter drawing in a design box of (w0, h0), stretched to the frame's box.
art::Painter boxed(double w0, double h0, std::function<void(cairo_t*)> paint);

void circle(cairo_t* cr, double cx, double cy, double r);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A regular star of n points around (cx, cy).
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha = 1);

// Text centred on (cx, cy) in the game's rounded face.
void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb fill, Rgb outline,
                 double outlineWidth);

}  // namespace gameart

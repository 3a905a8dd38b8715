#pragma once
// Cairo painters: named drawing functions that a manifest names as "paint:<name>".
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws the frame in its design box (0, 0, width, height), the frame's "@2x" size in
// pixels; the caller has already scaled the context for the asset scale being made.
using Painter = std::function<void(cairo_t* cr, double width, double height)>;

void registerPainter(const std::string& name, Painter painter);
const Painter* findPainter(const std::string& name);
std::vector<std::string> painterNames();

}  // namespace art

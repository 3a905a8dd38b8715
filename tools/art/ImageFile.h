#pragma once
// Writes a Cairo image surface as PNG, or as JPG (opaque) through SDL2_image, by extension.
#include <cairo.h>

#include <string>

namespace art {

bool writeImage(cairo_surface_t* surface, const std::string& path, std::string& error);

// A transparent ARGB surface of that size.
cairo_surface_t* newSurface(int width, int height);

}  // namespace art

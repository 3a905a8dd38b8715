#pragma once
// Writes a Cairo image surface as PNG, or as JPG (opaque) through SDL2_image, by extension.
#include <cairo.h>

#include <string>

namespace art {

bool writeImage(cairo_surface_t* surface, const std::string& path, std::string& error);

// Reads a PNG or JPG into an ARGB surface; null when it cannot.
cairo_surface_t* readImage(const std::string& path);

// A transparent ARGB surface of that size.
cairo_surface_t* newSurface(int width, int height);

}  // namespace art

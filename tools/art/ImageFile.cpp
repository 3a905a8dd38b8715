#include "art/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace art {

cairo_surface_t* newSurface(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

bool writeImage(cairo_surface_t* surface, const std::string& path, std::string& error) {
  cairo_surface_flush(surface);
  if (path.ends_with(".png")) {
    if (cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS) return true;
    error = "cannot write " + path;
    return false;
  }
  if (path.ends_with(".jpg")) {
    // JPG has no alpha: the picture is laid on black, as the opaque backgrounds expect.
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h, 32,
                                           cairo_image_surface_get_stride(surface), SDL_PIXELFORMAT_XRGB8888),
        SDL_FreeSurface);
    if (pixels && IMG_SaveJPG(pixels.get(), path.c_str(), 92) == 0) return true;
    error = "cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  error = "unknown image kind: " + path;
  return false;
}

}  // namespace art

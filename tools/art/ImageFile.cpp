/*
 * Carries images between files and Cairo ARGB32 surfaces. Reading converts every input to one
 * 32-bit layout and premultiplies it, while writing picks the encoder from the extension, which
 * must be in lower case. Surfaces handed out belong to the caller, who releases them with
 * cairo_surface_destroy.
 */
#include "art/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>

namespace art {

cairo_surface_t* newSurface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

cairo_surface_t* readImage(const std::string& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return nullptr;
    // ARGB8888 is a 32-bit value with alpha on top, the same as Cairo's ARGB32, so pixels can be
    // moved as whole numbers whatever the byte order.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb) return nullptr;
    cairo_surface_t* surface = newSurface(argb->w, argb->h);
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < argb->h; ++y) {
        // Rows may be padded and the two surfaces may pad differently, so each row start comes
        // from its own pitch or stride. The pitch is in bytes, hence the division by 4.
        const auto* in = static_cast<const Uint32*>(argb->pixels) + y * (argb->pitch / 4);
        auto* row = reinterpret_cast<uint32_t*>(out + y * stride);
        for (int x = 0; x < argb->w; ++x) {
            // Cairo wants premultiplied colour.
            Uint32 p = in[x], a = p >> 24;
            // Division rounds down: red 200 at alpha 128 becomes 100. No channel can exceed alpha,
            // as premultiplied pixels require.
            Uint32 r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Pixels written behind Cairo's back must be announced, as the flush before the loop also
    // prepares for.
    cairo_surface_mark_dirty(surface);
    return surface;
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
        // Borrows the Cairo pixels without copying, so surface must outlive it. Premultiplied
        // colour already is the colour laid on black, so ignoring the alpha byte is enough.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
            SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h, 32,
                                               cairo_image_surface_get_stride(surface),
                                               SDL_PIXELFORMAT_XRGB8888),
            SDL_FreeSurface);
        if (pixels && IMG_SaveJPG(pixels.get(), path.c_str(), 92) == 0) return true;
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    error = "unknown image kind: " + path;
    return false;
}

}  // namespace art

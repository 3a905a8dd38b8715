/*
 * Loads an atlas description with its PNG sheet and paints single frames from it through Cairo.
 * loadAtlas yields an atlas only when both files were read, so find and drawFrame can rely on a
 * valid sheet. A frame found by name goes back to drawFrame together with the atlas it came from,
 * whose sheet and scale place it.
 */
#include "preview/SheetFrames.h"

#include <cmath>
#include <numbers>

#include "art/Manifest.h"

namespace preview {

// The result points into this atlas's own frames, so it must not outlive them; null when no frame
// has the name.
const kit::AtlasFrame* LoadedAtlas::find(const std::string& name) const {
    // The later frame wins for a repeated name, as the loader's name table does.
    const kit::AtlasFrame* found = nullptr;
    for (const auto& frame : description.frames)
        if (frame.name == name) found = &frame;
    return found;
}

std::optional<LoadedAtlas> loadAtlas(const std::string& resDir, const std::string& path, int scale,
                                     std::string& error) {
    std::string stem = resDir + "/" + path + (scale == 1 ? "@2x" : "@4x");
    auto text = art::readFile(stem + ".lua");
    if (!text) {
        error = "cannot read " + stem + ".lua";
        return std::nullopt;
    }
    auto read = kit::readAtlasDescription(*text);
    if (!read.ok()) {
        error = stem + ".lua: " + read.error;
        return std::nullopt;
    }
    // Cairo reports a failed read through the surface's status, not a null pointer.
    std::shared_ptr<cairo_surface_t> sheet(cairo_image_surface_create_from_png((stem + ".png").c_str()),
                                           cairo_surface_destroy);
    if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot read " + stem + ".png";
        return std::nullopt;
    }
    return LoadedAtlas{path, std::move(*read.description), sheet, scale};
}

void drawFrame(cairo_t* cr, const LoadedAtlas& atlas, const kit::AtlasFrame& frame, double cx, double cy,
               double scaleX, double scaleY, double degrees) {
    const double sheetW = cairo_image_surface_get_width(atlas.sheet.get());
    const double sheetH = cairo_image_surface_get_height(atlas.sheet.get());
    const double w = frame.spriteSourceSize.width, h = frame.spriteSourceSize.height;
    const double rx = frame.uvRect.u0 * sheetW, ry = frame.uvRect.v0 * sheetH;
    cairo_save(cr);
    // Points meet these steps in reverse: centred on the origin, scaled, rotated, then moved to
    // (cx, cy).
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * std::numbers::pi / 180);
    cairo_scale(cr, scaleX / atlas.scale, scaleY / atlas.scale);
    cairo_translate(cr, -w / 2, -h / 2);
    cairo_set_source_surface(cr, atlas.sheet.get(), 0, 0);
    // User space is the upright image; the pattern is the sheet.
    cairo_matrix_t m;
    // A turned frame fills h x w pixels in the sheet, its top edge along the right side. With w =
    // 40, h = 20 at (100, 50), upright (0, 0) reads (120, 50) and (40, 0) reads (120, 90).
    // Rounding puts the corner back on a whole pixel after the division into fractions.
    if (frame.textureRotated)
        cairo_matrix_init(&m, 0, 1, -1, 0, std::round(rx) + h, std::round(ry));
    else
        cairo_matrix_init(&m, 1, 0, 0, 1, std::round(rx), std::round(ry));
    cairo_pattern_set_matrix(cairo_get_source(cr), &m);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace preview

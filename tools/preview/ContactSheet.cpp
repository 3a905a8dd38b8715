// lines-contact-sheet <out.png> <res dir> <atlas path>... [--scale 2] [--depfile <file>]
// Every frame of the given atlases (paths under res/ without "@2x.lua") on a grid, each on
// a checkerboard with its name and size, at "@2x" (or read from "@4x" with --scale 2).
// Atlases that are not generated yet are listed as missing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "art/ImageFile.h"
#include "art/Manifest.h"
#include "preview/SheetFrames.h"

namespace {

// Layout in pixels: a cell is 190 square with 34 below it for two caption lines, so a row is 224
// tall. The sheet is always 16 + 8 * 190 + 16 = 1552 wide; only its height depends on what was
// loaded.
constexpr int kColumns = 8, kCell = 190, kLabel = 34, kTitle = 48, kMargin = 16;

// x is the left end and y the baseline, so the letters stand above y. shade is one grey level from
// 0 to 1.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, double shade) {
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// The clip cuts the last squares of a row or column: a width of 182 takes 19 squares of 10, which
// would reach 190. A clip can only be narrowed, so the save and restore are what lift it again for
// the drawing that follows.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            double v = (i + j) % 2 ? 0.36 : 0.42;
            cairo_set_source_rgb(cr, v * 0.9, v, v * 0.85);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lines-contact-sheet <out.png> <res dir> <atlas path>... [--scale 2]\n");
        return 2;
    }
    int scale = 1;
    std::string depfile;
    std::vector<std::string> paths;
    // The step past the value happens inside the branch, so options may stand before, between or
    // after the paths. An option that ends the line has no value and is taken as a path.
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--depfile" && i + 1 < argc)
            depfile = argv[++i];
        else
            paths.push_back(argv[i]);
    }
    std::vector<preview::LoadedAtlas> atlases;
    std::vector<std::string> missing;
    for (const auto& path : paths) {
        std::string error;
        // A failed load does not stop the run: the reason goes onto the sheet beside the path, and
        // the exit code stays 0 as long as the image can be written.
        if (auto atlas = preview::loadAtlas(argv[2], path, scale, error))
            atlases.push_back(std::move(*atlas));
        else
            missing.push_back(path + " (" + error + ")");
    }
    // The surface needs its size before anything is drawn, so this sum has to advance exactly as y
    // does below: a title and whole rows for each atlas, 30 for each missing one. Rows are rounded
    // up: 9 frames give (9 + 7) / 8 = 2 rows, 448 pixels. A change to one pass must be made in the
    // other.
    int height = kMargin;
    for (const auto& a : atlases)
        height += kTitle + int((a.description.frames.size() + kColumns - 1) / kColumns) * (kCell + kLabel);
    height += int(missing.size()) * 30 + kMargin;
    const int width = kMargin * 2 + kColumns * kCell;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(art::newSurface(width, height),
                                                                               cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = owner.get();
    cairo_set_source_rgb(cr, 0.16, 0.18, 0.17);
    cairo_paint(cr);
    double y = kMargin;
    for (const auto& a : atlases) {
        text(cr,
             a.path + (scale == 1 ? "@2x" : "@4x") + "  (" + std::to_string(a.description.frames.size()) +
                 " frames)",
             kMargin, y + 30, 22, 0.95);
        y += kTitle;
        for (size_t i = 0; i < a.description.frames.size(); ++i) {
            const auto& f = a.description.frames[i];
            // Frames fill a row from the left before the next begins: i = 9 is column 1 of row 1,
            // at x = 16 + 190 = 206 and 224 below the first row.
            double x = kMargin + double(i % kColumns) * kCell,
                   top = y + double(i / kColumns) * (kCell + kLabel);
            checkerboard(cr, x + 4, top + 4, kCell - 8, kCell - 8);
            // Sizes count in "@2x" pixels at either scale, so a 300 pixel wide "@4x" frame is
            // captioned 150.
            double w = f.spriteSourceSize.width / double(scale),
                   h = f.spriteSourceSize.height / double(scale);
            // Frames are shrunk to at most 176 on the longer side, never enlarged: 352 x 100 gets
            // 0.5. drawFrame divides by the atlas scale itself, so fit must not include it.
            double fit = std::min(1.0, (kCell - 14) / std::max(w, h));
            preview::drawFrame(cr, a, f, x + kCell / 2.0, top + kCell / 2.0, fit, fit);
            text(cr, std::to_string(i + 1) + ". " + f.name, x + 6, top + kCell + 12, 12, 0.92);
            text(cr,
                 std::to_string(int(w)) + " x " + std::to_string(int(h)) +
                     (f.textureRotated ? "  turned" : "") + (fit < 1 ? "  (shown smaller)" : ""),
                 x + 6, top + kCell + 27, 10.5, 0.65);
        }
        y += double((a.description.frames.size() + kColumns - 1) / kColumns) * (kCell + kLabel);
    }
    for (const auto& m : missing) {
        text(cr, "not generated: " + m, kMargin, y + 22, 16, 0.8);
        y += 30;
    }
    std::string error;
    if (!art::writeImage(surface.get(), argv[1], error)) {
        std::fprintf(stderr, "lines-contact-sheet: %s\n", error.c_str());
        return 1;
    }
    // Written only after the image succeeded, as one make rule: the image depends on the
    // description and the sheet of each loaded atlas. The suffix has to match the one loadAtlas
    // picks.
    if (!depfile.empty()) {
        // Only the atlases that exist: one made later reaches the sheet at its next change.
        std::ofstream dep(depfile);
        dep << art::depfilePath(argv[1]) << ":";
        std::string suffix = scale == 1 ? "@2x" : "@4x";
        for (const auto& a : atlases)
            for (const char* ext : {".lua", ".png"})
                dep << " " << art::depfilePath(std::string(argv[2]) + "/" + a.path + suffix + ext);
        dep << "\n";
    }
    return 0;
}

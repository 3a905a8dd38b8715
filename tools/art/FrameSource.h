#pragma once
// Draws one frame source into a box: "paint:<name>" (a Cairo painter), "x.svg" (librsvg),
// "x.svg#<id>" (one element of it, placed as in the whole document) or "x.png" (scaled).
#include <cairo.h>

#include <string>

namespace art {

struct SourceBox {
    double width = 0;  // design size: the "@2x" pixel size of the frame
    double height = 0;
    double scale = 1;  // pixels per design unit: 1 for "@2x", 2 for "@4x"
};

// The file a source reads, resolved against baseDir; empty for a painter.
std::string sourceFile(const std::string& source, const std::string& baseDir);

// Draws at the context's origin, filling width x height design units times scale.
bool drawSource(cairo_t* cr, const std::string& source, const std::string& baseDir, const SourceBox& box,
                std::string& error);

}  // namespace art

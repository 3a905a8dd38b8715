#pragma once
// A generated atlas loaded for previews: its description and its sheet, and drawing of
// one frame as a sprite shows it (centred, scaled, turned back upright).
#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/AtlasDescription.h"

namespace preview {

struct LoadedAtlas {
    std::string path;  // under res/, without "@2x.lua"
    kit::AtlasDescription description;
    std::shared_ptr<cairo_surface_t> sheet;
    int scale = 1;  // 1 for "@2x", 2 for "@4x"

    const kit::AtlasFrame* find(const std::string& name) const;
};

// Reads <res>/<path>@2x.lua (or @4x) and its sheet; nothing, with the reason, on a fault.
std::optional<LoadedAtlas> loadAtlas(const std::string& resDir, const std::string& path, int scale,
                                     std::string& error);

// Draws the frame centred on (cx, cy) at the given scale of its source size in the
// current user space (one unit a "@2x" pixel), rotated by degrees.
void drawFrame(cairo_t* cr, const LoadedAtlas& atlas, const kit::AtlasFrame& frame, double cx, double cy,
               double scaleX = 1, double scaleY = 1, double degrees = 0);

}  // namespace preview

/*
 * Registers a painter during static initialisation that fills a disc, 2 units inside the shorter
 * side.
 */
#include "art/Painter.h"

namespace {
const bool registered = [] {
  art::registerPainter("test-disc", [](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 6.2832);
    cairo_set_source_rgb(cr, 0.9, 0.3, 0.2);
    cairo_fill(cr);
  });
  return true;
}();
}  // namespace

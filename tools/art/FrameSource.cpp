/*
 * Draws one frame source at the origin of a Cairo context, picking the way by the source's text:
 * the painter prefix first, then the SVG ending, then the PNG ending. Each way fills box.width by
 * box.height design units times box.scale. Failures return false with a message in error.
 * sourceFile resolves the path that drawSource opens, so the two agree on which file a source
 * means.
 */
#include "art/FrameSource.h"

#include <librsvg/rsvg.h>

#include <memory>

#include "art/Painter.h"

namespace art {
namespace {

constexpr std::string_view kPaintPrefix = "paint:";

bool endsWith(const std::string& text, std::string_view suffix) { return text.ends_with(suffix); }

// Without a '#', find returns npos and substr then keeps the whole text.
std::string withoutFragment(const std::string& source) { return source.substr(0, source.find('#')); }

bool drawSvg(cairo_t* cr, const std::string& path, const std::string& element, const SourceBox& box,
             std::string& error) {
    // Must start as null: GLib functions set it only on failure, and whoever receives the error
    // has to free it.
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(path.c_str(), &gerror), g_object_unref);
    if (!handle) {
        error = path + ": " + (gerror ? gerror->message : "unreadable SVG");
        if (gerror) g_error_free(gerror);
        return false;
    }
    // The scale goes into the viewport here, not into the context: a 40 by 30 box at scale 2 is
    // drawn 80 by 60.
    RsvgRectangle viewport{0, 0, box.width * box.scale, box.height * box.scale};
    bool drawn = element.empty() ? rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror)
                                 : rsvg_handle_render_layer(handle.get(), cr, ("#" + element).c_str(),
                                                            &viewport, &gerror);
    if (!drawn) {
        error =
            path + (element.empty() ? "" : "#" + element) + ": " + (gerror ? gerror->message : "cannot draw");
        if (gerror) g_error_free(gerror);
    }
    return drawn;
}

bool drawPng(cairo_t* cr, const std::string& path, const SourceBox& box, std::string& error) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    // Cairo doesn't return null for a file it can't read but a surface in an error state, so the
    // status is what has to be tested.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        error = path + ": unreadable PNG";
        return false;
    }
    int w = cairo_image_surface_get_width(image.get());
    int h = cairo_image_surface_get_height(image.get());
    cairo_save(cr);
    // Maps image pixels onto the box: an image 200 wide in a box of width 50 at scale 2 gets the
    // factor 0.5. The two axes are scaled apart, so the image is stretched if its proportions
    // differ. This must come before the source is set, which ties the pattern to the current
    // matrix.
    cairo_scale(cr, box.width * box.scale / w, box.height * box.scale / h);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace

std::string sourceFile(const std::string& source, const std::string& baseDir) {
    if (source.starts_with(kPaintPrefix)) return {};
    std::string file = withoutFragment(source);
    if (file.starts_with('/') || baseDir.empty()) return file;
    return baseDir + "/" + file;
}

bool drawSource(cairo_t* cr, const std::string& source, const std::string& baseDir, const SourceBox& box,
                std::string& error) {
    if (source.starts_with(kPaintPrefix)) {
        std::string name = source.substr(kPaintPrefix.size());
        const Painter* painter = findPainter(name);
        if (!painter) {
            error = "no painter \"" + name + "\"";
            return false;
        }
        cairo_save(cr);
        cairo_scale(cr, box.scale, box.scale);
        (*painter)(cr, box.width, box.height);
        cairo_restore(cr);
        // Cairo keeps an error in the context once it occurs, so one check after the painter
        // covers every call it made.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            error = "painter \"" + name + "\": " + cairo_status_to_string(cairo_status(cr));
            return false;
        }
        return true;
    }
    std::string path = sourceFile(source, baseDir);
    auto hash = source.find('#');
    // The fragment is cut off before the ending is tested, so "x.svg#leaf" counts as SVG. The PNG
    // test below sees the full text, so "x.png#leaf" ends in the error.
    if (endsWith(withoutFragment(source), ".svg"))
        return drawSvg(cr, path, hash == std::string::npos ? "" : source.substr(hash + 1), box, error);
    if (endsWith(source, ".png")) return drawPng(cr, path, box, error);
    error = "unknown kind of source \"" + source + "\"";
    return false;
}

}  // namespace art

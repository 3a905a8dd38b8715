// lines-pack <manifest> <name> <out-dir> [--depfile <file>]
// Makes an atlas from its manifest (see art/Manifest.h): for "@2x" and "@4x" the sheet
// <out-dir>/<name>@Nx.png and its description <out-dir>/<name>@Nx.lua. Frames are drawn
// from their vector sources at each scale, untrimmed; the "@4x" layout is the "@2x" one
// doubled, so both descriptions share their uvRect values.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>

#include "art/FrameSource.h"
#include "art/ImageFile.h"
#include "art/Manifest.h"
#include "engine/data/RecordText.h"
#include "pack/SheetLayout.h"

namespace {

// Layout is done in "@2x" pixels only; makeScale multiplies by 1 or 2.
constexpr int kSheetWidth = 1024;  // "@2x"; "@4x" is double
constexpr int kSheetHeight = 2048;
// Also in "@2x" pixels, so neighbours on the "@4x" sheet are at least 4 apart.
constexpr int kPadding = 2;

// There is one of these for each frame of the manifest, "same" frames included. The frame pointer
// refers into the manifest, which must outlive it.
struct Placed {
    std::string name;
    pack::Rect region;                          // in the "@2x" sheet: the stored, possibly turned, image
    const art::ManifestFrame* frame = nullptr;  // the frame whose source and size the region shows
    bool secondName = false;                    // a "same" frame: its region is drawn under the first name
};

double sixDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

// Sizes are multiplied by the scale and stay those of the upright image, even when it is stored
// turned. The region is used only for uvRect: a turned 100 x 40 frame has a region of 40 x 100.
engine::Record frameRecord(const Placed& p, int scale) {
    const art::ManifestFrame& frame = *p.frame;
    const pack::Rect& region = p.region;
    engine::Record record;
    record.set("name", p.name);
    record.set(
        "spriteColorRect",
        engine::Record{{"x", 0}, {"y", 0}, {"width", frame.width * scale}, {"height", frame.height * scale}});
    // Region and sheet are both in "@2x" pixels, so the scale cancels out. A region from x 256
    // with width 128 gives u0 0.25 and u1 0.375 on both sheets.
    record.set("uvRect", engine::Record{{"u0", sixDigits(double(region.x) / kSheetWidth)},
                                        {"v0", sixDigits(double(region.y) / kSheetHeight)},
                                        {"u1", sixDigits(double(region.x + region.width) / kSheetWidth)},
                                        {"v1", sixDigits(double(region.y + region.height) / kSheetHeight)}});
    record.set("spriteSourceSize",
               engine::Record{{"width", frame.width * scale}, {"height", frame.height * scale}});
    record.set("spriteTrimmed", false);
    record.set("textureRotated", frame.turned);
    return record;
}

// Binary mode keeps line ends as they are in the text. The flush brings out write errors before
// the result is read, and a file that could not be opened also gives false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

// Draws every frame and collects its record in one pass. Files are written only once all frames
// are drawn and the description has become text. On false, error says why.
bool makeScale(const std::vector<Placed>& placed, const std::string& baseDir, const std::string& stem,
               int scale, std::string& error) {
    // Scale 1 is the "@2x" sheet and scale 2 the "@4x" one, hence the doubling.
    std::string suffix = std::to_string(2 * scale);  // appended, since gcc 12 warns falsely on "@" + string
    suffix.insert(suffix.begin(), '@');
    suffix += 'x';
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> sheet(
        art::newSurface(kSheetWidth * scale, kSheetHeight * scale), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(sheet.get()), cairo_destroy);
    engine::Record description;
    description.set("texture", std::filesystem::path(stem).filename().string() + suffix + ".png");
    engine::Record& frames = description.setRecord("frames");
    for (const Placed& p : placed) {
        frames.append(frameRecord(p, scale));
        // A "same" frame gets its own record, but its pixels are those drawn for the first name.
        if (p.secondName) continue;
        cairo_save(cr.get());
        if (p.frame->turned) {
            // A quarter turn clockwise: the image's top left lands on the region's top right.
            cairo_translate(cr.get(), (p.region.x + p.region.width) * scale, p.region.y * scale);
            // The turn sends (x, y) to (-y, x), so the image extends to the left of the origin.
            // For a 100 x 40 frame in the region at (10, 20), 40 wide, the origin is (50, 20) and
            // the image's bottom left lands on (10, 20).
            cairo_rotate(cr.get(), std::numbers::pi / 2);
        } else {
            cairo_translate(cr.get(), p.region.x * scale, p.region.y * scale);
        }
        // Set after the turn, so the clip is in upright frame coordinates. It keeps a source that
        // paints past its box from reaching the neighbours.
        cairo_rectangle(cr.get(), 0, 0, p.frame->width * scale, p.frame->height * scale);
        cairo_clip(cr.get());
        art::SourceBox box{double(p.frame->width), double(p.frame->height), double(scale)};
        bool ok = art::drawSource(cr.get(), p.frame->source, baseDir, box, error);
        cairo_restore(cr.get());
        if (!ok) {
            error = "frame \"" + p.frame->name + "\": " + error;
            return false;
        }
    }
    auto text = engine::writeRecordText(description);
    if (!text) {
        error = text.error().message;
        return false;
    }
    if (!writeText(stem + suffix + ".lua", text.value())) {
        error = "cannot write " + stem + suffix + ".lua";
        return false;
    }
    return art::writeImage(sheet.get(), stem + suffix + ".png", error);
}

}  // namespace

// The layout is computed once and used for both sheets. The exit code is 2 for wrong usage and 1
// when reading, layout or drawing fails.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lines-pack <manifest> <name> <out-dir> [--depfile <file>]\n");
        return 2;
    }
    std::string manifestPath = argv[1], stem = std::string(argv[3]) + "/" + argv[2], depfile;
    if (argc >= 6 && std::string(argv[4]) == "--depfile") depfile = argv[5];
    std::string error;
    auto manifest = art::readManifest(manifestPath, error);
    if (!manifest) {
        std::fprintf(stderr, "lines-pack: %s\n", error.c_str());
        return 1;
    }
    std::string baseDir = std::filesystem::path(manifestPath).parent_path().string();

    // requests and drawnFrames share their indices, and requestOf finds the index by name. "same"
    // frames have no entry in them.
    std::vector<pack::Request> requests;
    std::vector<const art::ManifestFrame*> drawnFrames;
    std::map<std::string, size_t> requestOf;
    for (const auto& frame : manifest->frames) {
        if (!frame.sameAs.empty()) continue;
        // A turned frame asks for its room with width and height swapped, as it will lie in the
        // sheet.
        pack::Request r{frame.turned ? frame.height : frame.width, frame.turned ? frame.width : frame.height};
        if (frame.at) r = {r.width, r.height, true, frame.at->x, frame.at->y};
        requestOf[frame.name] = requests.size();
        requests.push_back(r);
        drawnFrames.push_back(&frame);
    }
    auto places = pack::layoutSheet(kSheetWidth, kSheetHeight, kPadding, requests);
    if (!places) {
        std::fprintf(stderr, "lines-pack: %s: the frames do not fit a %dx%d sheet\n", manifestPath.c_str(),
                     kSheetWidth, kSheetHeight);
        return 1;
    }
    std::vector<Placed> placed;
    for (const auto& frame : manifest->frames) {
        // This needs a second loop, since a "same" frame may come before the one it names. That
        // name must belong to a drawn frame, not to another "same" frame, because at() throws for
        // a name without a request.
        size_t i = requestOf.at(frame.sameAs.empty() ? frame.name : frame.sameAs);
        placed.push_back({frame.name, (*places)[i], drawnFrames[i], !frame.sameAs.empty()});
    }
    for (int scale : {1, 2}) {
        if (!makeScale(placed, baseDir, stem, scale, error)) {
            std::fprintf(stderr, "lines-pack: %s: %s\n", manifestPath.c_str(), error.c_str());
            return 1;
        }
    }
    // One make rule, written after both sheets succeeded: the "@2x" image depends on the manifest
    // and on each source that is a file. Sources without a file give an empty name and are left
    // out.
    if (!depfile.empty()) {
        std::ofstream dep(depfile);
        dep << art::depfilePath(stem + "@2x.png") << ": " << art::depfilePath(manifestPath);
        for (const auto* frame : drawnFrames)
            if (auto file = art::sourceFile(frame->source, baseDir); !file.empty())
                dep << " \\\n  " << art::depfilePath(file);
        dep << "\n";
    }
    return 0;
}

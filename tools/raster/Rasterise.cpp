// lines-rasterise <source> <width>x<height> <output.png|.jpg> [--scale <s>] [--base <dir>] [--depfile <file>]
// Draws one frame source (see art/FrameSource.h) into an image file of the design size
// times the scale (1 by default): "@2x" images are made at scale 1, "@4x" at scale 2.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "art/FrameSource.h"
#include "art/ImageFile.h"
#include "art/Manifest.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: lines-rasterise <source> <w>x<h> <output> [--base <dir>] [--depfile <file>]\n");
        return 2;
    }
    std::string source = argv[1], output = argv[3], base, depfile;
    int scale = 1;
    for (int i = 4; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--base")
            base = argv[i + 1];
        else if (option == "--depfile")
            depfile = argv[i + 1];
        else if (option == "--scale")
            scale = std::atoi(argv[i + 1]);
    }
    int width = 0, height = 0;
    if (!art::parseSize(argv[2], width, height) || scale < 1 || scale > 8) {
        std::fprintf(stderr, "lines-rasterise: bad size %s\n", argv[2]);
        return 2;
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        art::newSurface(width * scale, height * scale), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    std::string error;
    art::SourceBox box{double(width), double(height), double(scale)};
    if (!art::drawSource(cr.get(), source, base, box, error) ||
        !art::writeImage(surface.get(), output, error)) {
        std::fprintf(stderr, "lines-rasterise: %s\n", error.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::ofstream dep(depfile);
        dep << art::depfilePath(output) << ":";
        // A painter reads no file; the tool itself stands in, as an empty list counts as no depfile.
        auto file = art::sourceFile(source, base);
        if (file.empty()) file = std::filesystem::read_symlink("/proc/self/exe").string();
        dep << " " << art::depfilePath(file);
        dep << "\n";
    }
    return 0;
}

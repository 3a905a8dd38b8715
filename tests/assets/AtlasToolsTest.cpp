// The atlas manifest reader, the sheet layout of the packer, and the packer's sheets read
// back through the kit's atlas reader.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/Manifest.h"
#include "kit/AtlasDescription.h"
#include "pack/SheetLayout.h"

// Checks three stages of atlas building: a manifest's text parsed into frames, rectangles placed
// on a sheet, and two command-line tools run on a small picture. The parser and the layout are
// called directly. The tools run as child processes in a temporary directory, and their images and
// descriptions are loaded back and sampled by pixel. environ is declared for run(), which hands
// the test's own environment to each child.
extern char** environ;

namespace {

TEST(AtlasManifestTest, ReadsQuotedNamesSizesSourcesTurnsPlacesAndSecondNames) {
    std::string error;
    auto m = art::parseManifest(
        "# comment\n"
        "\n"
        "\"spider -02.png\"  180x120  paint:web turned\n"
        "\"bramsel.png\" 1024x768 menu/bramsel.svg#body at 0,0\n"
        "\"eye-5.png\" same \"spider -02.png\"\n",
        error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->frames.size(), 3u);
    EXPECT_EQ(m->frames[0].name, "spider -02.png");
    EXPECT_EQ(m->frames[0].width, 180);
    EXPECT_EQ(m->frames[0].height, 120);
    EXPECT_EQ(m->frames[0].source, "paint:web");
    EXPECT_TRUE(m->frames[0].turned);
    // An absent position must stay distinct from a position of 0,0, which the next frame asks for.
    EXPECT_FALSE(m->frames[0].at);
    EXPECT_EQ(m->frames[1].source, "menu/bramsel.svg#body");
    ASSERT_TRUE(m->frames[1].at);
    EXPECT_EQ(m->frames[1].at->x, 0);
    EXPECT_EQ(m->frames[2].sameAs, "spider -02.png");
}

TEST(AtlasManifestTest, RefusesBadLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"\"a.png\" 10x10 a.svg\n\"b.png 10x10 b.svg\n", "line 2: unclosed quote"},
        {"\"a.png\" 10x10 a.svg\n\"a.png\" 10x10 b.svg\n", "line 2: frame \"a.png\" listed twice"},
        {"\"a.png\" 0x10 a.svg\n", "line 1: bad size"},
        {"\"a.png\" 10 a.svg\n", "line 1: bad size"},
        {"\"a.png\" 10x10\n", "line 1: expected"},
        {"\"a.png\" 10x10 a.svg sideways\n", "line 1: unknown word \"sideways\""},
        {"\"a.png\" 10x10 a.svg at 5\n", "line 1: bad position"},
        {"\"a.png\" 10x10 a.svg at -5,0\n", "line 1: bad position"},
        {"\"a.png\" same \"b.png\"\n", "line 1: \"same\" names no earlier frame"},
        {"\"a.png\" 10x10 a.svg\n\"b.png\" same \"a.png\"\n\"c.png\" same \"b.png\"\n",
         "line 3: \"same\" names no earlier frame with a source"},
        {"# nothing\n", "no frames"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(art::parseManifest(c.text, error)) << c.text;
        // The wanted text may stand anywhere in the error, so the parser can add detail around it
        // without failing the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error << "\nwanted: " << c.error;
    }
}

// A gap of at least the padding on one axis is enough. With padding 2, a rectangle 100 wide at x 0
// is clear of one at x 102 (0 + 100 + 2 <= 102), but one at x 101 must be clear of it vertically.
bool apart(const pack::Rect& a, const pack::Rect& b, int padding) {
    return a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
           a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
}

TEST(SheetLayoutTest, PlacesEveryRectanglePaddedApartInsideTheSheetAroundFixedOnes) {
    // The fixed rectangle spans the full sheet width, so with a padding of 2 the others can only
    // start at y 770 or more.
    std::vector<pack::Request> requests{{1024, 768, true, 0, 0}};
    // The remainders give a repeatable mix of widths from 20 to 199 and heights from 16 to 155; i
    // = 5 makes 25x141.
    for (int i = 0; i < 60; ++i) requests.push_back({20 + (i * 37) % 180, 16 + (i * 53) % 140});
    auto places = pack::layoutSheet(1024, 2048, 2, requests);
    ASSERT_TRUE(places);
    EXPECT_EQ((*places)[0].x, 0);
    EXPECT_EQ((*places)[0].y, 0);
    for (size_t i = 0; i < places->size(); ++i) {
        // Places are matched to requests by index, so the result must keep the request order
        // whatever order the layout works in.
        const pack::Rect& r = (*places)[i];
        EXPECT_EQ(r.width, requests[i].width);
        EXPECT_EQ(r.height, requests[i].height);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1024 && r.y + r.height <= 2048) << i;
        for (size_t j = i + 1; j < places->size(); ++j)
            EXPECT_TRUE(apart(r, (*places)[j], 2)) << i << " " << j;
    }
}

TEST(SheetLayoutTest, RefusesWhatDoesNotFit) {
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{1025, 10}}));
    // With the padding these need 1202 of 1024 pixels side by side, or 2202 of 2048 stacked.
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{600, 1100}, {600, 1100}}));
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 950, 0}}));
    // Two fixed rectangles closer than the padding.
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 0, 0}, {100, 100, true, 101, 0}}));
    // A gap equal to the padding is allowed: 0 + 100 + 2 is exactly 102.
    EXPECT_TRUE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 0, 0}, {100, 100, true, 102, 0}}));
}

// A picture that shows which way up it is: red at its top left, blue at its bottom right.
const char* const kMarkSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
  <rect id="blue" x="30" y="10" width="10" height="10" fill="#0000ff"/>
</svg>)";

// Runs args[0], waits for it and returns its exit code, or -1 when it could not be started or was
// ended by a signal. posix_spawn does not search PATH, so args[0] must be a path. The argv array
// only borrows the strings of args and needs the closing null pointer.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives each test a directory holding mark.svg, wraps the two tools so that a test gets their exit
// codes, and removes the directory with whatever was written there.
class ImageToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("lines-pack-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // tool reads it.
        std::ofstream(dir / "mark.svg") << kMarkSvg;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The size is that of mark.svg, so a scale of 2 should give 80x40 pixels. The source is named
    // without a directory, hence the --base argument.
    int rasterise(const std::string& source, const std::string& output, const std::string& scale) {
        return run({LINES_RASTERISE, source, "40x20", (dir / output).string(), "--scale", scale, "--base",
                    dir.string()});
    }

    // Each call overwrites test.atlas, so one test can try several manifests in turn.
    int pack(const std::string& manifest) {
        std::ofstream(dir / "test.atlas") << manifest;
        return run({LINES_PACK, (dir / "test.atlas").string(), "test", dir.string()});
    }

    std::filesystem::path dir;
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives a null Surface when the file does not load; even that needs its deleter passed, because
// the deleter is a function pointer. RGBA32 fixes the byte order as R, G, B, A on any machine,
// which pixel() relies on.
Surface loadRgba(const std::filesystem::path& path) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return {nullptr, SDL_FreeSurface};
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

SDL_Color pixel(const SDL_Surface& s, int x, int y) {
    // Rows lie pitch bytes apart, which can be more than 4 * w. Nothing checks the range, so the
    // point must lie inside the surface.
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(ImageToolTest, RasterisesOneElementOrAWholeDocumentAtItsScaleAsPngOrJpg) {
    ASSERT_EQ(rasterise("mark.svg#blue", "blue.png", "2"), 0);
    Surface blue = loadRgba(dir / "blue.png");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->w, 80);
    EXPECT_EQ(blue->h, 40);
    EXPECT_EQ(pixel(*blue, 10, 10).a, 0);  // the red square is another element
    // The blue square covers x 30 to 40 and y 10 to 20 in the picture, so at scale 2 its centre is
    // (70, 30).
    SDL_Color b = pixel(*blue, 70, 30);
    EXPECT_TRUE(b.b == 255 && b.r == 0 && b.a == 255);

    ASSERT_EQ(rasterise("mark.svg", "mark.jpg", "1"), 0);
    Surface jpg = loadRgba(dir / "mark.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->w, 40);
    // JPEG is lossy, so the colours are held to limits and not to exact values.
    SDL_Color red = pixel(*jpg, 5, 5), empty = pixel(*jpg, 20, 5);
    EXPECT_TRUE(red.r > 200 && red.g < 60 && red.b < 60);
    EXPECT_TRUE(empty.r < 30 && empty.g < 30 && empty.b < 30 && empty.a == 255);  // laid on black

    EXPECT_NE(rasterise("mark.svg#no-such-element", "none.png", "1"), 0);
    EXPECT_NE(rasterise("paint:no-such-painter", "none.png", "1"), 0);
}

// The colour of the sheet at a point of the frame as displayed, (fx, fy) in fractions of
// its width and height, found through the frame's texture corners.
SDL_Color displayedColour(const SDL_Surface& sheet, const kit::AtlasFrame& f, double fx, double fy) {
    const kit::AtlasUvQuad& q = f.uvQuad;
    // Starts at corner 0 and goes fx of the way towards corner 1 and fy towards corner 3; x0 =
    // 0.5, x1 = 0.7 and fx = 0.5 add up to 0.6. On a turned frame fx moves v instead of u, which
    // this covers without a special case.
    double u = q.x0 + fx * (q.x1 - q.x0) + fy * (q.x3 - q.x0);
    double v = q.y0 + fx * (q.y1 - q.y0) + fy * (q.y3 - q.y0);
    return pixel(sheet, int(u * sheet.w), int(v * sheet.h));
}

TEST_F(ImageToolTest, TurnedAndFixedFramesShowUprightThroughTheirCornersAtBothScales) {
    ASSERT_EQ(pack("\"plain.png\" 40x20 mark.svg\n"
                   "\"turned.png\" 40x20 mark.svg turned\n"
                   "\"fixed.png\" 40x20 mark.svg at 500,1000\n"),
              0);
    for (const char* scale : {"@2x", "@4x"}) {
        std::ifstream in(dir / (std::string("test") + scale + ".lua"));
        // The extra parentheses keep this from being read as a function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto read = kit::readAtlasDescription(text);
        ASSERT_TRUE(read.ok()) << read.error;
        Surface sheet = loadRgba(dir / (std::string("test") + scale + ".png"));
        ASSERT_TRUE(sheet) << IMG_GetError();
        ASSERT_EQ(read.description->frames.size(), 3u);
        for (const auto& f : read.description->frames) {
            // In the 40x20 picture the three points are (4, 4) in red, (36, 16) in blue and (36,
            // 4) in the clear part, so a frame shown turned or mirrored fails at least one check.
            SDL_Color topLeft = displayedColour(*sheet, f, 0.1, 0.2);
            SDL_Color bottomRight = displayedColour(*sheet, f, 0.9, 0.8);
            SDL_Color topRight = displayedColour(*sheet, f, 0.9, 0.2);
            EXPECT_TRUE(topLeft.r == 255 && topLeft.b == 0 && topLeft.a == 255) << f.name << scale;
            EXPECT_TRUE(bottomRight.b == 255 && bottomRight.r == 0 && bottomRight.a == 255)
                << f.name << scale;
            EXPECT_EQ(topRight.a, 0) << f.name << scale;
        }
        EXPECT_TRUE(read.description->frames[1].textureRotated);
        // Manifest positions count on a 1024x2048 grid at both scales, so 500/1024 must come back
        // as 500; rounding absorbs the floating-point error.
        EXPECT_EQ(std::lround(read.description->frames[2].uvRect.u0 * 1024), 500);
        EXPECT_EQ(std::lround(read.description->frames[2].uvRect.v0 * 2048), 1000);
    }
}

TEST_F(ImageToolTest, FailsOnFramesThatDoNotFitOrSourcesThatAreMissing) {
    // Two frames 900 wide cannot share a row of 1024, and three stacked need more than 2700 of
    // 2048.
    EXPECT_NE(pack("\"a.png\" 900x900 mark.svg\n\"b.png\" 900x900 mark.svg\n\"c.png\" 900x900 mark.svg\n"),
              0);
    EXPECT_NE(pack("\"a.png\" 40x20 missing.svg\n"), 0);
    EXPECT_NE(pack("\"a.png\" 40x20 paint:no-such-painter\n"), 0);
}

}  // namespace

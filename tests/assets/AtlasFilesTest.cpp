// Every atlas description in the resource tree, read back through the kit's reader, against
// the list of frames the program draws: names, sizes, order, turns, fixed places and shared
// regions at both scales, inside the sheet, without overlaps, and drawn.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceTree.h"
#include "art/Manifest.h"
#include "kit/AtlasDescription.h"

namespace {

using assets_test::resource;

// What one line of the list demands of a frame. An absent size, turn or place, or an empty same,
// means that property is not checked; lead asks for a position at the front of the description.
struct FrameNeed {
    std::string name;
    std::optional<kit::AtlasSize> size;
    std::optional<bool> turned;
    bool lead = false;
    std::optional<std::pair<int, int>> at;
    std::string same;
};

struct AtlasNeed {
    std::string id;
    std::string path;  // under res/, without "@2x.lua"
    std::vector<FrameNeed> frames;
};

// Reads the list line by line. An atlas line opens a section and the lead or frame lines after it
// belong to that section: "lead a.png turned at 2,30" demands a leading frame, turned, with its
// corner at pixel (2,30). Faulty lines are reported as test failures and reading goes on, so one
// run shows them all.
std::map<std::string, AtlasNeed> readNeeds() {
    std::map<std::string, AtlasNeed> needs;
    auto text = art::readFile(LINES_ATLAS_FRAMES);
    EXPECT_TRUE(text) << "cannot read " << LINES_ATLAS_FRAMES;
    // An unreadable list has already failed above; the empty text then gives an empty map.
    std::istringstream in(text.value_or(""));
    std::string line, current;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        EXPECT_TRUE(art::splitWords(line, words)) << line;
        if (words.empty() || words[0].starts_with('#')) continue;
        if (words[0] == "atlas" && words.size() == 3) {
            current = words[1];
            // Assignment, not insertion: a second section with the same id would discard the
            // frames of the first.
            needs[current] = {current, words[2], {}};
            continue;
        }
        // A frame line before any atlas line is refused too, as it would have no section to go to.
        if (!((words[0] == "lead" || words[0] == "frame") && words.size() >= 2 && !current.empty())) {
            ADD_FAILURE() << "bad line: " << line;
            continue;
        }
        FrameNeed need;
        need.name = words[1];
        need.lead = words[0] == "lead";
        for (size_t i = 2; i < words.size(); ++i) {
            kit::AtlasSize size;
            if (art::parseSize(words[i], size.width, size.height)) {
                need.size = size;
            } else if (words[i] == "turned" || words[i] == "plain") {
                need.turned = words[i] == "turned";
            } else if (words[i] == "at" && i + 1 < words.size()) {
                int x = 0, y = 0;
                // The increment steps over the coordinates, so the loop does not meet them again
                // as an unknown word. Both numbers must parse: "12" alone gives a count of 1 and
                // fails.
                EXPECT_EQ(std::sscanf(words[++i].c_str(), "%d,%d", &x, &y), 2) << line;
                need.at = std::pair{x, y};
            } else if (words[i] == "same" && i + 1 < words.size()) {
                need.same = words[++i];
            } else {
                ADD_FAILURE() << "unknown word in: " << line;
            }
        }
        needs[current].frames.push_back(need);
    }
    return needs;
}

// The list is read once, on the first call, so its reading failures are reported in whichever test
// asks first. The reference stays valid for the whole run; an id missing from the list throws from
// at.
const AtlasNeed& need(const std::string& id) {
    static const std::map<std::string, AtlasNeed> needs = readNeeds();
    return needs.at(id);
}

// A missing file gives nothing without a failure of its own, leaving the caller to assert; a file
// that is there but cannot be understood fails the test here.
std::optional<kit::AtlasDescription> readDescription(const std::filesystem::path& path) {
    auto text = art::readFile(path.string());
    if (!text) return std::nullopt;
    auto result = kit::readAtlasDescription(*text);
    EXPECT_TRUE(result.ok()) << path << ": " << result.error;
    return result.description;
}

// The pointer leads into d.frames, so it holds as long as that description is neither changed nor
// destroyed.
const kit::AtlasFrame* findFrame(const kit::AtlasDescription& d, const std::string& name) {
    for (const auto& frame : d.frames)
        if (frame.name == name) return &frame;
    return nullptr;
}

// The frame's region in sheet pixels.
struct PixelRegion {
    // x1 and y1 lie one past the last pixel, so a width is x1 - x0 and loops stop before them.
    int x0, y0, x1, y1;
};

// Rounds because the stored fractions are shortened: 37/1024 written as 0.0361328 comes back as
// 36.99999, which truncation would turn into 36.
PixelRegion regionOf(const kit::AtlasFrame& f, int sheetWidth, int sheetHeight) {
    return {int(std::lround(f.uvRect.u0 * sheetWidth)), int(std::lround(f.uvRect.v0 * sheetHeight)),
            int(std::lround(f.uvRect.u1 * sheetWidth)), int(std::lround(f.uvRect.v1 * sheetHeight))};
}

// Exact comparison is intended: names that share a region, and the two scales of one frame, must
// carry identical numbers.
bool sameUv(const kit::AtlasFrame& a, const kit::AtlasFrame& b) {
    return a.uvRect.u0 == b.uvRect.u0 && a.uvRect.v0 == b.uvRect.v0 && a.uvRect.u1 == b.uvRect.u1 &&
           a.uvRect.v1 == b.uvRect.v1;
}

class AtlasFilesTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const AtlasNeed& atlas = need(GetParam());
        std::filesystem::path base = resource(atlas.path);
        // Atlases other than game may be absent, and their tests are then skipped. Once the @2x
        // description exists, a missing @4x one is a failure, not a reason to skip.
        if (!std::filesystem::exists(base.string() + "@2x.lua") && GetParam() != "game")
            GTEST_SKIP() << "the " << GetParam() << " atlas is not generated yet";
        two = readDescription(base.string() + "@2x.lua");
        four = readDescription(base.string() + "@4x.lua");
        ASSERT_TRUE(two && four) << base;
        stem = base.filename().string();
    }

    std::optional<kit::AtlasDescription> two, four;
    std::string stem;
};

TEST_P(AtlasFilesTest, EveryFrameTheProgramDrawsIsThereWithItsSizeOrderAndPlace) {
    const AtlasNeed& atlas = need(GetParam());
    // Counts the lead lines met so far, so the first must be frame 0 of the description, the
    // second frame 1, and so on. Other frames may stand anywhere and do not move it.
    size_t leads = 0;
    for (const FrameNeed& n : atlas.frames) {
        const kit::AtlasFrame* f = findFrame(*two, n.name);
        // An assertion rather than an expectation, because f is dereferenced in the checks below.
        ASSERT_NE(f, nullptr) << "missing frame \"" << n.name << "\"";
        if (n.lead) {
            ASSERT_LT(leads, two->frames.size());
            EXPECT_EQ(two->frames[leads].name, n.name) << "lead frame " << leads + 1;
            ++leads;
        }
        if (n.size) {
            EXPECT_EQ(f->spriteSourceSize.width, n.size->width) << n.name;
            EXPECT_EQ(f->spriteSourceSize.height, n.size->height) << n.name;
        }
        if (n.turned) {
            EXPECT_EQ(f->textureRotated, *n.turned) << n.name;
        }
        if (n.at) {
            // Places in the list are pixels of the @2x sheet, 1024 by 2048.
            PixelRegion r = regionOf(*f, 1024, 2048);
            EXPECT_EQ(r.x0, n.at->first) << n.name;
            EXPECT_EQ(r.y0, n.at->second) << n.name;
        }
        // A shared region must also be turned the same way, or one of the two names would be drawn
        // on its side.
        if (!n.same.empty()) {
            const kit::AtlasFrame* other = findFrame(*two, n.same);
            ASSERT_NE(other, nullptr) << n.same;
            EXPECT_TRUE(sameUv(*f, *other)) << n.name << " and " << n.same;
            EXPECT_EQ(f->textureRotated, other->textureRotated) << n.name;
        }
    }
}

// Counts digits without sign, point, exponent or leading zeros: "0.0322266" gives 6 and "1e-05"
// gives 1. Zero gives 0, since nothing is left after the leading zeros are erased.
int significantDigits(const std::string& number) {
    std::string digits;
    for (char c : number.substr(0, number.find_first_of("eE")))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    // Trailing zeros are dropped only behind a decimal point: "1.50" counts 2, while "1200" counts
    // 4.
    if (number.find('.') != std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
    return int(digits.size());
}

TEST_P(AtlasFilesTest, UvValuesAreWrittenWithSixSignificantDigitsAtMost) {
    // Works on the raw text, because the digits as written are lost once the value is parsed.
    const std::regex uv(R"(\b[uv][01] = ([-0-9.eE+]+))");
    for (const char* suffix : {"@2x.lua", "@4x.lua"}) {
        std::string text = art::readFile(resource(need(GetParam()).path).string() + suffix).value_or("");
        int values = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), uv), end; it != end; ++it, ++values)
            EXPECT_LE(significantDigits((*it)[1]), 6) << (*it)[0] << " in " << suffix;
        // Four values a frame, u0, v0, u1 and v1. Without this count a change of spacing in the
        // file would leave the pattern with no match and the test would pass without checking
        // anything.
        EXPECT_EQ(values, 4 * int(two->frames.size())) << suffix;
    }
}

TEST_P(AtlasFilesTest, TheFourTimesDescriptionIsTheTwiceOneDoubledWithTheSameUv) {
    EXPECT_EQ(two->texture, stem + "@2x.png");
    EXPECT_EQ(four->texture, stem + "@4x.png");
    // The loop indexes both lists by the same i, so unequal lengths must end the test here; frames
    // are paired by position and the names then compared.
    ASSERT_EQ(two->frames.size(), four->frames.size());
    for (size_t i = 0; i < two->frames.size(); ++i) {
        const kit::AtlasFrame &a = two->frames[i], &b = four->frames[i];
        EXPECT_EQ(a.name, b.name);
        // The sheet doubles along with its frames, so the fractions stay the same while the pixel
        // sizes below double.
        EXPECT_TRUE(sameUv(a, b)) << a.name;
        EXPECT_EQ(2 * a.spriteSourceSize.width, b.spriteSourceSize.width) << a.name;
        EXPECT_EQ(2 * a.spriteSourceSize.height, b.spriteSourceSize.height) << a.name;
        EXPECT_EQ(2 * a.spriteColorRect.x, b.spriteColorRect.x) << a.name;
        EXPECT_EQ(2 * a.spriteColorRect.y, b.spriteColorRect.y) << a.name;
        EXPECT_EQ(2 * a.spriteColorRect.width, b.spriteColorRect.width) << a.name;
        EXPECT_EQ(2 * a.spriteColorRect.height, b.spriteColorRect.height) << a.name;
        EXPECT_EQ(a.spriteTrimmed, b.spriteTrimmed) << a.name;
        EXPECT_EQ(a.textureRotated, b.textureRotated) << a.name;
    }
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Converts to RGBA32, whose fourth byte in memory is alpha on every platform; the pixel checks
// below index on that. A file that fails to load gives an empty surface, which callers assert on,
// and the surface as loaded is freed on return.
Surface loadSheet(const std::filesystem::path& path) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return {nullptr, SDL_FreeSurface};
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// True at the first pixel that is not fully transparent. Rows are found by pitch, in bytes, since
// a row may be padded beyond width times four.
bool drawsSomething(const SDL_Surface& sheet, const PixelRegion& r) {
    for (int y = r.y0; y < r.y1; ++y) {
        const auto* row = static_cast<const Uint8*>(sheet.pixels) + y * sheet.pitch;
        for (int x = r.x0; x < r.x1; ++x)
            if (row[x * 4 + 3] > 0) return true;
    }
    return false;
}

TEST_P(AtlasFilesTest, FramesFillTheirRegionsInsideTheSheetWithoutOverlapping) {
    const std::filesystem::path base = resource(need(GetParam()).path);
    for (int scale : {1, 2}) {
        const auto& d = scale == 1 ? *two : *four;
        // The loop's scale is relative to the @2x sheet, so scale 2 means the @4x one, 2048 by
        // 4096.
        const int sheetWidth = 1024 * scale, sheetHeight = 2048 * scale;
        Surface sheet = loadSheet(base.string() + (scale == 1 ? "@2x.png" : "@4x.png"));
        ASSERT_TRUE(sheet) << IMG_GetError();
        EXPECT_EQ(sheet->w, sheetWidth);
        EXPECT_EQ(sheet->h, sheetHeight);
        std::vector<PixelRegion> regions;
        for (const auto& f : d.frames) {
            // Frames are packed untrimmed: the drawn region is the whole source image.
            EXPECT_FALSE(f.spriteTrimmed) << f.name;
            EXPECT_EQ(f.spriteColorRect.x, 0) << f.name;
            EXPECT_EQ(f.spriteColorRect.y, 0) << f.name;
            EXPECT_EQ(f.spriteColorRect.width, f.spriteSourceSize.width) << f.name;
            EXPECT_EQ(f.spriteColorRect.height, f.spriteSourceSize.height) << f.name;
            PixelRegion r = regionOf(f, sheetWidth, sheetHeight);
            // A turned frame lies on its side in the sheet: a source 40 wide and 60 high fills a
            // region 60 wide and 40 high.
            int w = f.textureRotated ? f.spriteSourceSize.height : f.spriteSourceSize.width;
            int h = f.textureRotated ? f.spriteSourceSize.width : f.spriteSourceSize.height;
            EXPECT_EQ(r.x1 - r.x0, w) << f.name;
            EXPECT_EQ(r.y1 - r.y0, h) << f.name;
            // Six digits leave an error of a few thousandths of a pixel at most on these sheets,
            // so a larger distance means the edge does not lie on a whole pixel.
            EXPECT_NEAR(f.uvRect.u0 * sheetWidth, r.x0, 0.01) << f.name;
            EXPECT_NEAR(f.uvRect.v1 * sheetHeight, r.y1, 0.01) << f.name;
            EXPECT_TRUE(drawsSomething(*sheet, r)) << f.name << " is empty at scale " << 2 * scale;
            // Every frame adds its region, even after a failed expectation, so regions[i] belongs
            // to d.frames[i] in the loops below.
            regions.push_back(r);
        }
        for (size_t i = 0; i < regions.size(); ++i) {
            for (size_t j = i + 1; j < regions.size(); ++j) {
                const PixelRegion &a = regions[i], &b = regions[j];
                // Strict comparisons let regions touch: one ending at x = 10 and one starting at x
                // = 10 do not overlap.
                bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                if (overlap && sameUv(d.frames[i], d.frames[j])) continue;  // one region, two names
                EXPECT_FALSE(overlap) << d.frames[i].name << " overlaps " << d.frames[j].name;
            }
        }
    }
}

// A piece, badge or button is drawn whole inside its frame: art that reaches the frame's edge
// has been cut off there (a horn stretched out by an idle frame, a pressed button pushed down).
TEST(GameAtlasTest, PiecesBadgesAndButtonsStandFreeOfTheirFrameEdges) {
    const std::string stem = resource(need("game").path).string();
    auto d = readDescription(stem + "@4x.lua");
    ASSERT_TRUE(d);
    Surface sheet = loadSheet(stem + "@4x.png");
    ASSERT_TRUE(sheet);
    // Picks the frames to test by name, so a new piece or button is covered when its name fits one
    // of these forms.
    auto freeStanding = [](const std::string& n) {
        for (const char* prefix : {"monster-", "blend-", "number-"})
            if (n.starts_with(prefix)) return true;
        return n == "Bomb.png" || n == "LARGER-BOMB.png" || n == "Multi-color.png" || n == "arrow-3.png" ||
               n == "effect-swipe.png" || n.find("-button") != std::string::npos;
    };
    int checked = 0;
    for (const auto& f : d->frames) {
        if (!freeStanding(f.name)) continue;
        ++checked;
        PixelRegion r = regionOf(f, sheet->w, sheet->h);
        int edge = 0;
        auto alpha = [&](int x, int y) {
            // The alpha byte of one sheet pixel, from 0 to 255.
            return int(static_cast<const Uint8*>(sheet->pixels)[y * sheet->pitch + x * 4 + 3]);
        };
        // The two loops walk the outermost rows and columns of the region and keep the strongest
        // alpha found. y1 - 1 and x1 - 1 are the last pixels inside.
        for (int x = r.x0; x < r.x1; ++x) edge = std::max({edge, alpha(x, r.y0), alpha(x, r.y1 - 1)});
        for (int y = r.y0; y < r.y1; ++y) edge = std::max({edge, alpha(r.x0, y), alpha(r.x1 - 1, y)});
        // Up to 16 of 255 is let through, so a faint soft rim does not count as cut-off art.
        EXPECT_LE(edge, 16) << f.name << " reaches its frame's edge";
    }
    // 55 frames in all. A renamed frame would slip past freeStanding unnoticed without this count,
    // so the sum has to change whenever such frames are added or removed.
    EXPECT_EQ(checked, 27 + 3 + 7 + 10 + 1 + 1 + 6);
}

// Runs each parameterised test once per id. The ids are the keys that need looks up, so a new one
// must also have its section in the list of frames.
INSTANTIATE_TEST_SUITE_P(Atlases, AtlasFilesTest, ::testing::Values("game", "menu", "dialog"));

}  // namespace

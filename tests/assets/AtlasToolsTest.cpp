// The atlas manifest reader and the sheet layout of the packer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/Manifest.h"
#include "pack/SheetLayout.h"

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
        EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error << "\nwanted: " << c.error;
    }
}

bool apart(const pack::Rect& a, const pack::Rect& b, int padding) {
    return a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
           a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
}

TEST(SheetLayoutTest, PlacesEveryRectanglePaddedApartInsideTheSheetAroundFixedOnes) {
    std::vector<pack::Request> requests{{1024, 768, true, 0, 0}};
    for (int i = 0; i < 60; ++i) requests.push_back({20 + (i * 37) % 180, 16 + (i * 53) % 140});
    auto places = pack::layoutSheet(1024, 2048, 2, requests);
    ASSERT_TRUE(places);
    EXPECT_EQ((*places)[0].x, 0);
    EXPECT_EQ((*places)[0].y, 0);
    for (size_t i = 0; i < places->size(); ++i) {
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
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{600, 1100}, {600, 1100}}));
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 950, 0}}));
    // Two fixed rectangles closer than the padding.
    EXPECT_FALSE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 0, 0}, {100, 100, true, 101, 0}}));
    EXPECT_TRUE(pack::layoutSheet(1024, 2048, 2, {{100, 100, true, 0, 0}, {100, 100, true, 102, 0}}));
}

}  // namespace

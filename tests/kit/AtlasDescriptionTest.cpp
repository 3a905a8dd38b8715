/*
 * Checks the reader that turns an atlas description, written as a "return { ... }" table, into
 * frames with texture corners and drawing rectangles. Valid input is tested with two frames, one
 * upright and one turned, and a trimmed frame is tested on the geometry function alone. The
 * refusal tests edit one good frame by text replacement, and expect an error that names the field
 * and, inside a frame, the frame's position counted from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/AtlasDescription.h"

namespace {

using kit::readAtlasDescription;

// The dialog atlas's "arcade-yellow.png" and the turned "arcade-blue.png" at "@2x".
const char* const kArcadeFrames = R"(return {
    texture = "dialog@2x.png",
    frames = {
        { name = "arcade-yellow.png", spriteColorRect = { x = 0, y = 0, width = 326, height = 70 },
          uvRect = { u0 = 0.671875, v0 = 0.625, u1 = 0.990234, v1 = 0.65918 },
          spriteSourceSize = { width = 326, height = 70 }, spriteTrimmed = false, textureRotated = false },
        { name = "arcade-blue.png", spriteColorRect = { x = 0, y = 0, width = 326, height = 70 },
          uvRect = { u0 = 0.740234, v0 = 0.789062, u1 = 0.808594, v1 = 0.948242 },
          spriteSourceSize = { width = 326, height = 70 }, spriteTrimmed = false, textureRotated = true },
    },
})";

// The corners are listed as x, y pairs and must be eight numbers, or the vectors differ in size.
// The comparison is exact, with no tolerance, so the reader has to carry the uvRect numbers over
// without rounding them to float.
void expectQuad(const kit::AtlasUvQuad& q, std::initializer_list<double> corners) {
    std::vector<double> want(corners), got{q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3};
    EXPECT_EQ(got, want);
}

TEST(AtlasDescriptionTest, ReadsFramesInOrderWithTheirCornersAndRectangles) {
    auto result = readAtlasDescription(kArcadeFrames);
    // Stops here on failure, since the description is dereferenced next.
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& d = *result.description;
    EXPECT_EQ(d.texture, "dialog@2x.png");
    ASSERT_EQ(d.frames.size(), 2u);

    const auto& yellow = d.frames[0];
    EXPECT_EQ(yellow.name, "arcade-yellow.png");
    EXPECT_FALSE(yellow.textureRotated);
    // An upright frame's corners run (u0, v0), (u1, v0), (u1, v1), (u0, v1).
    expectQuad(yellow.uvQuad, {0.671875, 0.625, 0.990234, 0.625, 0.990234, 0.65918, 0.671875, 0.65918});
    // The rectangle is centred on the origin: half of 326 is 163 and half of 70 is 35.
    EXPECT_EQ(yellow.geomRect.x0, -163);
    EXPECT_EQ(yellow.geomRect.y0, -35);
    EXPECT_EQ(yellow.geomRect.x1, 163);
    EXPECT_EQ(yellow.geomRect.y1, 35);

    const auto& blue = d.frames[1];
    EXPECT_EQ(blue.name, "arcade-blue.png");
    EXPECT_TRUE(blue.textureRotated);
    // A turned frame uses the same four corners but starts one further on, at (u1, v0), and ends
    // with (u0, v0). That turns the picture upright again when it is drawn.
    expectQuad(blue.uvQuad, {0.808594, 0.789062, 0.808594, 0.948242, 0.740234, 0.948242, 0.740234, 0.789062});
    // The turn affects only the texture corners; the rectangle matches the upright frame of the
    // same size.
    EXPECT_EQ(blue.geomRect.x0, -163);
    EXPECT_EQ(blue.geomRect.y1, 35);
}

TEST(AtlasDescriptionTest, ATrimmedFrameSitsOffCentreAndYUp) {
    // Drawn region 10..40 across and 5..25 down in a 60 x 40 image.
    auto r = kit::geomRectFor({10, 5, 30, 20}, {60, 40});
    // The origin is the image centre, (30, 20) from the top left. Across, 10 - 30 = -20 and 40 -
    // 30 = 10. Down is flipped to up, so the lower edge is 20 - 25 = -5 and the upper edge 20 - 5
    // = 15.
    EXPECT_EQ(r.x0, -20);
    EXPECT_EQ(r.x1, 10);
    EXPECT_EQ(r.y0, -5);
    EXPECT_EQ(r.y1, 15);
}

std::string oneFrame(const std::string& fields) {
    return "return { texture = \"t.png\", frames = { { " + fields + " } } }";
}

// The order of the fields matters, because replaced() changes the first match: "width = 4, height
// = 2 }," hits spriteColorRect, not the later spriteSourceSize.
const std::string kGood =
    "name = \"a.png\", spriteColorRect = { x = 0, y = 0, width = 4, height = 2 }, "
    "uvRect = { u0 = 0, v0 = 0, u1 = 0.5, v1 = 0.25 }, spriteSourceSize = { width = 4, height = 2 }, "
    "spriteTrimmed = false, textureRotated = false";

// The text in from must occur in kGood; otherwise find gives npos and replace throws
// std::out_of_range.
std::string replaced(const std::string& from, const std::string& to) {
    std::string text = kGood;
    text.replace(text.find(from), from.size(), to);
    return oneFrame(text);
}

// Where the name itself is missing or of the wrong type, the error can give only the frame's
// number. One case passes each field's own check and fails on the pair: a drawn width of 4 does
// not fit a source width of 3.
TEST(AtlasDescriptionTest, RefusesEveryBadFieldWithAnErrorNamingIt) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"return { texture = \"t.png\", frames = { ", "line 1"},
        {"return { frames = {} }", "texture is missing"},
        {"return { texture = \"t.png\" }", "frames is missing"},
        {"return { texture = \"t.png\", frames = { x = 1 } }", "frames is not a plain list"},
        {"return { texture = \"t.png\", frames = { 3 } }", "frame 1 is not a record"},
        {replaced("name = \"a.png\", ", ""), "frame 1: name is missing"},
        {replaced("name = \"a.png\"", "name = 7"), "frame 1: name is not a text"},
        {replaced("width = 4, height = 2 },", "width = -4, height = 2 },"),
         "spriteColorRect.width is negative"},
        {replaced("x = 0, y = 0", "x = 0.5, y = 0"), "spriteColorRect.x is not a whole number"},
        {replaced("spriteSourceSize = { width = 4, height = 2 }", "spriteSourceSize = { width = 4 }"),
         "spriteSourceSize.height is missing"},
        {replaced("spriteSourceSize = { width = 4, height = 2 }",
                  "spriteSourceSize = { width = 3, height = 2 }"),
         "spriteColorRect reaches outside spriteSourceSize"},
        {replaced("u1 = 0.5", "u1 = 1.25"), "uvRect.u1 is outside 0 to 1"},
        {replaced("v0 = 0", "v0 = -0.1"), "uvRect.v0 is outside 0 to 1"},
        {replaced("u0 = 0, v0 = 0, u1 = 0.5", "u0 = 0.75, v0 = 0, u1 = 0.5"), "uvRect is reversed"},
        {replaced("uvRect = { u0 = 0, v0 = 0, u1 = 0.5, v1 = 0.25 }", "uvRect = \"all\""),
         "uvRect is not a record"},
        {replaced("spriteTrimmed = false", "spriteTrimmed = \"false\""),
         "spriteTrimmed is not true or false"},
        {replaced(", textureRotated = false", ""), "textureRotated is missing"},
    };
    for (const Case& c : cases) {
        auto result = readAtlasDescription(c.text);
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos)
            << "error: " << result.error << "\nwanted: " << c.error;
    }
    // The unchanged frame has to be accepted; otherwise the refusals above could come from a fault
    // in kGood and not from the edits.
    auto good = readAtlasDescription(oneFrame(kGood));
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.description->frames[0].spriteSourceSize.width, 4);
}

TEST(AtlasDescriptionTest, AFaultNamesTheFrameItIsIn) {
    // Only the third frame is cut short, just before the comma that leads to textureRotated, so
    // the text still parses and the fault is a missing field, not a syntax error.
    std::string text = "return { texture = \"t.png\", frames = { { " + kGood + " }, { " + kGood + " }, { " +
                       kGood.substr(0, kGood.find(", textureRotated")) + " } } }";
    auto result = readAtlasDescription(text);
    EXPECT_FALSE(result.ok());
    // Once a frame's name has been read, the error gives it beside the number, which helps here
    // because all three frames share one name.
    EXPECT_NE(result.error.find("frame 3 (\"a.png\"): textureRotated is missing"), std::string::npos)
        << result.error;
}

}  // namespace

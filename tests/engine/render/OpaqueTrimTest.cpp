/*
 * Checks that a texture knows the rectangle of texels that can show, and that trimToOpaque cuts a
 * quad down to it without shifting the image. The tests share one 8 by 4 texture with a clear
 * border, whose eighths and quarters give exact coordinates. One table holds quads with the
 * expected cut, and the last test holds quads that must come back untouched with a false result.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/OpaqueTrim.h"

namespace engine {
namespace {

// 8x4, clear but for columns 1 to 4 and rows 1 and 2.
std::shared_ptr<Texture> framed() {
    std::vector<std::uint8_t> px(8 * 4 * 4, 0);
    // Sets red and alpha and leaves green and blue at zero. Texel (1, 1) is number 9, so its bytes
    // 36 and 39 become 255.
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 4; ++x) px[(y * 8 + x) * 4 + 3] = px[(y * 8 + x) * 4] = 255;
    return Texture::fromStraightPixels(8, 4, std::move(px));
}

using Quad = std::array<Vertex, 4>;

// Corners clockwise from (x0, y0), the texture coordinates of each given.
Quad rect(float x0, float y0, float x1, float y1, std::array<std::array<float, 2>, 4> uv, std::uint32_t rgba = ~0u) {
    // All four corners get the same colour, so a test that needs mixed colours must change a
    // corner afterwards.
    return {Vertex{x0, y0, uv[0][0], uv[0][1], rgba}, Vertex{x1, y0, uv[1][0], uv[1][1], rgba},
            Vertex{x1, y1, uv[2][0], uv[2][1], rgba}, Vertex{x0, y1, uv[3][0], uv[3][1], rgba}};
}

TEST(OpaqueTrim, TextureKnowsTheRectangleOutsideWhichNothingShows) {
    // The right and bottom edges are exclusive: columns 1 to 4 give x from 1 to 5, rows 1 and 2
    // give y from 1 to 3.
    EXPECT_EQ(framed()->opaqueRect(), (Texture::TexelRect{1, 1, 5, 3}));
    auto clear = Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(clear->opaqueRect().x1, clear->opaqueRect().x0) << "nothing shows";
    auto made = framed();
    // Once writable pixels have been handed out any texel may come to show, so the rectangle
    // widens to the full 8 by 4.
    made->mutablePixels();
    EXPECT_EQ(made->opaqueRect(), (Texture::TexelRect{0, 0, 8, 4})) << "pixels that may change";
}

TEST(OpaqueTrim, QuadsShrinkToWhatShowsWithTheSameCoordinatesEverywhere) {
    const auto texture = framed();
    // In the upright case a texel is 80 / 8 = 10 units wide and 40 / 4 = 10 high, so columns 1 to
    // 5 land on x 10 to 50 and rows 1 to 3 on y 10 to 30, with u from 1/8 to 5/8. Mirrored, u
    // falls as x grows, so the same columns land on x 30 to 70. A quad showing only clear texels
    // collapses to a point but still counts as changed.
    const struct {
        const char* what;
        Quad quad;
        bool changed;
        Quad want;
        // Extra texels kept on each side, stopping at the texture's edge: a margin of 1 widens
        // columns 1 to 5 into 0 to 6, so x ends at 60, and rows 1 to 3 into 0 to 4.
        int margin = 0;
    } cases[] = {
        {"upright", rect(0, 0, 80, 40, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), true,
         rect(10, 10, 50, 30, {{{0.125f, 0.25f}, {0.625f, 0.25f}, {0.625f, 0.75f}, {0.125f, 0.75f}}})},
        {"mirrored", rect(0, 0, 80, 40, {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}), true,
         rect(30, 10, 70, 30, {{{0.625f, 0.25f}, {0.125f, 0.25f}, {0.125f, 0.75f}, {0.625f, 0.75f}}})},
        {"turned a quarter", rect(0, 0, 40, 80, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}), true,
         rect(10, 10, 30, 50, {{{0.125f, 0.75f}, {0.125f, 0.25f}, {0.625f, 0.25f}, {0.625f, 0.75f}}})},
        {"part of the texture", rect(0, 0, 40, 40, {{{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}}}), true,
         rect(0, 10, 10, 30, {{{0.5f, 0.25f}, {0.625f, 0.25f}, {0.625f, 0.75f}, {0.5f, 0.75f}}})},
        {"only the clear part", rect(0, 0, 40, 40, {{{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}}), true,
         rect(0, 0, 0, 0, {{{0.75f, 0}, {0.75f, 0}, {0.75f, 0}, {0.75f, 0}}})},
        {"a texel beside for linear filtering", rect(0, 0, 80, 40, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), true,
         rect(0, 0, 60, 40, {{{0, 0}, {0.75f, 0}, {0.75f, 1}, {0, 1}}}), 1},
        {"corners of different colours", rect(0, 0, 80, 40, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0x80808080u), false, {}, 0},
    };
    for (const auto& c : cases) {
        Quad q = c.quad;
        // Picks the differently coloured case by its place in the table, so a row inserted before
        // it means changing this index.
        if (&c == &cases[6]) q[2].rgba = ~0u;
        const Quad before = q;
        EXPECT_EQ(trimToOpaque(q, *texture, c.margin), c.changed) << c.what;
        // Where no cut is expected, the quad must equal its copy from before the call.
        const Quad& want = c.changed ? c.want : before;
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(q[k].x, want[k].x) << c.what << " corner " << k;
            EXPECT_FLOAT_EQ(q[k].y, want[k].y) << c.what << " corner " << k;
            EXPECT_FLOAT_EQ(q[k].u, want[k].u) << c.what << " corner " << k;
            EXPECT_FLOAT_EQ(q[k].v, want[k].v) << c.what << " corner " << k;
        }
    }
}

TEST(OpaqueTrim, QuadsItCannotCutExactlyAreLeftAlone) {
    const auto texture = framed();
    Quad trapezoid = rect(0, 0, 80, 40, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    // Pulling one corner in makes the right side slant, so the quad is no longer a rectangle.
    trapezoid[2].x = 60;
    // Here v changes along the top side as well as down the sides, so a row of texels runs aslant
    // and a cut parallel to the sides could not follow it.
    Quad skewedCoordinates = rect(0, 0, 80, 40, {{{0, 0}, {1, 0.5f}, {1, 1.5f}, {0, 1}}});
    auto opaque = Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    Quad whole = rect(0, 0, 80, 40, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    // The quad is copied out of the tuple, so the call works on the loop's own copy; the texture
    // pointers are borrowed from the shared pointers above, which outlive the loop.
    for (auto [what, quad, tex] : {std::tuple{"a trapezoid", trapezoid, texture.get()},
                                   std::tuple{"coordinates across the sides", skewedCoordinates, texture.get()},
                                   std::tuple{"an opaque texture", whole, opaque.get()}}) {
        const Quad before = quad;
        EXPECT_FALSE(trimToOpaque(quad, *tex)) << what;
        EXPECT_EQ(quad, before) << what;
    }
}

}  // namespace
}  // namespace engine

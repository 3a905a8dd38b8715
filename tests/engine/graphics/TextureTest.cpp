/*
 * Writes image files into a folder of the test's own and loads them with Texture::load(), checking
 * size and pixels of good files and the error text for bad ones. Good files are encoded by
 * SDL_image from pixels in memory; those claiming a size are bare headers put together by the
 * helpers below. The largest side is a setting shared by the whole process, so the tests that
 * change it save the old value and put it back at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/graphics/Texture.h"

namespace engine {
namespace {

// Gives each test a folder named after it and deletes it with its contents afterwards, so files of
// the same name in two tests do not meet.
class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lines-texture-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(TextureFiles, PngLoadsPremultiplied) {
    // 2x1: opaque orange, then white at alpha 128.
    std::uint8_t px[8] = {255, 128, 0, 255, 255, 255, 255, 128};
    // The surface uses px in place without copying it, so px has to outlive it. The pitch of 8 is
    // two pixels of four bytes. The format names a packed 32-bit value, which on a little-endian
    // machine lies in memory as R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, 2, 1, 32, 8, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    const auto path = (dir / "two.png").string();
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);

    const auto t = Texture::load(path);
    ASSERT_TRUE(t) << t.error;
    EXPECT_EQ(t.value->width(), 2);
    EXPECT_EQ(t.value->height(), 1);
    EXPECT_EQ(t.value->path(), path);
    const auto& p = t.value->pixels();
    // Opaque orange is unchanged; white at alpha 128 becomes 255 * 128 / 255 = 128 in each colour
    // channel.
    const std::vector<std::uint8_t> want = {255, 128, 0, 255, 128, 128, 128, 128};
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.end()), want);
    EXPECT_EQ(t.value->filter(), Texture::Filter::Linear);

    t.value->release();
    EXPECT_TRUE(t.value->released());
    EXPECT_TRUE(t.value->pixels().empty());
    t.value->release();  // twice is harmless
}

TEST_F(TextureFiles, JpgLoadsOpaque) {
    // Alpha is 200 here as well, but JPEG does not store it, so the loaded image must come back
    // with 255.
    std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_ABGR8888);
    const auto path = (dir / "grey.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
    SDL_FreeSurface(s);
    const auto t = Texture::load(path);
    ASSERT_TRUE(t) << t.error;
    EXPECT_EQ(t.value->width(), 16);
    // JPEG is lossy, so the grey may be off by a little.
    EXPECT_NEAR(t.value->pixels()[0], 200, 3);
    EXPECT_EQ(t.value->pixels()[3], 255);
}

TEST_F(TextureFiles, MissingEmptyOrCorruptImageIsAnErrorNamingTheFile) {
    const auto empty = dir / "empty.png";
    std::ofstream(empty).close();
    // This file and the fake JPEG begin with their format's real signature and go on with rubbish,
    // so a look at the first bytes alone does not expose them.
    const auto corrupt = dir / "corrupt.png";
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(40, '\x07');
    const auto fakeJpg = dir / "fake.jpg";
    std::ofstream(fakeJpg, std::ios::binary) << "\xFF\xD8\xFF" << std::string(64, 'x');
    for (const auto& path : {dir / "absent.png", empty, corrupt, fakeJpg}) {
        const auto t = Texture::load(path.string());
        EXPECT_FALSE(t);
        EXPECT_NE(t.error.find(path.string()), std::string::npos) << t.error;
    }
}

// The lowest bytes of v, highest first, as PNG and JPEG store numbers: bigEndian(13, 4) gives 0,
// 0, 0, 13.
std::string bigEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Just the header: what it claims is refused before anything is decoded.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    // The 13 is the length of the header's data: two sides of 4 bytes and 5 bytes more. Those 5
    // need an explicit length, since a plain literal would end at its first zero byte.
    return std::string("\x89PNG\r\n\x1a\n") + bigEndian(13, 4) + "IHDR" + bigEndian(w, 4) + bigEndian(h, 4) +
           std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// JPEG puts the height before the width and gives each two bytes, so 65535 is the largest side
// that can be claimed. The segment length counts itself: 2 + 1 + 2 + 2 + 1 + 9 = 17.
std::string jpegClaiming(std::uint32_t w, std::uint32_t h) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + bigEndian(16, 2) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
           std::string("\xFF\xC0", 2) + bigEndian(17, 2) + "\x08" + bigEndian(h, 2) + bigEndian(w, 2) + "\x03" +
           std::string(9, '\x11');
}

TEST_F(TextureFiles, AnImageClaimingMoreThanTheLargestTextureIsRefusedUnread) {
    const int saved = Texture::maxSide();
    const int limit = 8192;
    Texture::setMaxSide(limit);
    // This is the 16777216 of the messages below. 4096 * 4097 = 16781312 is just above it although
    // both sides are within the limit, so only the cap on pixels can refuse that image.
    EXPECT_EQ(Texture::kMaxPixels, 2 * 2048 * 4096);
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"wide.png", pngClaiming(limit + 1, 1), "beyond the largest texture"},
        {"huge.png", pngClaiming(17000, 17000), "its size 17000x17000 is beyond the largest texture"},
        {"million.png", pngClaiming(1000000, 1000000), "its size 1000000x1000000 is beyond"},
        {"tall.jpg", jpegClaiming(1, 65535), "its size 1x65535 is beyond"},
        {"empty-size.png", pngClaiming(0, 5), "its size 0x5 is beyond"},
        {"no-header.png", std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IDAT" + std::string(12, '\0'),
         "a PNG without its header chunk"},
        {"no-frame.jpg", std::string("\xFF\xD8\xFF\xD9", 4) + std::string(30, '\0'), "a JPEG without a readable frame"},
        {"text.png", std::string(40, 'x'), "neither a PNG nor a JPEG"},
        // Sides within the limit may still multiply to gigabytes: the pixels are capped too, at
        // twice the game's largest atlas sheet (2048x4096).
        {"square.png", pngClaiming(limit, limit), "its size 8192x8192 holds more than 16777216 pixels"},
        {"just-over.png", pngClaiming(4096, 4097), "its size 4096x4097 holds more than 16777216 pixels"},
        {"wide.jpg", jpegClaiming(limit, 2049), "its size 8192x2049 holds more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto t = Texture::load(path.string());
        EXPECT_FALSE(t);
        EXPECT_NE(t.error.find("cannot load image \"" + path.string() + "\": "), std::string::npos) << t.error;
        // The reason is checked as well as the file name, so an image refused for some other cause
        // does not pass.
        EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
    }
    Texture::setMaxSide(saved);
}

TEST_F(TextureFiles, AnImageOfTheLargestSideLoads) {
    const int saved = Texture::maxSide();
    // Puts the limit exactly at the image's width: a side equal to the limit is still allowed.
    Texture::setMaxSide(16);
    std::vector<std::uint8_t> px(16 * 4 * 4, 90);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 16, 4, 32, 64, SDL_PIXELFORMAT_ABGR8888);
    const auto png = (dir / "edge.png").string(), jpg = (dir / "edge.jpg").string();
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 90), 0);
    SDL_FreeSurface(s);
    for (const auto& path : {png, jpg}) {
        const auto t = Texture::load(path);
        ASSERT_TRUE(t) << t.error;
        EXPECT_EQ(t.value->width(), 16);
        EXPECT_EQ(t.value->height(), 4);
    }
    // One less than the width, so the PNG that has just loaded is now refused; its height of 4 is
    // still within the limit.
    Texture::setMaxSide(15);
    EXPECT_NE(Texture::load(png).error.find("its size 16x4 is beyond the largest texture, 15x15"), std::string::npos);
    Texture::setMaxSide(saved);
}

}  // namespace
}  // namespace engine

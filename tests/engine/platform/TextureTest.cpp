/*
 * Writes small images with SDL_image, loads them back through Texture::load and checks size,
 * pixels and errors. The fixture gives each test a folder of its own and removes it afterwards. A
 * load gives a result that tests true on success and otherwise carries an error text, so each test
 * checks it before touching the value.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/Texture.h"

namespace engine {
namespace {

class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder's name, so tests of this fixture do not
        // share files.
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
    // The surface borrows px instead of copying it, so px must outlive it. The pitch of 8 is two
    // pixels of four bytes.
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
    // Colour is multiplied by alpha: the white texel becomes 255 * 128 / 255 = 128 in each
    // channel, while the opaque orange stays as it was.
    const std::vector<std::uint8_t> want = {255, 128, 0, 255, 128, 128, 128, 128};
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.end()), want);
    EXPECT_EQ(t.value->filter(), Texture::Filter::Linear);

    // Releasing empties the pixels but leaves the texture object usable, so it can still be asked
    // about its state.
    t.value->release();
    EXPECT_TRUE(t.value->released());
    EXPECT_TRUE(t.value->pixels().empty());
    t.value->release();  // twice is harmless
}

TEST_F(TextureFiles, JpgLoadsOpaque) {
    std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_ABGR8888);
    const auto path = (dir / "grey.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
    SDL_FreeSurface(s);
    const auto t = Texture::load(path);
    ASSERT_TRUE(t) << t.error;
    EXPECT_EQ(t.value->width(), 16);
    // JPEG is lossy, so the grey may come back a few levels off.
    EXPECT_NEAR(t.value->pixels()[0], 200, 3);
    // The source had alpha 200, but JPEG stores no alpha, so the loaded texture is opaque.
    EXPECT_EQ(t.value->pixels()[3], 255);
}

TEST_F(TextureFiles, MissingEmptyOrCorruptImageIsAnErrorNamingTheFile) {
    const auto empty = dir / "empty.png";
    std::ofstream(empty).close();
    const auto corrupt = dir / "corrupt.png";
    // This file and the fake JPG begin as their formats do and go on with filler, so looking at
    // the first bytes alone would not reject them.
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(40, '\x07');
    const auto fakeJpg = dir / "fake.jpg";
    std::ofstream(fakeJpg, std::ios::binary) << "\xFF\xD8\xFF" << std::string(64, 'x');
    for (const auto& path : {dir / "absent.png", empty, corrupt, fakeJpg}) {
        const auto t = Texture::load(path.string());
        EXPECT_FALSE(t);
        EXPECT_NE(t.error.find(path.string()), std::string::npos) << t.error;
    }
}

}  // namespace
}  // namespace engine

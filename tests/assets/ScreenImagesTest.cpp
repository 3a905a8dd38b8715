// Every image the program reads as a file of its own is in the resource tree, decodes, and has the
// pixel size its screen profile needs: the splash for every background suffix, the menu and game
// backgrounds and the effect textures for every asset suffix, and the framework's skins.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ResourceTree.h"

#include <ostream>

namespace {

using assets_test::resource;

struct ImageCase {
  std::string path;
  int width;
  int height;
};

// Keeps ctest's listing readable: the case prints as its path and size, not as raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.path << " " << c.width << "x" << c.height; }

struct Suffix {
  const char* name;
  int scaleNumerator;  // pixels per "@2x" pixel, as numerator / 2
};
constexpr Suffix kAssetSuffixes[] = {{"@1x", 1}, {"@2x", 2}, {"@4x", 4}};

std::vector<ImageCase> splashCases() {
  std::vector<ImageCase> cases;
  for (auto [w, h] : {std::pair{480, 320}, {960, 640}, {1136, 640}, {1024, 768}, {2048, 1536}, {1280, 800}, {2560, 1600}})
    cases.push_back({"images/splash/game-splash-" + std::to_string(w) + "x" + std::to_string(h) + ".jpg", w, h});
  return cases;
}

std::vector<ImageCase> backgroundCases() {
  std::vector<ImageCase> cases;
  for (const std::string stem : {"images/menu/menu-bg", "images/game/bg/bg-1", "images/game/bg/bg-2", "images/game/bg/bg-3"})
    for (const Suffix& s : kAssetSuffixes)
      cases.push_back({stem + s.name + ".jpg", 1024 * s.scaleNumerator / 2, 768 * s.scaleNumerator / 2});
  return cases;
}

// "@2x" sides: twice the deck's half size, so one texel covers one view pixel.
std::vector<ImageCase> effectCases() {
  const std::pair<const char*, int> effects[] = {
      {"destroy/liquid-line", 64},
      {"destroy/liquid-spark", 64},
      {"bomb/magic-smoke", 128},
      {"atomic-bomb/atomic-explosion", 64},
      {"atomic-bomb/atomic-wave", 64},
      {"sparking/wave002", 128},
      {"special-pieces/megabomb/halo-fire", 64},
      {"special-pieces/bomb/halo-spark", 64},
      {"special-pieces/multicolor/flare", 64},
      {"special-pieces/multidestroy/light-spike", 64},
  };
  std::vector<ImageCase> cases;
  for (auto [part, side] : effects)
    for (const Suffix& s : kAssetSuffixes) {
      const int px = side * s.scaleNumerator / 2;
      cases.push_back({std::string("images/effects/particles/piece-effects/") + part + s.name + ".png", px, px});
    }
  return cases;
}

std::vector<ImageCase> skinCases() {
  return {{"skins/scroll-bar.png", 10, 60},     {"skins/button-normal.png", 60, 60},
          {"skins/button-selected.png", 60, 60}, {"skins/button-over.png", 60, 60},
          {"skins/button-disabled.png", 60, 60}, {"skins/panel.png", 90, 90},
          {"skins/joystick_base.png", 128, 128}, {"skins/joystick_knob.png", 64, 64},
          {"images/credits/engine-logo.png", 400, 120}};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const std::string& relative) {
  Surface loaded(IMG_Load(resource(relative).c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8 alphaAt(const SDL_Surface& s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
  return row[x * 4 + 3];
}

void expectImage(const ImageCase& c) {
  const Surface image = loadRgba(c.path);
  ASSERT_TRUE(image) << c.path << ": " << IMG_GetError();
  EXPECT_EQ(image->w, c.width) << c.path;
  EXPECT_EQ(image->h, c.height) << c.path;
}

class ScreenImage : public testing::TestWithParam<ImageCase> {};

TEST_P(ScreenImage, ExistsWithItsPixelSize) { expectImage(GetParam()); }

std::string caseName(const testing::TestParamInfo<ImageCase>& info) {
  std::string name;
  for (char ch : info.param.path) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Splash, ScreenImage, testing::ValuesIn(splashCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Backgrounds, ScreenImage, testing::ValuesIn(backgroundCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Effects, ScreenImage, testing::ValuesIn(effectCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Skins, ScreenImage, testing::ValuesIn(skinCases()), caseName);

// Particles are drawn as squares, many of them additively: a texture whose border is not clear
// shows every particle's square edge.
TEST(EffectTextures, FadeOutBeforeTheirBorder) {
  for (const ImageCase& c : effectCases()) {
    const Surface image = loadRgba(c.path);
    ASSERT_TRUE(image) << c.path;
    int strongest = 0;
    for (int i = 0; i < image->w; ++i) {
      for (int edge : {0, image->h - 1}) strongest = std::max<int>(strongest, alphaAt(*image, i, edge));
    }
    for (int j = 0; j < image->h; ++j) {
      for (int edge : {0, image->w - 1}) strongest = std::max<int>(strongest, alphaAt(*image, edge, j));
    }
    EXPECT_LE(strongest, 24) << c.path << " has a visible border";
    int inside = 0;
    for (int j = 1; j + 1 < image->h; ++j)
      for (int i = 1; i + 1 < image->w; ++i) inside = std::max<int>(inside, alphaAt(*image, i, j));
    EXPECT_GE(inside, 200) << c.path << " shows almost nothing";
  }
}

}  // namespace

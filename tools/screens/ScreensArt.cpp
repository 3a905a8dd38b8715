// Painters of the screens' pictures that show the game's own monsters: the help pictures of a
// line of four and of five, and the splash, whose sky and title come from its SVG.
#include "art/FrameSource.h"
#include "art/Painter.h"
#include "game-art/Monsters.h"
#include "game-art/Paint.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using gameart::hex;
using gameart::Rgb;

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  gameart::addStop(p, 0, top, alpha);
  gameart::addStop(p, 1, bottom, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void outline(cairo_t* cr, Rgb c, double width) {
  gameart::setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A monster of colour value 1..7, its 88 x 88 design box drawn `side` wide around (cx, cy).
void monsterAt(cairo_t* cr, int colour, double cx, double cy, double side) {
  cairo_save(cr);
  cairo_translate(cr, cx - side / 2, cy - side / 2);
  cairo_scale(cr, side / 88, side / 88);
  gameart::paintRestingMonster(cr, colour);
  cairo_restore(cr);
}

constexpr int kCells = 6;
constexpr double kCellPitch = 90;
double cellCentre(int i) { return 17 + i * kCellPitch + 42; }

// A row of six board squares on a wooden strip (560 x 140) with the pieces of `colours`
// (0 for an empty square) and a golden glow round squares first..last: the line that goes.
void paintLine(cairo_t* cr, const std::vector<int>& colours, int first, int last) {
  const Rgb ink = hex(0x4a2a12);
  cairo_new_path(cr);
  gameart::roundedRect(cr, 4, 12, 552, 120, 24);
  gameart::setColor(cr, ink, 0.3);
  cairo_fill(cr);
  gameart::roundedRect(cr, 4, 8, 552, 118, 24);
  fillVertical(cr, 8, 126, hex(0xc98a4b), hex(0x8a5224));
  outline(cr, ink, 5);
  // The squares as the game board draws them: light green on a dark green bed.
  gameart::roundedRect(cr, 13, 18, 534, 98, 16);
  gameart::setColor(cr, hex(0x4e7736));
  cairo_fill(cr);
  for (int i = 0; i < kCells; ++i) {
    gameart::roundedRect(cr, 17 + i * kCellPitch, 22, 84, 90, 14);
    fillVertical(cr, 22, 112, hex(0xa6d87e), hex(0x86b85e));
    outline(cr, hex(0x3f6a2c), 2);
  }
  const double x0 = cellCentre(first) - 46, x1 = cellCentre(last) + 46;
  gameart::roundedRect(cr, x0, 28, x1 - x0, 78, 39);
  fillVertical(cr, 28, 106, hex(0xfff9b0), hex(0xffd23f), 0.7);
  outline(cr, hex(0xf5a623), 4);
  for (int i = 0; i < kCells && i < int(colours.size()); ++i)
    if (colours[i] != 0) monsterAt(cr, colours[i], cellCentre(i), 66, 80);
  gameart::sparkle(cr, x0 + 8, 30, 15, hex(0xffffff));
  gameart::sparkle(cr, x1 - 10, 102, 13, hex(0xffffff));
}

// Colour values: 1 white, 2 cyan, 3 green, 4 red, 5 blue, 6 purple, 7 orange.
constexpr double kSplashWidth = 1280, kSplashHeight = 800;

void paintSplash(cairo_t* cr, double w, double h) {
  std::string error;
  if (!art::drawSource(cr, LINES_SPLASH_SVG, "", art::SourceBox{w, h, 1}, error)) {
    std::fprintf(stderr, "splash: %s\n", error.c_str());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    return;
  }
  // The SVG covers the picture and is cut from the middle; the monsters follow it.
  const double s = std::max(w / kSplashWidth, h / kSplashHeight);
  cairo_translate(cr, (w - kSplashWidth * s) / 2, (h - kSplashHeight * s) / 2);
  cairo_scale(cr, s, s);
  for (int colour = 1; colour <= gameart::kMonsterCount; ++colour)
    monsterAt(cr, colour, 280 + (colour - 1) * 120, colour % 2 ? 600 : 576, 124);
}

const bool registered = [] {
  art::registerPainter("help-match-4", [](cairo_t* cr, double, double) { paintLine(cr, {4, 3, 3, 3, 3, 0}, 1, 4); });
  art::registerPainter("help-match-5", [](cairo_t* cr, double, double) { paintLine(cr, {7, 5, 5, 5, 5, 5}, 1, 5); });
  art::registerPainter("splash", paintSplash);
  return true;
}();

}  // namespace

#pragma once
// The seven monsters: colour, silhouette and face, by colour value 1 (white) to 7 (orange).
#include <string>

#include "game-art/Paint.h"

namespace gameart {

inline constexpr int kMonsterCount = 7;

// The name as frames use it: "white", "cyan", "green", "red", "blue", "purple", "orange".
std::string monsterColourName(int colour);
Rgb monsterColour(int colour);
// Adds the monster's body outline, in its 88 x 88 design box, to the current path;
// with its horns or ears as further shapes when asked (the emblem of its colour).
void monsterSilhouette(cairo_t* cr, int colour, bool withExtras = false);

// Paints frame 1 of a monster in its 88 x 88 design box.
void paintRestingMonster(cairo_t* cr, int colour);

}  // namespace gameart

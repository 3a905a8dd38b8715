#pragma once

#include <vector>

namespace sv {

// A piece of a texture in pixels: a tile of a map sprite or a frame of a sprite sheet.
struct TextureSheet {
    double x = 0, y = 0, width = 0, height = 0;
};

// tileX columns by tileY rows of tiles, row by row from the top: the tile at (column, row),
// counted from 1, starts at ((column - 1) * (tileWidth + spacing) + margin,
// (row - 1) * (tileHeight + spacing) + margin).
inline std::vector<TextureSheet> cutTextureSheets(double tileWidth, double tileHeight, int tileX, int tileY,
                                                  double spacing, double margin) {
    std::vector<TextureSheet> sheets;
    for (int row = 1; row <= tileY; ++row)
        for (int column = 1; column <= tileX; ++column)
            sheets.push_back({(column - 1) * (tileWidth + spacing) + margin,
                              (row - 1) * (tileHeight + spacing) + margin, tileWidth, tileHeight});
    return sheets;
}

}  // namespace sv

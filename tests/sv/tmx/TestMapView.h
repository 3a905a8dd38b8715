#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "sv/tmx/TMXMapView.h"

// A tileset's texture made in memory at the size its image element gives, each tile of it a
// colour of its own (tile n has red n, green 255 - n), so pixels tell the tiles apart.
inline std::shared_ptr<engine::Texture> tilesetTexture(const sv::TMXTileset& tileset) {
    const int w = std::stoi(tileset.image.width), h = std::stoi(tileset.image.height);
    const int tw = static_cast<int>(tileset.tilewidth()), th = static_cast<int>(tileset.tileheight());
    const int sp = static_cast<int>(tileset.spacing()), mg = static_cast<int>(tileset.margin());
    const int columns = (w - mg + sp) / (tw + sp);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int column = (x - mg) / (tw + sp), row = (y - mg) / (th + sp);
            const int n = row * columns + column + 1;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(n * 16);
            p[1] = static_cast<std::uint8_t>(255 - n * 16);
            p[2] = static_cast<std::uint8_t>(std::stoi(tileset.getProperty("blue").value_or(std::string("0"))));
            p[3] = 255;
        }
    auto t = engine::Texture::fromStraightPixels(w, h, std::move(px));
    t->setFilter(engine::Texture::Filter::Nearest);
    return t;
}

template <class View>
class InMemoryTextures : public View {
  public:
    using View::View;
    std::vector<std::string> requested;
    void loadTexture(sv::TMXTileset& tileset) override {
        if (tileset.texture) return;
        requested.push_back(this->resourceDirectory + tileset.image.source);
        tileset.texture = tilesetTexture(tileset);
    }
};

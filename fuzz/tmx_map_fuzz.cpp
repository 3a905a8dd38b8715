// Whatever the tile-map loader accepts must hold no more than its sizes allow: every layer's
// data fits its declared cells, the layers together fit the map's cell budget, no object group
// holds an object twice, every tileset has tiles of some size, and the look-ups answer
// for every gid it holds without reading outside the model. Whatever it refuses, it refuses
// with a reason. The loader is built in alone, so the target needs nothing above the model.
//   build/fuzz/bin/tmx_map_fuzz fuzz/corpus-work/tmx -dict=fuzz/tmx.dict
// with fuzz/corpus-work/tmx a working copy of fuzz/corpus/tmx.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "engine/core/Log.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/util/Logger.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "tmx_map_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        sv::Logger::logTarget() = [](const std::vector<std::string>&) {};
        engine::setLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    sv::TMXMapLoader loader;
    const auto loaded = loader.loadString(input);
    if (!loaded.value) {
        if (loaded.error.empty()) fault("a refusal without a reason");
        return 0;
    }
    const sv::TMXMap& map = *loaded.value;
    if (map.tilewidth() < 1 || map.tileheight() < 1) fault("a map without a tile size was accepted");
    for (const auto& tileset : map.tilesets)
        if (tileset->tilewidth() < 1 || tileset->tileheight() < 1 || tileset->firstgid() < 1)
            fault("a tileset without a tile size or first gid was accepted");
    double cells = 0;
    for (const auto& layer : map.layers) cells += layer->width() * layer->height();
    if (cells > sv::TMXMapLoader::kMaxMapCells) fault("the layers hold more cells than the map may");
    for (const auto& group : map.objectGroups) {
        std::unordered_set<const sv::TMXObject*> seen;
        for (const auto& object : group->objects)
            if (!seen.insert(object.get()).second) fault("an object group holds an object twice");
    }
    for (const auto& layer : map.layers) {
        if (layer->tiles.size() > static_cast<std::size_t>(layer->width() * layer->height()))
            fault("a layer holds more tiles than its cells");
        for (std::uint32_t gid : layer->tiles) {
            (void)map.findTilesetByGid(gid);
            (void)map.getTileProperties(gid);
        }
        for (int y = 0; y <= static_cast<int>(layer->height()) + 1 && y < 64; ++y)
            for (int x = 0; x <= static_cast<int>(layer->width()) + 1 && x < 64; ++x)
                (void)layer->getTileProperties(x, y);
    }
    return 0;
}

#include "sv/manager/TextureManager.h"

#include <map>

#include "engine/graphics/Texture.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

struct State {
    std::map<std::string, std::weak_ptr<engine::Texture>, std::less<>> cache;
    std::function<bool()> isSlowDevice;
};

State& state() {
    static State s;
    return s;
}

std::shared_ptr<engine::Texture> load(const std::string& resolvedPath) {
    // The platform has one load, 32 bits a pixel; a 16-bit request gets the same.
    auto loaded = engine::Texture::load(ResourceManager::fullPath(resolvedPath).string());
    if (loaded) return loaded.value;
    Logger::error("TextureManager", "request()", loaded.error);
    return std::make_shared<engine::Texture>(0, 0, std::vector<std::uint8_t>{});
}

}  // namespace

std::shared_ptr<engine::Texture> TextureManager::request(std::string_view path, bool /*is16bit*/) {
    const std::string resolved = ResourceManager::getFilePath(path);
    auto& cache = state().cache;
    const auto it = cache.find(resolved);
    if (it != cache.end())
        if (auto live = it->second.lock()) return live;

    auto texture = load(resolved);
    if (!(state().isSlowDevice && state().isSlowDevice())) texture->setFilter(engine::Texture::Filter::Linear);
    // Entries of textures that are gone go with the next store, so the map never grows
    // beyond the textures alive plus one.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[resolved] = texture;
    return texture;
}

void TextureManager::remove(std::string_view path) {
    const std::string resolved = ResourceManager::getFilePath(path);
    auto& cache = state().cache;
    const auto it = cache.find(resolved);
    if (it == cache.end()) return;
    if (auto live = it->second.lock()) live->release();
    cache.erase(it);
}

std::shared_ptr<engine::Texture> TextureManager::cached(std::string_view resolvedPath) {
    const auto& cache = state().cache;
    const auto it = cache.find(resolvedPath);
    return it == cache.end() ? nullptr : it->second.lock();
}

void TextureManager::setSlowDeviceTest(std::function<bool()> isSlowDevice) {
    state().isSlowDevice = std::move(isSlowDevice);
}

}  // namespace sv

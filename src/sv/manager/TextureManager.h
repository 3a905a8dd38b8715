#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace sv {

// Loads textures and shares each one among its users while any of them holds it. The cache
// holds them weakly: a texture nobody holds is freed at once, and a later request loads the
// file again.
class TextureManager {
public:
    // The shared texture of the resolved path (ResourceManager::getFilePath, which raises
    // "File not found error!"). `is16bit` asks for a 16-bit load and counts only for the
    // request that loads. A file that exists but cannot be decoded gives an empty texture.
    static std::shared_ptr<engine::Texture> request(std::string_view path, bool is16bit = false);
    // Releases the cached texture of the resolved path, so that every user of it draws
    // nothing, and forgets it. The path is resolved even when nothing is cached.
    static void remove(std::string_view path);

    // The live texture cached under a resolved path, or null.
    static std::shared_ptr<engine::Texture> cached(std::string_view resolvedPath);

    // Slow devices keep the platform's default filter instead of a linear one; the
    // application delegate answers the question.
    static void setSlowDeviceTest(std::function<bool()> isSlowDevice);
};

}  // namespace sv

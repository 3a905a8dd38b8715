/*
 * Holds premultiplied RGBA pixels for textures and tracks the GPU names made from them. Pixels
 * come from an image file or a straight-alpha buffer, both through premultiply(). No GL call is
 * made here: the destructor and release() queue the name with its context, and
 * takeRetiredTextures() hands the queue over.
 */
#include "engine/platform/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <utility>

namespace engine {
namespace {

// Never destroyed: textures held by other static objects (scenes kept by the scene manager,
// caches) are released during exit, possibly after this file's statics would be gone.
std::vector<RetiredTexture>& retired() {
    static auto* const list = new std::vector<RetiredTexture>();
    return *list;
}

void premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 127 gives 100, where plain division
        // would give 99. Alpha itself is left as it is.
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<std::uint8_t>((rgba[i + k] * a + 127) / 255);
    }
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> premultipliedRgba)
    : width_(width), height_(height), pixels_(std::move(premultipliedRgba)) {
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
}

Texture::~Texture() {
    if (gpu_.name != 0) retired().push_back({gpu_.name, gpu_.context});
}

std::shared_ptr<Texture> Texture::fromStraightPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    premultiply(rgba);
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

Loaded<Texture> Texture::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return {nullptr, "cannot load image \"" + path + "\": " + IMG_GetError()};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return {nullptr, "cannot convert image \"" + path + "\": " + SDL_GetError()};
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one by one because pitch may exceed w * 4, while the vector is tightly
        // packed.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::size_t>(w) * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto texture = fromStraightPixels(w, h, std::move(pixels));
    texture->path_ = path;
    return {std::move(texture), {}};
}

void Texture::release() {
    if (released_) return;
    released_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    if (gpu_.name != 0) retired().push_back({gpu_.name, gpu_.context});
    // Zeroing the name keeps the destructor from queueing the same texture a second time.
    gpu_ = {};
    touch();
}

void Texture::setFilter(Filter f) {
    if (f == filter_) return;
    filter_ = f;
    touch();
}

// Leaves the list empty, so each queued name is handed out once.
std::vector<RetiredTexture> takeRetiredTextures() { return std::exchange(retired(), {}); }

}  // namespace engine

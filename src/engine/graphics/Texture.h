#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Loaded.h"

namespace engine {

// An RGBA image, premultiplied at load. The renderer uploads the pixels to whatever GL context is
// current; one read from a file then lets its pixels go and reads the file again should another
// context need them, while made pixels stay on the CPU. After release() the texture has no
// pixels and its users draw nothing.
class Texture {
public:
    enum class Filter { Linear, Nearest };

    // The most pixels an image file may decode to (64 MiB of RGBA): twice the game's largest
    // atlas sheet, far below what a small file claiming a huge picture would take.
    static constexpr std::int64_t kMaxPixels = 4096 * 4096;

    // PNG or JPG through SDL2_image. A missing or undecodable file gives an error naming it, and
    // so does one whose header claims a side beyond maxSide() or more than kMaxPixels pixels: it
    // is refused before decoding.
    static Loaded<Texture> load(const std::string& path);
    // The largest side a texture may have: what the renderer can upload (it sets this when it
    // starts), 8192 until one has.
    static int maxSide();
    static void setMaxSide(int side);
    // From straight-alpha RGBA bytes (width * height * 4 of them).
    static std::shared_ptr<Texture> fromStraightPixels(int width, int height, std::vector<std::uint8_t> rgba);

    Texture(int width, int height, std::vector<std::uint8_t> premultipliedRgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    bool released() const { return released_; }
    void release();

    // Texel columns [x0, x1) and rows [y0, y1) (from the top) of a rectangle outside which every
    // texel is fully transparent; found once from the pixels the texture was made with, the whole
    // texture once its pixels may be changed. Empty (x0 == x1) when nothing shows.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const TexelRect&) const = default;
    };
    const TexelRect& opaqueRect() const { return opaque_; }

    Filter filter() const { return filter_; }
    void setFilter(Filter f);

    // For the renderer and the glyph atlas; read from the file again after dropPixels(). A file
    // that cannot be read again any more leaves no pixels, with a line in the log.
    const std::vector<std::uint8_t>& pixels() const;
    // Made pixels from then on: they are never dropped.
    std::vector<std::uint8_t>& mutablePixels();
    // Whether there is nothing to draw: released, or no pixels and none to read again.
    bool empty() const { return released_ || (pixels_.empty() && !dropped_); }
    // The renderer's, once uploaded: a texture read from a file lets its pixels go.
    void dropPixels() const;
    std::size_t residentBytes() const { return pixels_.capacity(); }
    // Bumped whenever the pixels or the filter change, so an uploaded copy knows it is stale.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }
    // Unique to this texture for the program's run, unlike its address, which a later one may reuse.
    std::uint64_t serial() const { return serial_; }

    struct GpuCopy {
        unsigned name = 0;
        std::uint64_t context = 0;
        std::uint64_t revision = 0;
        int linear = -1;  // the filter last set: 1 linear, 0 nearest, -1 not yet
    };
    GpuCopy& gpu() const { return gpu_; }

private:
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool dropped_ = false;
    std::string path_;
    TexelRect opaque_;
    Filter filter_ = Filter::Linear;
    bool released_ = false;
    std::uint64_t revision_ = 1;
    std::uint64_t serial_;
    mutable GpuCopy gpu_;
};

// GL names of released or destroyed textures, for the renderer to delete in its own context.
struct RetiredTexture {
    unsigned name;
    std::uint64_t context;
};
std::vector<RetiredTexture> takeRetiredTextures();

}  // namespace engine

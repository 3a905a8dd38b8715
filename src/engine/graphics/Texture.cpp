/*
 * Turns image files and raw pixels into premultiplied RGBA textures and manages how long their CPU
 * pixels and GPU names live. load() goes through decode(), which checks the size in the file's
 * header before any pixel is decoded. After dropPixels(), pixels() decodes the file again from
 * path_; mutablePixels() clears that path, so edited pixels can no longer be dropped. The
 * destructor and release() do not delete a GPU name but queue it in a shared list, which
 * takeRetiredTextures() empties.
 */
#include "engine/graphics/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Never destroyed: textures held by other static objects (scenes kept by the scene manager,
// caches) are released during exit, possibly after this file's statics would be gone.
std::vector<RetiredTexture>& retired() {
    static auto* const list = new std::vector<RetiredTexture>();
    return *list;
}

// Works in place and must run once per image, since a second pass would darken it again. Adding
// 127 rounds to nearest: 101 at alpha 128 gives (12928 + 127) / 255 = 51, where plain division
// gives 50.
void premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<std::uint8_t>((rgba[i + k] * a + 127) / 255);
    }
}

int& maxSideSetting() {
    static int side = 8192;
    return side;
}

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

struct ImageSize {
    std::uint32_t width = 0, height = 0;
    std::string error;  // why the size cannot be read
};

// The size a PNG or JPEG header claims, read without decoding any pixel.
ImageSize imageSizeOf(SDL_RWops* in) {
    ImageSize size;
    std::uint8_t head[24];
    // 24 bytes reach just to the end of a PNG's height: signature 8, chunk length 4, chunk type 4,
    // width 4, height 4.
    if (SDL_RWread(in, head, 1, sizeof head) != sizeof head) {
        size.error = "too short for an image";
        return size;
    }
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::equal(png, png + 8, head)) {
        if (bigEndian(head + 8, 4) != 13 || std::string_view(reinterpret_cast<const char*>(head + 12), 4) != "IHDR") {
            size.error = "a PNG without its header chunk";
            return size;
        }
        size.width = bigEndian(head + 16, 4);
        size.height = bigEndian(head + 20, 4);
        return size;
    }
    if (head[0] != 0xFF || head[1] != 0xD8) {
        size.error = "neither a PNG nor a JPEG image";
        return size;
    }
    // JPEG: segments from offset 2 until a start of frame, which holds the size.
    Sint64 at = 2;
    // The cap bounds the work on a file made of endless fill bytes or tiny segments.
    for (int segments = 0; segments < 10000; ++segments) {
        std::uint8_t marker[9];
        // Seeks to an absolute offset each round, because the reads below move the stream by
        // varying amounts.
        if (SDL_RWseek(in, at, RW_SEEK_SET) != at || SDL_RWread(in, marker, 1, 4) != 4 || marker[0] != 0xFF) break;
        const std::uint8_t kind = marker[1];
        if (kind == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::uint32_t length = bigEndian(marker + 2, 2);
        // 0xC4, 0xC8 and 0xCC lie within the range of the frame markers but do not start a frame,
        // so they are skipped like other segments.
        const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            // The length counts its own two bytes, so 7 covers the five read here: one of sample
            // precision, then height, then width.
            if (length < 7 || SDL_RWread(in, marker + 4, 1, 5) != 5) break;
            size.height = bigEndian(marker + 5, 2);
            size.width = bigEndian(marker + 7, 2);
            return size;
        }
        // A length under 2 is malformed; after the end of image or the start of scan no frame
        // header is to be expected.
        if (length < 2 || kind == 0xD9 || kind == 0xDA) break;
        // The 2 is the marker, which the length leaves out: a segment at 2 with length 16 puts the
        // next one at 20.
        at += 2 + length;
    }
    size.error = "a JPEG without a readable frame header";
    return size;
}

// The bounds of the texels with any alpha; premultiplied, so a texel without alpha adds nothing.
Texture::TexelRect opaqueBounds(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A buffer that does not match the size counts as wholly covered, which also keeps the row
    // reads below inside it.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return {0, 0, width, height};
    // Starts inverted so that the first texel found sets every side. The far sides are exclusive:
    // a lone texel at (3, 5) gives 3, 5, 4, 6.
    Texture::TexelRect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        r.x0 = std::min(r.x0, first);
        r.x1 = std::max(r.x1, last + 1);
        r.y0 = std::min(r.y0, y);
        r.y1 = y + 1;
    }
    // With no texel found x1 is still 0, and the inverted start value must not get out.
    if (r.x1 <= r.x0) return {};
    return r;
}

}  // namespace

int Texture::maxSide() { return maxSideSetting(); }

// At least 1, so decode() can cast the limit to unsigned without a negative value wrapping to a
// huge one.
void Texture::setMaxSide(int side) { maxSideSetting() = side > 0 ? side : 1; }

// The bounds are taken from pixels_, as the parameter has been moved from by then; pixels_ must
// therefore stay declared before opaque_.
Texture::Texture(int width, int height, std::vector<std::uint8_t> premultipliedRgba)
    : width_(width), height_(height), pixels_(std::move(premultipliedRgba)),
      opaque_(opaqueBounds(width, height, pixels_)) {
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

namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> premultiplied;
    std::string error;
};

// An empty error means success. The stream is closed by hand on each early return until
// IMG_Load_RW takes it over.
Decoded decode(const std::string& path) {
    Decoded d;
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        d.error = "cannot load image \"" + path + "\": " + SDL_GetError();
        return d;
    }
    const ImageSize claimed = imageSizeOf(in);
    if (!claimed.error.empty()) {
        SDL_RWclose(in);
        d.error = "cannot load image \"" + path + "\": " + claimed.error;
        return d;
    }
    // Decoding a huge claim would take gigabytes before the renderer could refuse it anyway.
    const auto limit = static_cast<std::uint32_t>(Texture::maxSide());
    if (claimed.width == 0 || claimed.height == 0 || claimed.width > limit || claimed.height > limit) {
        SDL_RWclose(in);
        d.error = "cannot load image \"" + path + "\": its size " + std::to_string(claimed.width) + "x" +
                  std::to_string(claimed.height) + " is beyond the largest texture, " + std::to_string(limit) + "x" +
                  std::to_string(limit);
        return d;
    }
    // Multiplied in 64 bits, since two sides within the limit could still overflow 32: 65536 x
    // 65536 would wrap to 0.
    if (static_cast<std::int64_t>(claimed.width) * claimed.height > Texture::kMaxPixels) {
        SDL_RWclose(in);
        d.error = "cannot load image \"" + path + "\": its size " + std::to_string(claimed.width) + "x" +
                  std::to_string(claimed.height) + " holds more than " + std::to_string(Texture::kMaxPixels) +
                  " pixels";
        return d;
    }
    // Reading the header moved the stream, and the decoder has to start at the first byte.
    SDL_RWseek(in, 0, RW_SEEK_SET);
    // The 1 makes SDL_image close the stream, on failure too, so nothing below may close it again.
    SDL_Surface* loaded = IMG_Load_RW(in, 1);
    if (loaded == nullptr) {
        d.error = "cannot load image \"" + path + "\": " + IMG_GetError();
        return d;
    }
    // The decoder's own size is the one that counts, should it differ from the header's.
    if (loaded->w > Texture::maxSide() || loaded->h > Texture::maxSide() ||
        static_cast<std::int64_t>(loaded->w) * loaded->h > Texture::kMaxPixels) {
        SDL_FreeSurface(loaded);
        d.error = "cannot load image \"" + path + "\": its pixels are beyond the largest texture";
        return d;
    }
    // A PNG with alpha decodes to RGBA bytes already: converting it would only add a copy of a
    // whole page beside the two there are.
    SDL_Surface* rgba = loaded;
    // A colour key marks transparency outside the alpha bytes, so such a surface is converted even
    // when its format already fits.
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(loaded)) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        // Freed before the null check, so a failed conversion does not leak the decoded surface.
        SDL_FreeSurface(loaded);
        if (rgba == nullptr) {
            d.error = "cannot convert image \"" + path + "\": " + SDL_GetError();
            return d;
        }
    }
    d.width = rgba->w;
    d.height = rgba->h;
    d.premultiplied.resize(static_cast<std::size_t>(d.width) * d.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < d.height; ++y) {
        // Copied row by row because the pitch may be larger than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::size_t>(d.width) * 4,
                  d.premultiplied.begin() + static_cast<std::ptrdiff_t>(y) * d.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    premultiply(d.premultiplied);
    return d;
}

}  // namespace

Loaded<Texture> Texture::load(const std::string& path) {
    Decoded d = decode(path);
    if (!d.error.empty()) return {nullptr, d.error};
    auto texture = std::make_shared<Texture>(d.width, d.height, std::move(d.premultiplied));
    // Only a texture with a path can drop its pixels and decode them again; one made from raw
    // pixels keeps them.
    texture->path_ = path;
    return {std::move(texture), {}};
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (!dropped_) return pixels_;
    // Cleared before decoding, so a failed reload is logged once and later calls return the empty
    // buffer without trying again.
    dropped_ = false;
    Decoded d = decode(path_);
    // Size and opaque bounds were fixed at construction, so a file with other dimensions cannot
    // stand in for the old pixels.
    if (d.error.empty() && (d.width != width_ || d.height != height_))
        d.error = "\"" + path_ + "\" is no longer the image it was: " + std::to_string(d.width) + "x" +
                  std::to_string(d.height) + " instead of " + std::to_string(width_) + "x" + std::to_string(height_);
    if (!d.error.empty()) {
        platformLog(d.error + "; the texture draws nothing");
        return pixels_;
    }
    pixels_ = std::move(d.premultiplied);
    return pixels_;
}

std::vector<std::uint8_t>& Texture::mutablePixels() {
    // Dropped pixels must come back before the path is cleared, since the reload needs it.
    pixels();
    path_.clear();
    // The caller may write anywhere, so the tight bounds no longer hold and the whole texture
    // counts.
    opaque_ = {0, 0, width_, height_};
    return pixels_;
}

void Texture::dropPixels() const {
    if (path_.empty() || released_ || pixels_.empty()) return;
    pixels_.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
    dropped_ = true;
}

void Texture::release() {
    if (released_) return;
    released_ = true;
    // Otherwise pixels() would decode the file again for a released texture.
    dropped_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    if (gpu_.name != 0) retired().push_back({gpu_.name, gpu_.context});
    // Forgetting the name keeps the destructor from queueing it a second time.
    gpu_ = {};
    touch();
}

void Texture::setFilter(Filter f) {
    if (f == filter_) return;
    filter_ = f;
    touch();
}

// Leaves an empty list behind, so each queued name is handed out once.
std::vector<RetiredTexture> takeRetiredTextures() { return std::exchange(retired(), {}); }

}  // namespace engine

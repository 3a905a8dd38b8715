#pragma once

#include <cstdint>

namespace engine {

// Straight (not premultiplied) colour, each component 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

inline std::uint8_t toByte(float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

inline Color premultiplied(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Packs as bytes R, G, B, A in memory order (little-endian word).
inline std::uint32_t packColor(const Color& c) {
    return static_cast<std::uint32_t>(toByte(c.r)) | (static_cast<std::uint32_t>(toByte(c.g)) << 8) |
           (static_cast<std::uint32_t>(toByte(c.b)) << 16) | (static_cast<std::uint32_t>(toByte(c.a)) << 24);
}

// Of packed bytes, each 0 to 1.
inline Color unpackColor(std::uint32_t rgba) {
    return {static_cast<float>(rgba & 0xFFu) / 255.0f, static_cast<float>((rgba >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xFFu) / 255.0f, static_cast<float>(rgba >> 24) / 255.0f};
}

}  // namespace engine

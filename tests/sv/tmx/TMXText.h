/*
 * Builds tile map XML as plain strings, from the inside out. Gids become bytes through gidBytes,
 * may go through deflate, and turn into text in base64, while csvData gives an uncompressed data
 * element directly. A data element goes into layer, and layers and tilesets are joined by the test
 * and passed to map. Nothing is escaped or checked, so names, paths and nested markup must be
 * valid XML as passed.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Map files that the tests write themselves: gids packed as the format packs them, Base64,
// and zlib or gzip streams made with zlib.
namespace tmxtext {

// Four bytes a gid, low byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
inline std::vector<std::uint8_t> gidBytes(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t g : gids)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(g >> (8 * i)));
    return bytes;
}

inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 3 <= size because the sizes are unsigned: size - 3 would wrap round for
    // inputs shorter than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += digits[(v >> s) & 63];
    }
    // One byte left over fills two digits, the second with four zero bits at its end: a single
    // byte 1 gives "AQ==".
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// windowBits 15 writes a zlib stream, 31 a gzip stream.
inline std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& bytes, int windowBits) {
    // Zeroed so that zalloc, zfree and opaque are null, which makes zlib use its own allocator.
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2 because it depends on the wrapper and settings.
    // With room for the worst case, a single Z_FINISH call can write the whole stream.
    std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(bytes.size())) + 32);
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    ::deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline std::string map(int width, int height, const std::string& inside, int tile = 32) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\">\n" + inside + "</map>\n";
}

// extra lands inside the opening tag right after a quote, so it must bring its own leading space.
// data is a whole data element, such as the result of csvData.
inline std::string layer(const std::string& name, int width, int height, const std::string& data,
                         const std::string& extra = "") {
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"" + extra + ">\n  " + data + "\n </layer>\n";
}

inline std::string tileset(int firstgid, const std::string& name, const std::string& image, int imageWidth,
                           int imageHeight, int tile = 32, const std::string& inside = "") {
    return " <tileset firstgid=\"" + std::to_string(firstgid) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\">\n  <image source=\"" +
           image + "\" width=\"" + std::to_string(imageWidth) + "\" height=\"" + std::to_string(imageHeight) +
           "\"/>\n" + inside + " </tileset>\n";
}

// Commas stand between gids but not after the last, and a line ends after each full row: 1, 2, 3,
// 4 at width 2 gives "1,2,", then "3,4". A width of 0 or less keeps all gids on one line.
inline std::string csvData(const std::vector<std::uint32_t>& gids, int width) {
    std::string s = "<data encoding=\"csv\">\n";
    for (std::size_t i = 0; i < gids.size(); ++i) {
        s += std::to_string(gids[i]);
        if (i + 1 < gids.size()) s += ',';
        if (width > 0 && (i + 1) % static_cast<std::size_t>(width) == 0) s += '\n';
    }
    return s + "</data>";
}

}  // namespace tmxtext

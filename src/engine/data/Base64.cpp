/*
 * Decodes Base64 text: four characters make 24 bits and so three bytes, blanks are skipped, and
 * other foreign characters give no result. Padding may be left out, but if present it has to fill
 * the last group.
 */
#include "engine/data/Base64.h"

namespace engine {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    int pads = 0;
    for (char c : text) {
        if (isBlank(c)) continue;
        if (c == '=') {
            ++pads;
            continue;
        }
        const int v = sextet(c);
        // Once a pad has been seen, only blanks and more pads may follow.
        if (v < 0 || pads > 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            // Checked before the bytes are added, so the output never outgrows the cap.
            if (out.size() + 3 > maxBytes) return std::nullopt;
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three characters holds one or two bytes; one alone holds none.
    if (count == 1 || pads > 2 || (pads > 0 && count + pads != 4)) return std::nullopt;
    if (count >= 2) {
        const std::size_t extra = count == 2 ? 1 : 2;
        if (out.size() + extra > maxBytes) return std::nullopt;
        // Moves a short group to where a full one would sit. "TQ==" gives 19 * 64 + 16 = 1232,
        // shifted by 12 bits, and the top byte is 77, "M".
        bits <<= 6 * (4 - count);
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (count == 3) out.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return out;
}

}  // namespace engine

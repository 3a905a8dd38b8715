/*
 * Turns UTF-8 text into code points, with which preload asks the font for each glyph in turn and
 * so fills whatever cache its glyph method keeps.
 */
#include "engine/text/Font.h"

namespace engine {

void Font::preload(std::string_view utf8, int pixelSize) {
    for (char32_t c : decodeUtf8(utf8)) glyph(c, pixelSize);
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 14) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 30) {
                extra = 3;
                cp = c & 0x07;
            } else {
                extra = 99;
            }
        }
        // Bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9. The 99 marks a byte that can't start a
        // sequence.
        bool bad = extra == 99 || i + extra >= s.size();
        for (std::size_t k = 1; !bad && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            // Skipping a single byte lets decoding resume inside a broken sequence: E2 82 41 gives
            // two U+FFFD, then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace engine

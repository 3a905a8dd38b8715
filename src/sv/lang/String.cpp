/*
 * Converts and splits text without throwing on malformed input: a failed conversion gives none or
 * keeps the original text. Number reading is the shared base, used for single pieces, split lists,
 * key:value tables and colour digits, and splitting likewise feeds the list, table and
 * line-breaking functions. The byte shift stores its code in the first output byte, so decoding
 * needs nothing but the text.
 */
#include "sv/lang/String.h"

#include <charconv>
#include <cmath>

#include "sv/lang/ToText.h"

namespace sv::string {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<double> readHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    double value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit moves the earlier ones up one place: "1F" gives 1 * 16 + 15 = 31.
        // Accumulating in a double means long input loses precision instead of wrapping.
        value = value * 16 + d;
    }
    return value;
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // The sign is taken off first because from_chars rejects a leading "+" and the hex reader
    // knows no signs; "-0x10" thus reads as -16.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::optional<double> value;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = readHex(text.substr(2));
    } else {
        // from_chars would also take "inf" and "nan", which are not numbers here.
        if (!(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return std::nullopt;
        double parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be consumed, so "12px" is no number, and neither is a value out of a
        // double's range.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        value = parsed;
    }
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

Piece toNumber(std::string_view s) {
    if (const auto n = readNumber(s)) return *n;
    return std::string(s);
}

std::string fromNumberWithZeros(double n, std::size_t l) {
    std::string text = toText(n);
    if (text.size() < l) text.insert(0, l - text.size(), '0');
    return text;
}

std::optional<std::array<double, 3>> hexToRGB(std::string_view s) {
    // Seven characters are one lead character, skipped unchecked, and three pairs; later
    // characters are ignored. "#FF8000" gives 1, 128 / 255 and 0.
    if (s.size() < 7) return std::nullopt;
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        const std::string pair(s.substr(static_cast<std::size_t>(1 + 2 * i), 2));
        const auto n = readNumber("0x" + pair);
        if (!n) return std::nullopt;
        rgb[static_cast<std::size_t>(i)] = *n / 255;
    }
    return rgb;
}

std::vector<std::string> split(std::string_view s, std::string_view delim) {
    std::vector<std::string> pieces;
    // An empty delimiter would match at the same position forever, so the text is returned whole.
    if (delim.empty()) return {std::string(s)};
    std::size_t start = 0;
    for (std::size_t at = s.find(delim); at != std::string_view::npos; at = s.find(delim, start)) {
        pieces.emplace_back(s.substr(start, at - start));
        start = at + delim.size();
    }
    // The remainder is added even when empty: "a,," gives "a" and two empty pieces, and empty text
    // gives one empty piece.
    pieces.emplace_back(s.substr(start));
    return pieces;
}

std::vector<Piece> splitToNumbers(std::string_view s, std::string_view delim) {
    std::vector<Piece> pieces;
    for (const std::string& piece : split(s, delim)) pieces.push_back(toNumber(piece));
    return pieces;
}

std::map<std::string, Piece> toTable(std::string_view s, std::string_view delimiter) {
    std::map<std::string, Piece> table;
    for (const std::string& piece : split(s, delimiter)) {
        const auto parts = split(piece, ":");
        // A piece with no colon or more than one is skipped, and a repeated key keeps its last
        // value.
        if (parts.size() == 2) table[parts[0]] = toNumber(parts[1]);
    }
    return table;
}

std::string splitToLines(std::string_view s, int numLines, std::string_view delim) {
    const auto words = split(s, " ");
    const int count = static_cast<int>(words.size());
    if (count < numLines) numLines = count;
    // Rounds up so that the words fit in at most numLines lines: 5 words on 2 lines make 3 per
    // line, while 4 words on 3 lines make 2 per line and fill only two lines.
    const int perLine = numLines > 0 ? (count + numLines - 1) / numLines : count;
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += words[static_cast<std::size_t>(i)];
        // The last word gets a blank even if it fills its line, so "a b c" on two lines becomes "a
        // b#c ".
        const bool lineEnds = perLine > 0 && (i + 1) % perLine == 0 && i + 1 < count;
        out += lineEnds ? std::string(delim) : std::string(" ");
    }
    return out;
}

std::mt19937& shiftRandom() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

std::optional<std::string> encrypt(std::string_view str, std::optional<int> code) {
    // The argument of value_or is evaluated even when a code is given, so every call advances the
    // generator, which matters to seeded sequences.
    const int shift = code.value_or(std::uniform_int_distribution<int>(3, 8)(shiftRandom()));
    // The code must fit in the first byte, which limits it to 0 to 190.
    if (shift < 0 || 65 + shift > 255) return std::nullopt;
    std::string out(1, static_cast<char>(65 + shift));
    for (char c : str) {
        // Going through unsigned char makes bytes above 127 count as 128 to 255 instead of
        // negative. With code 3, "AB" becomes "DDE": the code letter, then the raised bytes.
        const int raised = static_cast<unsigned char>(c) + shift;
        if (raised > 255) return std::nullopt;
        out += static_cast<char>(raised);
    }
    return out;
}

std::string decrypt(std::string_view str) {
    if (str.empty()) return {};
    // Undoes the lead letter: "D" is 68, so the shift is 3 and "DDE" gives back "AB".
    const int shift = static_cast<unsigned char>(str[0]) - 65;
    std::string out;
    for (char c : str.substr(1)) out += static_cast<char>(static_cast<unsigned char>(c) - shift);
    return out;
}

}  // namespace sv::string

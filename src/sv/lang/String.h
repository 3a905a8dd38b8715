#pragma once

#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The string extension: conversions, splitting, line breaking and a reversible byte shift.
namespace sv::string {

// A piece of text that reads as a number becomes the number.
using Piece = std::variant<std::string, double>;

// Decimal with optional sign, fraction and exponent, or hexadecimal after "0x"; blanks around
// allowed. None for any other text (words such as "inf" included).
std::optional<double> readNumber(std::string_view text);
Piece toNumber(std::string_view s);
// n's text with "0" in front up to l characters.
std::string fromNumberWithZeros(double n, std::size_t l);
// The digit pairs at characters 2-3, 4-5 and 6-7, each over 255; none for digits that are not hex.
std::optional<std::array<double, 3>> hexToRGB(std::string_view s);
// Split at every plain occurrence of delim; empty pieces count and the last piece is kept.
std::vector<std::string> split(std::string_view s, std::string_view delim);
std::vector<Piece> splitToNumbers(std::string_view s, std::string_view delim);
// Pieces of key:value, split by the delimiter; the others are skipped.
std::map<std::string, Piece> toTable(std::string_view s, std::string_view delimiter = " ");
// Words joined with delim after each full line, a blank elsewhere and at the end.
std::string splitToLines(std::string_view s, int numLines = 2, std::string_view delim = "#");

// The shift code first, as the letter 65 + code, then every byte raised by code (3 to 8 drawn
// when none is given). None when a byte would pass 255.
std::optional<std::string> encrypt(std::string_view str, std::optional<int> code = std::nullopt);
std::string decrypt(std::string_view str);
// The draws of encrypt; tests seed it.
std::mt19937& shiftRandom();

}  // namespace sv::string

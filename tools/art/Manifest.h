#pragma once
// The atlas manifest: one frame a line, in the order of the atlas description.
//
//   "<frame name>"  <width>x<height>  <source>  [turned]  [at <x>,<y>]
//   "<frame name>"  same "<other frame name>"
//
// Sizes and positions are "@2x" pixels. A source is "paint:<painter>", a file "x.svg",
// one element of a file "x.svg#<id>", or a file "x.png", relative to the manifest's folder.
// "turned" stores the image a quarter turn clockwise; "at" fixes the top left corner of
// its region in the "@2x" sheet; "same" gives a second name to an earlier frame's region.
// Blank lines and lines starting with # are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Placement {
    int x = 0;
    int y = 0;
};

struct ManifestFrame {
    std::string name;
    int width = 0;
    int height = 0;
    std::string source;
    bool turned = false;
    std::optional<Placement> at;
    std::string sameAs;  // empty unless the frame shares another frame's region
    int line = 0;
};

struct Manifest {
    std::vector<ManifestFrame> frames;
};

// Splits a line into words; a word in double quotes may hold blanks. False on an unclosed quote.
bool splitWords(std::string_view line, std::vector<std::string>& words);

// Parses "<w>x<h>" with both positive.
bool parseSize(std::string_view text, int& width, int& height);

std::optional<Manifest> parseManifest(std::string_view text, std::string& error);
std::optional<Manifest> readManifest(const std::string& path, std::string& error);

// A path as a depfile writes it (blanks escaped).
std::string depfilePath(const std::string& path);

// The whole content of a file, or nothing.
std::optional<std::string> readFile(const std::string& path);

}  // namespace art

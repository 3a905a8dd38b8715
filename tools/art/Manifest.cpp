/*
 * Turns manifest text into a list of frames in line order. readManifest loads the file and passes
 * it to parseManifest, which splits each line with splitWords and checks the words. The first bad
 * line ends the parse with nullopt and a message that starts with its line number, and
 * readManifest puts the path in front. depfilePath stands apart and only escapes paths.
 */
#include "art/Manifest.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace art {
namespace {

// The whole text must be a number: "12px" stops early and fails, as do an empty text, a leading
// '+' and a value too large for int. value may have changed even when this returns false.
bool parseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Cuts at the first separator only, so "64x32x8" fails on "32x8".
bool parsePair(std::string_view text, char separator, int& a, int& b) {
    auto cut = text.find(separator);
    if (cut == std::string_view::npos) return false;
    return parseInt(text.substr(0, cut), a) && parseInt(text.substr(cut + 1), b);
}

}  // namespace

bool splitWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as blank, so files with Windows line ends parse the same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            // There is no escape for a quote inside quotes. An empty pair gives an empty word,
            // which parseManifest refuses as a frame name.
            auto close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            auto end = line.find_first_of(" \t\r", i);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool parseSize(std::string_view text, int& width, int& height) {
    return parsePair(text, 'x', width, height) && width > 0 && height > 0;
}

std::optional<Manifest> parseManifest(std::string_view text, std::string& error) {
    Manifest manifest;
    // names catches duplicates among all frames. drawn leaves out the "same" frames, so an alias
    // can name neither another alias nor a frame further down.
    std::set<std::string> names, drawn;  // drawn: the frames with a source of their own
    std::istringstream in{std::string(text)};
    std::string line;
    std::vector<std::string> words;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (!splitWords(line, words)) return fail("unclosed quote");
        if (words.empty() || words[0].starts_with('#')) continue;
        ManifestFrame frame;
        frame.name = words[0];
        frame.line = number;
        if (frame.name.empty()) return fail("empty frame name");
        if (!names.insert(frame.name).second) return fail("frame \"" + frame.name + "\" listed twice");
        if (words.size() == 3 && words[1] == "same") {
            if (!drawn.contains(words[2]))
                return fail("\"same\" names no earlier frame with a source: \"" + words[2] + "\"");
            // An alias keeps size 0 and an empty source, so users of the frame have to follow
            // sameAs for both.
            frame.sameAs = words[2];
            manifest.frames.push_back(frame);
            continue;
        }
        if (words.size() < 3) return fail("expected: \"name\" <w>x<h> <source> [turned] [at <x>,<y>]");
        if (!parseSize(words[1], frame.width, frame.height)) return fail("bad size \"" + words[1] + "\"");
        frame.source = words[2];
        // The options may come in either order, and a second "at" replaces the first. An "at" with
        // nothing after it falls through to the unknown word error.
        for (size_t i = 3; i < words.size(); ++i) {
            if (words[i] == "turned") {
                frame.turned = true;
            } else if (words[i] == "at" && i + 1 < words.size()) {
                Placement at;
                if (!parsePair(words[++i], ',', at.x, at.y) || at.x < 0 || at.y < 0)
                    return fail("bad position \"" + words[i] + "\"");
                frame.at = at;
            } else {
                return fail("unknown word \"" + words[i] + "\"");
            }
        }
        manifest.frames.push_back(frame);
        drawn.insert(frame.name);
    }
    if (manifest.frames.empty()) {
        error = "no frames";
        return std::nullopt;
    }
    return manifest;
}

std::string depfilePath(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') escaped += '\\';
        if (c == '$') escaped += '$';
        escaped += c;
    }
    return escaped;
}

// Binary mode keeps the bytes as they are. An empty file gives an empty string, not nullopt, and
// parseManifest then reports "no frames".
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::optional<Manifest> readManifest(const std::string& path, std::string& error) {
    auto text = readFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto manifest = parseManifest(*text, error);
    if (!manifest) error = path + ": " + error;
    return manifest;
}

}  // namespace art

#include "app/harness/HarnessScript.h"

#include <SDL.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <system_error>

namespace app {
namespace {

using Kind = HarnessCommand::Kind;

// The shape of what follows a command's name; the switch in readHarnessScript checks the count and
// range for each shape.
enum class Arguments { None, Seconds, Count, Point, Word };

struct Grammar {
    Kind kind;
    Arguments arguments;
};

const std::map<std::string, Grammar, std::less<>>& grammar() {
    static const std::map<std::string, Grammar, std::less<>> table = {
        {"wait", {Kind::Wait, Arguments::Seconds}},     {"frames", {Kind::Frames, Arguments::Count}},
        {"tap", {Kind::Tap, Arguments::Point}},         {"down", {Kind::Down, Arguments::Point}},
        {"move", {Kind::Move, Arguments::Point}},       {"up", {Kind::Up, Arguments::Point}},
        {"doubletap", {Kind::DoubleTap, Arguments::Point}}, {"key", {Kind::Key, Arguments::Word}},
        {"wheeldown", {Kind::WheelDown, Arguments::Point}}, {"wheelup", {Kind::WheelUp, Arguments::Point}},
        {"back", {Kind::Back, Arguments::None}},        {"background", {Kind::Background, Arguments::None}},
        {"foreground", {Kind::Foreground, Arguments::None}},
        {"services", {Kind::Services, Arguments::None}}, {"scenes", {Kind::Scenes, Arguments::None}}, {"quit", {Kind::Quit, Arguments::None}},
        {"dump", {Kind::Dump, Arguments::None}},        {"board", {Kind::Board, Arguments::None}},
        {"log", {Kind::Log, Arguments::None}},          {"shot", {Kind::Shot, Arguments::Word}},
        {"docs", {Kind::Docs, Arguments::Word}},        {"idle", {Kind::Idle, Arguments::Seconds}},
    };
    return table;
}

// The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan", which
// isfinite turns away.
bool number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

constexpr std::size_t kMaxLineBytes = 4096;

// Whole frames at 1/60 s; a time between frames counts as the next whole frame.
int framesOf(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)); }

// A word of a faulty line as the error shows it: at most its first 80 bytes, each byte that
// would not print as itself shown as '?', so a binary file given as a script stays readable.
std::string shown(const std::string& word) {
    constexpr std::size_t kShown = 80;
    std::string out = word.substr(0, kShown);
    // The cast is needed because isprint is undefined for a negative char, which bytes above 127
    // can be.
    for (char& c : out)
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    // Measured on the full word, since `out` is already cut: 80 bytes are shown whole, 81 get the
    // dots.
    if (word.size() > kShown) out += "...";
    return out;
}

enum class LineRead { Line, End, TooLong };

// The next line without its LF, read no further than kMaxLineBytes, so an endless stream (a
// device, a file without line ends) is refused rather than read into memory.
LineRead nextLine(std::istream& in, std::string& line) {
    line.clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return LineRead::Line;
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

HarnessScript readHarnessScript(std::istream& in) {
    HarnessScript script;
    std::string raw;
    int lineNumber = 0;
    for (LineRead read; (read = nextLine(in, raw)) != LineRead::End;) {
        ++lineNumber;
        if (read == LineRead::TooLong) {
            script.error = "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kMaxLineBytes) +
                           " bytes";
            return script;
        }
        // A CR before the LF is a line end of its own kind; one anywhere else ends no line here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.find('\r') != std::string::npos) {
            script.error = "line " + std::to_string(lineNumber) +
                           ": the line ends with a carriage return alone; lines end with LF or CR LF";
            return script;
        }
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        const auto fail = [&](const std::string& why) {
            script.error = "line " + std::to_string(lineNumber) + ": " + why;
            return script;
        };
        const auto found = grammar().find(parts[0]);
        if (found == grammar().end()) {
            return fail("unknown command \"" + shown(parts[0]) + "\"");
        }
        HarnessCommand command;
        command.kind = found->second.kind;
        command.line = lineNumber;
        const std::size_t given = parts.size() - 1;
        double a = 0, b = 0;
        switch (found->second.arguments) {
            case Arguments::None:
                if (given != 0) return fail(parts[0] + " takes no argument");
                break;
            case Arguments::Seconds:
                if (given != 1 || !number(parts[1], a) || a < 0 || a > 3600)
                    return fail(parts[0] + " wants seconds from 0 to 3600");
                command.frames = framesOf(a);
                break;
            case Arguments::Count:
                if (given != 1 || !number(parts[1], a) || a < 0 || a > 216000 || a != std::floor(a))
                    return fail(parts[0] + " wants a whole number of frames from 0 to 216000");
                command.frames = static_cast<int>(a);
                break;
            case Arguments::Point:
                if (given != 2 || !number(parts[1], a) || !number(parts[2], b) || a < 0 || b < 0 || a > 100000 ||
                    b > 100000)
                    return fail(parts[0] + " wants window pixels X Y");
                command.x = a;
                command.y = b;
                break;
            case Arguments::Word:
                if (given != 1) return fail(parts[0] + " wants one word");
                command.text = parts[1];
                break;
        }
        if (command.kind == Kind::Key) {
            command.key = SDL_GetKeyFromName(command.text.c_str());
            if (command.key == SDLK_UNKNOWN) return fail("unknown key \"" + shown(command.text) + "\"");
        }
        // Only a file of the documents folder itself, so a script cannot print any file at all.
        if (command.kind == Kind::Docs &&
            (command.text == "." || command.text == ".." || command.text.find('/') != std::string::npos))
            return fail("docs wants the name of a file in the documents folder");
        script.commands.push_back(std::move(command));
    }
    if (in.bad()) script.error = "cannot read past line " + std::to_string(lineNumber);
    return script;
}

// A path of "-" reads the standard input.
HarnessScript readHarnessScriptFile(const std::string& path) {
    if (path == "-") return readHarnessScript(std::cin);
    HarnessScript script;
    // With an error code the folder test does not throw; a path that does not exist counts as no
    // folder and is reported when the stream fails to open.
    std::error_code ec;
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        script.error = "a folder, not a script";
        return script;
    }
    std::ifstream in(path);
    if (!in) {
        script.error = "cannot read it";
        return script;
    }
    return readHarnessScript(in);
}

}  // namespace app

#pragma once

#include <istream>
#include <string>
#include <vector>

// The harness's script: one command a line, `#` to the end of a line is a comment.
namespace app {

struct HarnessCommand {
    enum class Kind { Wait, Frames, Tap, Down, Move, Up, DoubleTap, WheelDown, WheelUp, Key, Back, Background, Foreground, Services, Quit, Dump, Scenes, Board, Log, Shot, Docs, Idle };
    Kind kind = Kind::Frames;
    int line = 0;
    int frames = 0;
    double x = 0, y = 0;
    // The key's name, the screenshot's file or the documents folder's file.
    std::string text;
    // The key's SDL keycode, found when the script is read.
    int key = 0;
};

struct HarnessScript {
    std::vector<HarnessCommand> commands;
    // The first fault, naming its line; empty when the whole script reads.
    std::string error;
};

// Every line is checked, key names included, before anything runs. A line longer than 4096
// bytes stops the reading there; lines end with LF or CR LF.
HarnessScript readHarnessScript(std::istream& in);
// The script at `path`, or standard input for "-"; a folder or a file that cannot be read is an
// error naming it.
HarnessScript readHarnessScriptFile(const std::string& path);

}  // namespace app

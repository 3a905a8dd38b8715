#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The platform log: one line per call. Everything the program prints goes through
// here, so a host (the game, the harness, a test) can capture it.
using LogSink = std::function<void(std::string_view line)>;

void platformLog(std::string_view line);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

// Outside text as a log line may show it: control characters and the backslash as C escapes
// ("\n", "\t", "\x01", "\\"), so that it cannot end the line or pass for another.
std::string escapedForLog(std::string_view text);

}  // namespace engine

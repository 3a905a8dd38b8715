/*
 * Swaps the engine's log sink for one that appends each line to a vector, and puts the earlier
 * sink back on destruction, so nested captures have to end in the reverse order of their start.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// Every log line written while it lives, in order.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this object's address, which is why copying is ruled out.
        previous_ = engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(const std::string& part) const { return count(part) > 0; }
    std::size_t count(const std::string& part) const {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

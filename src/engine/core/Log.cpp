/*
 * Passes each log line to one replaceable process-wide sink, at first standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

void writeToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink& currentSink() {
    static LogSink sink = writeToStderr;
    return sink;
}

}  // namespace

void platformLog(std::string_view line) { currentSink()(line); }

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    // Calling an empty std::function throws, so the stderr writer takes its place.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

}  // namespace engine

/*
 * Sends each log line through one process-wide replaceable sink, standard error until another is
 * set, and separately turns outside text into a form that fits on one line; platformLog does not
 * escape by itself, so callers holding such text must.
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

std::string escapedForLog(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because plain char may be signed: a UTF-8 byte such as 0xc3 would then be
        // negative, count as below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    // Byte 0x1b takes digits[1] and digits[11], giving \x1b.
                    out += "\\x";
                    out += digits[byte >> 4];
                    out += digits[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return previous;
}

}  // namespace engine

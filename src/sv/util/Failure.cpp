/*
 * Reports an error and then throws it; both entry points share one logging helper and differ in
 * whether the exception carries a subject.
 */
#include "sv/util/Failure.h"

#include "engine/core/Log.h"

namespace sv {

namespace {

void logRaised(std::string_view message, const char* file, int line, const char* function) {
    engine::platformLog(std::string("error: ").append(message));
    engine::platformLog("stack traceback:");
    engine::platformLog(std::string("\t") + file + ":" + std::to_string(line) +
                        ": in function '" + function + "'");
}

}  // namespace

void raiseError(std::string_view message, const char* file, int line, const char* function) {
    // Logging has to come first, as the throw leaves the function.
    logRaised(message, file, line, function);
    // The views are copied into strings because the exception outlives the caller's text.
    throw RaisedError(std::string(message));
}

void raiseErrorAbout(std::string_view message, std::string_view subject, const char* file, int line,
                     const char* function) {
    logRaised(message, file, line, function);
    throw RaisedError(std::string(message), std::string(subject));
}

}  // namespace sv

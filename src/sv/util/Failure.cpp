#include "sv/util/Failure.h"

#include "engine/core/Log.h"

namespace sv {

void raiseError(std::string_view message, const char* file, int line, const char* function) {
    engine::platformLog(std::string("error: ").append(message));
    engine::platformLog("stack traceback:");
    engine::platformLog(std::string("\t") + file + ":" + std::to_string(line) +
                        ": in function '" + function + "'");
    throw RaisedError(std::string(message));
}

}  // namespace sv

#include "sv/util/Failure.h"

#include "engine/core/Log.h"

namespace sv {

void raiseError(std::string_view message, std::source_location where) {
    engine::platformLog(std::string("error: ").append(message));
    engine::platformLog("stack traceback:");
    engine::platformLog(std::string("\t") + where.file_name() + ":" + std::to_string(where.line()) +
                        ": in function '" + where.function_name() + "'");
    throw RaisedError(std::string(message));
}

}  // namespace sv

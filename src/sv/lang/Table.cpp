/*
 * Logs a refused map extension outside the template, sparing the header the logging include.
 */
#include "sv/lang/Table.h"

#include "engine/core/Log.h"

namespace sv::table::detail {

void printDecorateFailure(const std::string& key) {
    engine::platformLog("ERROR (table.decorate): Extension failed because key " + key + " exists.");
}

}  // namespace sv::table::detail

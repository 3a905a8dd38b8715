/*
 * Holds the logger's shared state, the level switches and the output target, and the default
 * target that writes to the platform log.
 */
#include "sv/util/Logger.h"

#include "engine/core/Log.h"

namespace sv {

std::map<int, bool>& Logger::selector() {
    // Built on first use, so logging also works from another file's static initialisers.
    static std::map<int, bool> switches{
        {LEVEL_INFO, true}, {LEVEL_WARN, true}, {LEVEL_ERROR, true}, {LEVEL_DEBUG, true}};
    return switches;
}

Logger::Target& Logger::logTarget() {
    static Target target = &Logger::CONSOLE_TARGET;
    return target;
}

void Logger::CONSOLE_TARGET(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        // Compares addresses, not text, so a repeated argument still gets its tab.
        if (&argument != &arguments.front()) line += '\t';
        line += argument;
    }
    engine::platformLog(line);
}

bool Logger::isOn(int level) {
    // find() rather than [], which would insert the missing level; an absent level counts as off.
    const auto& switches = selector();
    const auto it = switches.find(level);
    return it != switches.end() && it->second;
}

}  // namespace sv

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sv/lang/ToText.h"

namespace sv {

// Levelled console logging. Callers pass a tag, the operation and the message as separate
// arguments: Logger::warn("SceneManager", "openScene()", "Scene transitioning!").
class Logger {
public:
    static constexpr int LEVEL_NONE = 0;
    static constexpr int LEVEL_INFO = 1;
    static constexpr int LEVEL_WARN = 2;
    static constexpr int LEVEL_ERROR = 3;
    static constexpr int LEVEL_DEBUG = 4;

    using Target = std::function<void(const std::vector<std::string>& arguments)>;

    // Level to on/off; every level is on to begin with.
    static std::map<int, bool>& selector();
    // The output; CONSOLE_TARGET unless replaced.
    static Target& logTarget();
    // One line on the platform log: the arguments joined by tabs.
    static void CONSOLE_TARGET(const std::vector<std::string>& arguments);

    template <class... A>
    static void info(const A&... arguments) {
        log(LEVEL_INFO, "[info]", arguments...);
    }
    template <class... A>
    static void warn(const A&... arguments) {
        log(LEVEL_WARN, "[warn]", arguments...);
    }
    template <class... A>
    static void error(const A&... arguments) {
        log(LEVEL_ERROR, "[error]", arguments...);
    }
    template <class... A>
    static void debug(const A&... arguments) {
        log(LEVEL_DEBUG, "[debug]", arguments...);
    }

private:
    template <class... A>
    static void log(int level, const char* prefix, const A&... arguments) {
        if (!isOn(level)) return;
        logTarget()(std::vector<std::string>{prefix, toText(arguments)...});
    }
    static bool isOn(int level);
};

}  // namespace sv

#pragma once

#include <map>
#include <string>

#include "game/rules/LinesEnginePorts.h"

namespace services {

// The analytics adapter (`analytics`): the game's hook for usage events. It records nothing
// and returns at once.
class Analytics final : public game::AnalyticsPort {
  public:
    void init() override {}
    void logEvent(const std::string& /*name*/, int /*count*/, const std::map<std::string, std::string>& /*attributes*/) override {}
};

}  // namespace services

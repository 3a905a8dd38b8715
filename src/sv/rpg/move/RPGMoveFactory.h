#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sv/rpg/move/RPGMove.h"

namespace sv {

// Makes a movement logic by name.
class RPGMoveFactory : public Object {
  public:
    using Maker = std::function<std::shared_ptr<RPGMove>(const RPGMove::Params&)>;
    // "randomMove" to RPGRandomMove.
    static const std::map<std::string, Maker, std::less<>>& MOVE_CLASSES();

    // Nothing for a missing name or one the table does not hold.
    static std::shared_ptr<RPGMove> createMove(const std::optional<std::string>& name,
                                               const RPGMove::Params& params);
};

}  // namespace sv

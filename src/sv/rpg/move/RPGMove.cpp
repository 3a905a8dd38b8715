/*
 * Supplies the automatic movement of characters: a factory turns a move type's name into a logic
 * object, and the character calls that object on each step. The logic holds its character weakly
 * and does nothing once it is gone.
 */
#include "sv/rpg/move/RPGMove.h"

#include <chrono>

#include "sv/rpg/RPGSprite.h"
#include "sv/rpg/move/RPGMoveFactory.h"
#include "sv/util/Failure.h"

namespace sv {

// The target must be alive at this point; later it may go.
RPGMove::RPGMove(const Params& params) : target_(params.target) { assertThat(!params.target.expired()); }

// One generator serves all random movers, and the reference lets a caller seed it for a repeatable
// run.
std::mt19937& RPGRandomMove::random() {
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void RPGRandomMove::onStep() {
    const auto target = getTarget();
    if (!target) return;
    const int draw = std::uniform_int_distribution<int>(1, 200)(random());
    static constexpr std::string_view kDirections[] = {RPGSprite::DIR_LEFT, RPGSprite::DIR_UP,
                                                       RPGSprite::DIR_RIGHT, RPGSprite::DIR_DOWN};
    // A draw of 3 takes index 2, right; 5 and above do nothing. While a walk is under way, moveMap
    // refuses the draw.
    if (draw <= 4) target->moveMap(std::string(kDirections[draw - 1]));
}

const std::map<std::string, RPGMoveFactory::Maker, std::less<>>& RPGMoveFactory::MOVE_CLASSES() {
    static const std::map<std::string, Maker, std::less<>> classes = {
        {std::string(RPGSprite::MOVE_RANDOM),
         [](const RPGMove::Params& p) -> std::shared_ptr<RPGMove> {
             return std::make_shared<RPGRandomMove>(p);
         }},
    };
    return classes;
}

std::shared_ptr<RPGMove> RPGMoveFactory::createMove(const std::optional<std::string>& name,
                                                    const RPGMove::Params& params) {
    if (!name) return nullptr;
    const auto it = MOVE_CLASSES().find(*name);
    if (it == MOVE_CLASSES().end()) return nullptr;
    return it->second(params);
}

}  // namespace sv

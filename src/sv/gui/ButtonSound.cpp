/*
 * Keeps one shared catalogue in a function-local static, which stays empty until setGameAudio
 * stores one.
 */
#include "sv/gui/ButtonSound.h"

namespace sv {
namespace {

std::shared_ptr<ButtonSound>& catalogue() {
    static std::shared_ptr<ButtonSound> c;
    return c;
}

}  // namespace

void setGameAudio(std::shared_ptr<ButtonSound> c) { catalogue() = std::move(c); }
const std::shared_ptr<ButtonSound>& gameAudio() { return catalogue(); }

}  // namespace sv

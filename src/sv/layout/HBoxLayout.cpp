/*
 * Sets the horizontal direction after the base reads the box size and before make copies the
 * parameters.
 */
#include "sv/layout/HBoxLayout.h"

namespace sv {

std::shared_ptr<HBoxLayout> HBoxLayout::create(const Params& params) { return make<HBoxLayout>(params); }

void HBoxLayout::initInternal(const Params& params) {
    BoxLayout::initInternal(params);
    setDirection(std::string(DIRECTION_HORIZOTAL));
}

}  // namespace sv

/*
 * Runs the base initialisation, then sets the vertical direction; parameters copied afterwards can
 * still change it.
 */
#include "sv/layout/VBoxLayout.h"

namespace sv {

std::shared_ptr<VBoxLayout> VBoxLayout::create(const Params& params) { return make<VBoxLayout>(params); }

void VBoxLayout::initInternal(const Params& params) {
    BoxLayout::initInternal(params);
    setDirection(std::string(DIRECTION_VERTICAL));
}

}  // namespace sv

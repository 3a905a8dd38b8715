/*
 * Supplies layout defaults that place nothing, report no size and expose an empty property table,
 * which BoxLayout copies and extends.
 */
#include "sv/layout/BaseLayout.h"

namespace sv {

void BaseLayout::update(Component&) {}

std::optional<std::pair<double, double>> BaseLayout::getLayoutSize(const Children&) const { return std::nullopt; }

void BaseLayout::copyParams(const Params& params) { PropertyUtil::setProperties(*this, params, true); }

const PropertyTable& BaseLayout::classProperties() {
    static const PropertyTable table;
    return table;
}

}  // namespace sv

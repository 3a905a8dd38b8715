#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "sv/lang/Class.h"

namespace sv {

// A framework class that start-up binds to a global of its name, with a constructor that
// makes an instance with default arguments.
struct FrameworkClass {
    std::string_view name;
    std::function<std::shared_ptr<Object>()> construct;
};

// The tile-map, sprite-sheet, utility, skinned-widget, layout, physics, mesh, particle and sound classes, in the order start-up binds them. The
// role-playing classes are not among them: an application that wants them includes them.
const std::vector<FrameworkClass>& frameworkExtraClasses();

}  // namespace sv

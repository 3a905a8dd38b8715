#pragma once

#include <string_view>

// A scrolling list of the game's monsters as buttons with their names: the widgets at work
// until the real screens exist.
namespace app {

inline constexpr std::string_view DEMO_LIST_SCENE = "demo/list";

void registerDemoListScene();

}  // namespace app

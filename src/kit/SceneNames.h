#pragma once

#include <string_view>

// The scene names: each is the module path of its screen's handler, under which the handler is
// registered with the scene factory.
namespace kit {

inline constexpr std::string_view SPLASH_SCENE = "scripts/splash-scene";
inline constexpr std::string_view MENU_SCENE = "scripts/menu-scene";
inline constexpr std::string_view GAME_SCENE = "scripts/game-scene";
inline constexpr std::string_view DIALOG_SCENE = "scripts/dialog";
inline constexpr std::string_view HELP_SCENE = "scripts/help-dialog";
inline constexpr std::string_view REWARD_SCENE = "scripts/reward-scene";

}  // namespace kit

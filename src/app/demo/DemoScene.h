#pragma once

#include <string_view>

// Two small scenes of the game atlas's pieces and bombs, fading into the next one when clicked
// (the bombs into the list of DemoListScene, whose button leads back to the pieces): what the
// program shows until the real screens exist.
namespace app {

inline constexpr std::string_view DEMO_SCENE = "demo/monsters";
inline constexpr std::string_view DEMO_BOMBS_SCENE = "demo/bombs";

// Registers both handlers with the scene factory.
void registerDemoScenes();

}  // namespace app

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Device.h"

// The program's start-up as far as it goes today: the screen profile, the sprite scale and the
// layers' world, the application's window and input, the scene manager, then the first scene.
namespace app {

struct StartupOptions {
    // Injected device facts (tests and the harness); the desktop's own otherwise.
    std::optional<engine::DeviceFacts> device;
    // Where the saved files go; the platform's documents folder when empty. Kept for the saved
    // data, which no screen reads yet.
    std::string documentsFolder;
    // The seed of the rules' generator for the game screen, once there is one.
    std::optional<std::uint32_t> rulesSeed;
};

// An error text (the window could not open), empty on success.
std::string startProgram(const StartupOptions& options);

}  // namespace app

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Device.h"

namespace engine {
class Audio;
}
namespace game {
struct GameConfig;
}
namespace sv {
class SceneManager;
}

// The program's start-up: from launch to the splash screen and, 3 s later, the main menu.
namespace app {

struct StartupOptions {
    // Injected device facts (tests and the harness); the desktop's own otherwise.
    std::optional<engine::DeviceFacts> device;
    // Where the saved files go (claimed by the caller); the platform's documents folder when empty.
    std::string documentsFolder;
    // The seed of the rules' generator of every game screen; the program's own when absent.
    std::optional<std::uint32_t> rulesSeed;
};

// Profile, window, singletons, splash, the two start-up timers, mixer, settings and state. An
// error text (the window could not open), empty on success.
std::string startProgram(const StartupOptions& options);

// Wires the program's singletons into game::globals(): the saved data over `documentsFolder`,
// the rules engine, the game control, the HUD, the sound catalogue, the
// playlist and the services. Needs the profile (KVN::init).
void wireGlobals(const std::string& documentsFolder, std::optional<std::uint32_t> rulesSeed);

// What follows the opening of the window, on `scenes`, with the singletons of game::globals():
// the splash without a transition, a timer of 0.2 s for the services and one of 3 s for the
// menu, the mixer on `audio`, then the settings and the player state read and applied.
void runStart(sv::SceneManager& scenes, engine::Audio* audio);

// The services, in their order; once, 0.2 s after the splash opened.
void initLibs();

// The mixer's switches and master volumes from the settings.
void applyGameConfig(const game::GameConfig& config);

// Before the program goes (the window closed): a game on the game screen is saved, as going
// to the background saves it; then every scene of `scenes` is destroyed, the mixer's sounds
// stopped and the running actions dropped, before the process ends its singletons.
void shutDownProgram(sv::SceneManager& scenes);

}  // namespace app

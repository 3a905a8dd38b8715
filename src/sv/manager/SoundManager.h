#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "sv/lang/Class.h"

namespace engine {
class Audio;
class Sound;
}  // namespace engine

namespace sv {

// Loads sounds and caches them by resolved path for the rest of the run: every request for a
// file answers the same sound, with the settings it has kept. One cache serves the program: the
// operations are the class's, and an instance (what start-up binds) adds nothing.
class SoundManager : public Object {
  public:
    // Starts the platform's sound system once; later calls do nothing. Without a sound device
    // it logs the reason once and stays uninitialized.
    static void initialize();
    static bool initialized();
    // The path is resolved by the resource manager ("File not found error!" when missing). A new
    // sound plays at volume 1, not looping; a volume given is set, and looping given as true
    // switches looping on (false or nothing leaves it). Null, with an error naming the file, when
    // the file does not decode or there is no sound device.
    static std::shared_ptr<engine::Sound> getSound(std::string_view path, std::optional<double> volume = std::nullopt,
                                                   std::optional<bool> looping = std::nullopt);
    // Forgets every cached sound and closes the sound system.
    static void reset();
};

}  // namespace sv

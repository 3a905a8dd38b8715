#pragma once

#include <optional>
#include <string>

namespace kit {

inline constexpr int CHANNEL_SFX = 1;
inline constexpr int CHANNEL_MUSIC = 2;

// The one parameter record of the mixer and of the game's sound catalogue.
struct SoundRequest {
    std::string soundFile;
    std::string soundExt;
    std::string soundId;
    int channelType = CHANNEL_SFX;
    std::optional<double> volume;
    bool loop = false;
    bool fadeOut = false;
    std::optional<double> time;
};

}  // namespace kit

#pragma once
// Writes 16-bit PCM stereo WAV files at the synthesiser's rate.

#include <string>

#include "Synth.h"

namespace audio {

// Samples beyond full scale are clipped; returns false when the file cannot be written.
bool writeWav(const std::string& path, const StereoBuffer& buffer);

// Prints one line with the sound's name, duration and peak level.
void printLevels(const std::string& name, const StereoBuffer& buffer, const char* note = "");

}  // namespace audio

#pragma once
// The instruments that the music and the jingle-like effects play: tuned voices built from
// the synthesiser's tones, a plucked string, and a light drum kit.

#include <optional>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace audio {

enum class Instrument { Marimba, Bell, Pluck, Pad, Bass, Flute, Drums };

std::optional<Instrument> instrumentNamed(std::string_view name);

enum class Drum { Kick, Snare, Hat, OpenHat, Rim, Shaker, Clap, WoodBlock };

// Drum of a pattern letter ('k', 's', 'h', 'o', 'r', 'x', 'c', 'w'; either case).
std::optional<Drum> drumOfLetter(char letter);

// Frequency of a note name such as "C4", "F#5" or "Bb2" (A4 = 440 Hz), or nothing.
std::optional<double> frequencyOfNote(std::string_view name);

// One note, mono, from its onset until it has died away. `duration` is the held length in
// seconds; `velocity` 0..1.
std::vector<float> renderNote(Instrument instrument, double frequency, double duration,
                              double velocity, Random& random);

std::vector<float> renderDrum(Drum drum, double velocity, Random& random);

}  // namespace audio

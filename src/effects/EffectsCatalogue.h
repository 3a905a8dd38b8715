#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "effects/ParticleHelper.h"
#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"

// The board's eleven particle effects: texture, capacities, lifetime, emission and the init and
// render programs of their particles. Lengths go through kit::iPhoneAdjust when a program is
// built, so programs are built for the profile of that moment.

namespace effects {

enum class Effect {
    LiquidLine,
    LiquidSpark,
    BombMagicExplosion,
    BombMagicWave,
    AtomicBombExplosion,
    AtomicBombWave,
    Sparking,
    FireHalo,
    SparkHalo,
    FlareColor,
    LightColor,
};
inline constexpr int kEffectCount = 11;

struct EffectEntry {
    std::string_view texture;  // below "images/effects/particles/piece-effects/"
    float halfSize = 32;       // of the deck, before iPhoneAdjust
    engine::BlendMode blend = engine::BlendMode::Normal;
    int capacity = 10;         // particles and sprites
    int registers = 1;         // user registers per particle
    int states = 1;            // reserved; only the first is installed
    float minLife = 1, maxLife = 1;
    int burst = 0;             // particles at once; 0 for a timed emitter
    double removeAfter = 0;    // seconds after the burst
    double period = 0;         // of the timed emitter
    std::optional<int> priority;
};

const EffectEntry& entry(Effect effect);

// The colour name that writes random colours into the destroy effects' render programs.
inline constexpr std::string_view kRandomColourName = "pieces-color";

struct EffectPrograms {
    std::shared_ptr<ScriptProgram> init, render;
};

// The programs of one effect, built with one new register table. `colour` is what the render
// program writes for the destroy effects (unless `randomColour`), the sparking effect and the
// colour light; the others ignore it.
EffectPrograms buildPrograms(Effect effect, const engine::Color& colour = {}, bool randomColour = false);

}  // namespace effects

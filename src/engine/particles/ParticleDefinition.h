#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Loaded.h"
#include "engine/graphics/DrawList.h"
#include "engine/math/Geometry.h"
#include "engine/particles/Particles.h"

namespace engine {

// A particle definition in the XML format (".pex") that particle design tools write: the
// emitter's rectangle, rate and duration, and the particles' life, size, colour and turn from
// birth to death, and their motion, made into the programs of one particle state. A gravity
// emitter (emitterType 0) launches them at a speed and angle, then gravity and the radial and
// tangential accelerations act on them; a radial emitter (1) circles them around its centre
// from maxRadius to minRadius at rotatePerSecond.
//
// Outside input: the text is parsed by the strict XML reader, every number is checked, and
// counts are capped before anything is reserved. A fault gives an error that names the file.
struct ParticleDefinition {
    static constexpr int kMaxParticles = 10000;
    static constexpr double kMaxSeconds = 3600;

    // The texture's path, resolved against the file's folder.
    std::string texture;
    int maxParticles = 0;
    // Registers each particle's state needs.
    int stateSize = 0;
    BlendMode blend = BlendMode::Normal;
    float lifespan = 0, lifespanVariance = 0;
    // Particles per emission and seconds between emissions.
    int emission = 1;
    float frequency = 1;
    // Around the emitter's location. Empty where the programs spread the births themselves
    // because they move relative to the emitter's centre (radial emitters, accelerations).
    Rect emitterRect;
    // Seconds of emitting; -1 for no end.
    float duration = -1;
    std::shared_ptr<const ParticleProgram> init, render;

    // A state running the definition, its lifetime the lifespan with its variance.
    ParticleState state() const;

    // `name` names the file in errors; `folder` is where its texture path starts.
    static Loaded<ParticleDefinition> parse(std::string_view text, std::string_view name, std::string_view folder = "");
    // Reads and parses a file; a texture that is not there is an error too.
    static Loaded<ParticleDefinition> load(const std::string& path);
};

}  // namespace engine

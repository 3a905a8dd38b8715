// Whatever the particle-definition loader accepts must make a state the particle system takes
// and runs: counts within their caps, a lifetime, a positive emission period, a texture path
// inside the file's folder, and programs that name only registers the state size gives. Whatever it refuses, it refuses with a reason
// naming the file.
//   build/fuzz/bin/particle_definition_fuzz fuzz/corpus-work/pex -dict=fuzz/pex.dict
// with fuzz/corpus-work/pex a working copy of fuzz/corpus/pex.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/particles/ParticleDefinition.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "particle_definition_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto loaded = engine::ParticleDefinition::parse(text, "fuzz.pex", "particles");
    if (!loaded) {
        if (loaded.error.rfind("fuzz.pex: ", 0) != 0) fault("an error that does not name the file");
        return 0;
    }
    const auto& d = *loaded.value;
    if (d.maxParticles < 1 || d.maxParticles > engine::ParticleDefinition::kMaxParticles) fault("particle count");
    if (!(d.frequency > 0) || !std::isfinite(d.frequency)) fault("emission period");
    if (d.emission < 1 || d.emission > d.maxParticles) fault("emission count");
    if (!(d.lifespan > 0) || !(d.duration == -1 || d.duration >= 0)) fault("times");
    if (d.texture.rfind("particles/", 0) != 0) fault("a texture path not under the file's folder");
    for (const auto& part : std::filesystem::path(d.texture))
        if (part == "..") fault("a texture path that climbs out of the file's folder");
    // A lifespan that survived parsing as a double but not the conversion would die at birth.
    const engine::ParticleState state = d.state();
    if (!(state.maxLife > 0) || !std::isfinite(state.maxLife) || state.minLife < 0) fault("a state's lifetime");
    if (d.blend != engine::BlendMode::Normal && d.blend != engine::BlendMode::Add && d.blend != engine::BlendMode::AlphaAdd)
        fault("a blend mode the format does not give");
    // The system takes the state and runs it a few frames.
    static const bool quiet = [] {
        engine::setLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::ParticleSystem system(std::min(d.maxParticles, 64), std::min(d.maxParticles, 64), d.stateSize, 1);
    if (!system.setState(1, state)) fault("a state the system refuses");
    system.surge(8, 0, 0);
    for (int i = 0; i < 4; ++i) system.step(1.0 / 60);
    return 0;
}

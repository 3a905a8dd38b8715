#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "effects/EffectsCatalogue.h"
#include "engine/particles/Particles.h"
#include "engine/scene/Deck.h"
#include "game/rules/LinesEnginePorts.h"

namespace sv {
class Layer;
}

namespace effects {

// The record of a looping effect that follows a special piece; the piece's sprite owns it.
class ParticleEffectObject final : public game::ParticleObject {
public:
    std::shared_ptr<const engine::ParticleState> particleState;
    std::shared_ptr<engine::ParticleSystem> particleSystem;
    std::shared_ptr<engine::ParticleEmitter> particleEmitter;
    std::weak_ptr<sv::Layer> layer;

    void startEmitter() override;
    void stopEmitter() override;
    void follow(const std::shared_ptr<sv::DisplayObject>& prop) override;
    void setPriority(int priority) override;
};

// The colour of a cleared piece's effect by its square value: a colour name and the colour the
// render programs of that name write (unused for the random-colour name).
struct PieceColour {
    std::string_view name;
    engine::Color colour;
};
PieceColour pieceColour(int value);
// The colour-light slot of a multi-destroy piece's colour value (8 outside 1 to 7) and its colour.
int lightColorSlot(int colorValue);
engine::Color lightColorSlotColour(int slot);

// The board's particle effects (`particleHelper`): turns the catalogue's entries into running
// systems on the caller's layer, keeps every deck and program prepared, and removes finished
// systems after their delay. A running system holds its own deck and programs, so emptying
// the caches never disturbs an effect in play, and the removal timers hold the systems weakly.
class ParticleGenerate final : public game::ParticleHelperPort {
public:
    // The layer the cleared pieces' effects go to is the one the cache was built for.
    void createPieceDestroyEffect(double x, double y, int value) override;
    std::shared_ptr<game::ParticleObject> createSpecialPieceEffect(const std::shared_ptr<sv::Layer>& layer, int value,
                                                                   int colorValue, double x, double y) override;
    void removeParticleObject(const std::shared_ptr<game::ParticleObject>& object, double delay) override;
    void createSparkingEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y, double width,
                              double height, double seconds) override;
    void createCache(const std::shared_ptr<sv::Layer>& layer) override;
    void destroyCache() override;

    // The layer of the last createCache: where the cleared pieces' effects go.
    std::shared_ptr<sv::Layer> boardLayer() const { return layer_.lock(); }

    // The effect of a cleared square of `value` at (x, y) on the layer.
    void createPieceDestroyEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y, int value);
    // Red exactly (1, 0, 0) sparks red; any other colour, or one with a channel missing, white.
    void createSparkingEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y, double playTime,
                              std::optional<double> r, std::optional<double> g, std::optional<double> b);

    // The catalogue's constructors.
    std::shared_ptr<engine::ParticleSystem> createLiquidLine(const std::shared_ptr<sv::Layer>& layer, double x,
                                                             double y, const engine::Color& colour,
                                                             std::string_view colourName);
    std::shared_ptr<engine::ParticleSystem> createLiquidSpark(const std::shared_ptr<sv::Layer>& layer, double x,
                                                              double y, const engine::Color& colour,
                                                              std::string_view colourName);
    std::shared_ptr<engine::ParticleSystem> createBombMagicExplosion(const std::shared_ptr<sv::Layer>& layer, double x, double y);
    std::shared_ptr<engine::ParticleSystem> createBombMagicWave(const std::shared_ptr<sv::Layer>& layer, double x, double y);
    std::shared_ptr<engine::ParticleSystem> createAtomicBombExplosion(const std::shared_ptr<sv::Layer>& layer, double x, double y);
    std::shared_ptr<engine::ParticleSystem> createAtomicBombWave(const std::shared_ptr<sv::Layer>& layer, double x, double y);
    std::shared_ptr<ParticleEffectObject> createFireHalo(const std::shared_ptr<sv::Layer>& layer, double x, double y, double w, double h);
    std::shared_ptr<ParticleEffectObject> createSparkHalo(const std::shared_ptr<sv::Layer>& layer, double x, double y, double w, double h);
    std::shared_ptr<ParticleEffectObject> createFlareColor(const std::shared_ptr<sv::Layer>& layer, double x, double y, double w, double h);
    std::shared_ptr<ParticleEffectObject> createLightColor(int slot, const std::shared_ptr<sv::Layer>& layer, double x,
                                                           double y, double w, double h, const engine::Color& colour);

    // After `time` seconds the system stops, drops its sprites and deck and leaves its layer.
    static void removeParticleSystem(const std::shared_ptr<engine::ParticleSystem>& system, double time);

    // What is prepared, for tests: a deck per effect, programs per effect and key.
    struct Caches {
        std::shared_ptr<engine::Quad> decks[kEffectCount];
        // Keyed by colour name (destroy effects), slot as text (colour light, sparking render),
        // or "" (the rest).
        std::map<std::string, std::shared_ptr<ScriptProgram>, std::less<>> inits[kEffectCount], renders[kEffectCount];
    };
    const Caches& caches() const { return caches_; }

private:
    const std::shared_ptr<engine::Quad>& deck(Effect effect);
    EffectPrograms programs(Effect effect, const std::string& key, const engine::Color& colour, bool randomColour);
    std::shared_ptr<engine::ParticleSystem> burst(Effect effect, const std::shared_ptr<sv::Layer>& layer, double x,
                                                  double y, const EffectPrograms& programs);
    std::shared_ptr<ParticleEffectObject> looping(Effect effect, const std::shared_ptr<sv::Layer>& layer, double x,
                                                  double y, double w, double h, const EffectPrograms& programs);
    std::shared_ptr<engine::ParticleSystem> system(Effect effect, const std::shared_ptr<sv::Layer>& layer,
                                                   const EffectPrograms& programs,
                                                   std::shared_ptr<const engine::ParticleState>* stateOut = nullptr);
    void createScriptSparkingCache();

    Caches caches_;
    std::weak_ptr<sv::Layer> layer_;
};

// Makes the program's effects module and wires it as `particleHelper` (game::globals()).
// Called once by start-up; the module lives for the program's life.
void installParticleHelper();

}  // namespace effects

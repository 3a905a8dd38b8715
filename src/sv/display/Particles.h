#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/particles/Particles.h"
#include "engine/scene/Deck.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/TextureDrawable.h"

namespace engine {
struct ParticleDefinition;
class Timer;
}  // namespace engine

namespace sv {

// A particle system whose sprites are one textured quad, built ready from a particle-definition
// file by fromPex: its state runs the definition, a timed emitter feeds it, and a definition with
// a duration stops emitting that long after startParticle. The system's own updating is the
// platform system's, which the owner starts and stops.
class Particles : public DisplayObject, public TextureDrawable<Particles> {
  public:
    Particles(int particles = 16, int sprites = 16, int registers = 0, int states = 1);
    ~Particles() override;

    // A record of properties, or a text taken as the texture's path.
    static std::shared_ptr<Particles> create(const Params& params = {});
    static std::shared_ptr<Particles> create(std::string texturePath);
    // The path is resolved by the resource manager ("File not found error!" when missing); a file
    // the loader refuses, or whose texture is missing, raises its error, which names the file.
    static std::shared_ptr<Particles> fromPex(std::string_view particleName);

    void startParticle();
    void stopParticle();

    using TextureDrawable<Particles>::setTexture;
    void setTexture(const std::string& path);
    // The quad keeps its unit size: a particle's size is its sprite's scale.
    void setSize(double, double) {}

    engine::ParticleSystem& system() const { return static_cast<engine::ParticleSystem&>(prop()); }
    const std::shared_ptr<const engine::ParticleDefinition>& plugin() const { return plugin_; }
    const std::shared_ptr<engine::ParticleEmitter>& emitter() const { return emitter_; }
    const std::shared_ptr<engine::Timer>& timer() const { return timer_; }
    int state() const { return state_; }

    // For the mixin.
    engine::Quad& ownDeck() { return *deck_; }
    std::shared_ptr<engine::Texture>& textureField() { return texture_; }
    const std::shared_ptr<engine::Texture>& textureField() const { return texture_; }
    TextureSource& texturePathField() { return texturePath_; }
    const TextureSource& texturePathField() const { return texturePath_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    std::shared_ptr<engine::Quad> deck_;
    std::shared_ptr<engine::Texture> texture_;
    TextureSource texturePath_;
    std::shared_ptr<const engine::ParticleDefinition> plugin_;
    std::shared_ptr<engine::ParticleEmitter> emitter_;
    std::shared_ptr<engine::Timer> timer_;
    int state_ = 0;
};

}  // namespace sv

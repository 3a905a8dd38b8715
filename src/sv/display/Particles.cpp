/*
 * Wraps an engine particle system as a display object and can build one complete from a definition
 * file. The file supplies the capacity, texture, blend mode, particle state, emitter settings and
 * duration. Starting runs the emitter together with a timer, whose end calls the same stop method
 * a caller would use. An object made without a file has neither emitter nor timer, so starting and
 * stopping it do nothing.
 */
#include "sv/display/Particles.h"

#include "engine/core/Timer.h"
#include "engine/particles/ParticleDefinition.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/TextureManager.h"
#include "sv/util/Failure.h"

namespace sv {

// The base class receives the particle system as its platform object, which is what makes the
// casts in system() and fromPex valid.
Particles::Particles(int particles, int sprites, int registers, int states)
    : DisplayObject(std::make_shared<engine::ParticleSystem>(particles, sprites, registers, states)),
      deck_(std::make_shared<engine::Quad>()) {
    deck_->setRect({-0.5f, -0.5f, 0.5f, 0.5f});
    deck_->setUVRect({0, 0, 1, 1});
    setDeck(deck_);
}

Particles::~Particles() {
    // Both are shared and handed out by accessors, so they may outlive this object; they are
    // stopped here rather than left running.
    if (emitter_) emitter_->stop();
    if (timer_) timer_->stop();
}

std::shared_ptr<Particles> Particles::create(const Params& params) { return construct<Particles>(params); }

std::shared_ptr<Particles> Particles::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

void Particles::setTexture(const std::string& path) { apply(TextureManager::request(path), path); }

std::shared_ptr<Particles> Particles::fromPex(std::string_view particleName) {
    const std::string path = ResourceManager::getFilePath(particleName);
    auto loaded = engine::ParticleDefinition::load(ResourceManager::fullPath(path).string());
    if (!loaded) raiseError(loaded.error);
    const auto& definition = *loaded.value;
    // The particle limit serves as the sprite limit too, and one state is reserved, the one
    // numbered 1 below.
    auto particles = construct<Particles>({}, definition.maxParticles, definition.maxParticles, definition.stateSize, 1);
    // The loader resolved the texture beside the file, in the file system; the texture cache
    // wants it as a resource path.
    const auto folder = std::filesystem::path(path).parent_path();
    // For the file fx/fire.pex under /res, a texture at /res/fx/img/a.png is img/a.png relative to
    // the file's folder, and so fx/img/a.png as a resource path. Normalizing folds any ".." steps.
    const auto textureName = std::filesystem::path(definition.texture).lexically_relative(
        ResourceManager::fullPath(path).parent_path());
    particles->setTexture((folder / textureName).lexically_normal().generic_string());
    particles->system().setBlendMode(definition.blend);
    if (!particles->system().setState(1, definition.state())) raiseError(path + ": the particle state is refused");
    particles->state_ = 1;
    particles->emitter_ = std::make_shared<engine::ParticleEmitter>(
        std::static_pointer_cast<engine::ParticleSystem>(particles->platformObject()));
    particles->emitter_->setLoc(0, 0);
    particles->emitter_->setEmission(definition.emission, definition.emission);
    particles->emitter_->setFrequency(definition.frequency, definition.frequency);
    particles->emitter_->setRect(definition.emitterRect);
    particles->timer_ = std::make_shared<engine::Timer>(definition.duration);
    // The object owns the timer and the timer owns this callback; a strong pointer here would
    // close a cycle and the object would never be destroyed.
    const std::weak_ptr<Particles> weak = particles;
    particles->timer_->onEnd([weak] {
        if (const auto self = weak.lock()) self->stopParticle();
    });
    particles->plugin_ = std::move(loaded.value);
    return particles;
}

void Particles::startParticle() {
    if (emitter_) emitter_->start();
    // The timer runs only for a duration above -1. With -1 the emitter goes on until stopParticle
    // is called.
    if (timer_ && plugin_ && plugin_->duration > -1) timer_->start();
}

void Particles::stopParticle() {
    if (emitter_) emitter_->stop();
    if (timer_ && plugin_ && plugin_->duration > -1) timer_->stop();
}

const PropertyTable& Particles::classProperties() {
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        addTextureProperties<Particles>(t);
        return t;
    }();
    return table;
}

}  // namespace sv

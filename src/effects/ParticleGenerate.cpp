/*
 * Turns catalogue entries into running particle systems on a layer and takes them off again. A
 * create method first fetches its programs, built on demand and kept by effect and key, then hands
 * them to burst or looping, which both set up the system through the same helper. A burst
 * schedules its own removal at once; a looping effect runs until removeParticleObject is called,
 * except sparking, which ends itself by timer. Creation also works with cold caches, but the piece
 * destroy effect that takes no layer needs the one createCache remembers.
 */
#include "effects/ParticleGenerate.h"

#include <algorithm>
#include <string>

#include "engine/core/Timer.h"
#include "game/GameGlobals.h"
#include "game/rules/LinesConstants.h"
#include "kit/KVN.h"
#include "kit/Utils.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Layer.h"
#include "sv/manager/TextureManager.h"

namespace effects {
namespace {

using game::MAX_PIECE_TYPES;
using game::SPECIAL_PIECE_BOMB;
using game::SPECIAL_PIECE_MEGA_BOMB;
using game::SPECIAL_PIECE_MULTI_COLOR;
using game::SPECIAL_PIECE_MULTI_DESTROY;

constexpr std::string_view kTextureFolder = "images/effects/particles/piece-effects/";
// Where an entry names no priority: over the board and its pieces, under their badges.
constexpr int kDefaultEffectPriority = game::PIECE_PRIORITY + 1;

// Numbered slots share the string-keyed program maps with the colour names, so slot 2 is stored
// under "2".
std::string slotKey(int slot) { return std::to_string(slot); }

}  // namespace

// The record starts with no emitter until looping fills it in, so a call on an empty record does
// nothing.
void ParticleEffectObject::startEmitter() {
    if (particleEmitter) particleEmitter->start();
}

void ParticleEffectObject::stopEmitter() {
    if (particleEmitter) particleEmitter->stop();
}

// A null prop is ignored and does not detach the emitter from the prop it already follows.
void ParticleEffectObject::follow(const std::shared_ptr<sv::DisplayObject>& prop) {
    if (particleEmitter && prop) particleEmitter->follow(prop->platformObject());
}

void ParticleEffectObject::setPriority(int priority) {
    if (particleSystem) particleSystem->setPriority(priority);
}

// The name doubles as the program cache key of the destroy effects, so two rows with different
// colours must not share a name.
PieceColour pieceColour(int value) {
    static const PieceColour kColours[] = {
        {"pieces-white", {0.95f, 0.95f, 0.95f, 1}}, {"pieces-light-blue", {0, 0.96f, 1, 1}},
        {"pieces-green", {0.11f, 1, 0, 1}},         {"pieces-red", {1, 0, 0, 1}},
        {"pieces-blue", {0.003f, 0.33f, 0.9f, 1}},  {"pieces-pink", {0.95f, 0, 1, 1}},
        {"pieces-orange", {1, 0.41f, 0, 1}},
    };
    // Values start at 1 and the table at 0. It has seven rows, so MAX_PIECE_TYPES must not exceed
    // seven without new rows here.
    if (value >= 1 && value <= MAX_PIECE_TYPES) return kColours[value - 1];
    // Every value outside the normal piece types, zero and negatives included, ends up with random
    // colours; the white given here is only a filler.
    return {kRandomColourName, {1, 1, 1, 1}};
}

int lightColorSlot(int colorValue) { return colorValue >= 1 && colorValue <= 7 ? colorValue : 8; }

// The slot is passed through lightColorSlot again, so any integer is a valid argument: 2 reads the
// second row, while 0 or 9 becomes slot 8 and reads the last, white row.
engine::Color lightColorSlotColour(int slot) {
    static const engine::Color kSlots[] = {
        {0.96f, 0.99f, 0.21f, 1}, {0.33f, 0.12f, 0.02f, 1}, {0.23f, 0.94f, 0.49f, 1}, {0.95f, 0.31f, 0.85f, 1},
        {0.22f, 0.93f, 0.98f, 1}, {1, 1, 1, 1},             {0.98f, 0.5f, 0.21f, 1},  {1, 1, 1, 1},
    };
    return kSlots[lightColorSlot(slot) - 1];
}

// Builds the effect's quad on first use and returns a reference to the cache slot itself.
// destroyCache empties that slot, so a caller that needs the quad for longer must copy the
// pointer.
const std::shared_ptr<engine::Quad>& ParticleGenerate::deck(Effect effect) {
    // The enum value is the array index, so the enumerators must run from 0 without gaps and
    // kEffectCount must match their number.
    auto& d = caches_.decks[static_cast<int>(effect)];
    if (d) return d;
    const EffectEntry& e = entry(effect);
    auto quad = std::make_shared<engine::Quad>();
    // Folder, entry name, asset suffix and extension are joined as they are, so an entry's texture
    // name carries no extension.
    quad->setTexture(sv::TextureManager::request(std::string(kTextureFolder) + std::string(e.texture) +
                                                 kit::ASSET_SUFFIX + std::string(kit::PNG_EXTENSION)));
    const auto h = static_cast<float>(kit::iPhoneAdjust(e.halfSize));
    // The quad is centred on the particle: an adjusted half size of 32 gives a square 64 wide,
    // from -32 to 32 on both axes.
    quad->setRect({-h, -h, h, h});
    d = std::move(quad);
    return d;
}

// The colour counts only when a program is built. Once a key is filled, a later call with the same
// key and another colour gets the earlier program, so the key must stand for the colour.
EffectPrograms ParticleGenerate::programs(Effect effect, const std::string& key, const engine::Color& colour,
                                          bool randomColour) {
    // Looking up a new key inserts a null pointer, which the test below takes as not yet built.
    // Map references stay valid when other keys are added.
    auto& init = caches_.inits[static_cast<int>(effect)][key];
    auto& render = caches_.renders[static_cast<int>(effect)][key];
    if (!init || !render) {
        EffectPrograms built = buildPrograms(effect, colour, randomColour);
        if (!init) init = built.init;
        if (!render) render = built.render;
    }
    return {init, render};
}

// Common set-up for both kinds of effect. The layer and both programs must not be null, since they
// are dereferenced without a test.
std::shared_ptr<engine::ParticleSystem> ParticleGenerate::system(Effect effect, const std::shared_ptr<sv::Layer>& layer,
                                                                 const EffectPrograms& programs,
                                                                 std::shared_ptr<const engine::ParticleState>* stateOut) {
    const EffectEntry& e = entry(effect);
    // A program can use more registers than its entry declares. With 1 in the entry, 3 in the init
    // and 5 in the render program, the system gets 5.
    const int registers =
        std::max({e.registers, programs.init->registersUsed(), programs.render->registersUsed()});
    auto s = std::make_shared<engine::ParticleSystem>(e.capacity, e.capacity, registers, e.states);
    s->setDeck(deck(effect));
    s->setBlendMode(e.blend);
    s->setPriority(kDefaultEffectPriority);
    s->start();
    layer->platformLayer().insertProp(s);
    auto state = std::make_shared<const engine::ParticleState>(
        engine::ParticleState{e.minLife, e.maxLife, programs.init, programs.render});
    s->setState(1, *state);
    // Only looping asks for the state record, to keep it beside the system in its
    // ParticleEffectObject.
    if (stateOut) *stateOut = std::move(state);
    return s;
}

// Fires all particles of the effect at one point and schedules the removal. Without a layer
// nothing is created and the result is null.
std::shared_ptr<engine::ParticleSystem> ParticleGenerate::burst(Effect effect, const std::shared_ptr<sv::Layer>& layer,
                                                                double x, double y, const EffectPrograms& programs) {
    if (!layer) return nullptr;
    const EffectEntry& e = entry(effect);
    auto s = system(effect, layer, programs);
    if (e.priority) s->setPriority(*e.priority);
    // The state was installed by system, so the particles released here already have their
    // lifetime and programs.
    s->surge(e.burst, static_cast<float>(x), static_cast<float>(y));
    // Removal clears whatever is still showing, so the entry's removeAfter has to cover maxLife if
    // the last particles are to finish.
    removeParticleSystem(s, e.removeAfter);
    return s;
}

// The width and height describe an area centred on (x, y). No removal is scheduled here; the
// caller has to stop the emitter and remove the system.
std::shared_ptr<ParticleEffectObject> ParticleGenerate::looping(Effect effect, const std::shared_ptr<sv::Layer>& layer,
                                                                double x, double y, double w, double h,
                                                                const EffectPrograms& programs) {
    if (!layer) return nullptr;
    const EffectEntry& e = entry(effect);
    auto object = std::make_shared<ParticleEffectObject>();
    object->particleSystem = system(effect, layer, programs, &object->particleState);
    object->layer = layer;
    auto emitter = std::make_shared<engine::ParticleEmitter>(object->particleSystem);
    // Lower and upper bounds are equal here and for the frequency, so nothing varies: one particle
    // per period, with no magnitude.
    emitter->setMagnitude(0, 0);
    emitter->setEmission(1, 1);
    // For x 100, y 60 and a size of 50 by 50 the area runs from (75, 35) to (125, 85).
    emitter->setRect({static_cast<float>(x - w / 2), static_cast<float>(y - h / 2), static_cast<float>(x + w / 2),
                      static_cast<float>(y + h / 2)});
    emitter->setFrequency(static_cast<float>(e.period), static_cast<float>(e.period));
    emitter->start();
    object->particleEmitter = std::move(emitter);
    return object;
}

void ParticleGenerate::removeParticleSystem(const std::shared_ptr<engine::ParticleSystem>& system, double time) {
    if (!system) return;
    auto timer = std::make_shared<engine::Timer>(time);
    // The system may be gone before the time is up, in which case the callback finds nothing and
    // returns. Otherwise the locked pointer keeps it alive while its layer lets go of it.
    timer->onSpanEnd([weak = std::weak_ptr<engine::ParticleSystem>(system)] {
        const auto s = weak.lock();
        if (!s) return;
        s->stop();
        s->clearSprites();
        s->setDeck(nullptr);
        if (const auto layer = s->layer()) layer->removeProp(s);
    });
    timer->start();
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createLiquidLine(const std::shared_ptr<sv::Layer>& layer,
                                                                           double x, double y,
                                                                           const engine::Color& colour,
                                                                           std::string_view name) {
    // The random-colour name overrides the colour passed in; for any other name that colour is
    // written, provided the name has no program yet.
    const bool random = name == kRandomColourName;
    return burst(Effect::LiquidLine, layer, x, y, programs(Effect::LiquidLine, std::string(name), colour, random));
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createLiquidSpark(const std::shared_ptr<sv::Layer>& layer,
                                                                            double x, double y,
                                                                            const engine::Color& colour,
                                                                            std::string_view name) {
    const bool random = name == kRandomColourName;
    return burst(Effect::LiquidSpark, layer, x, y, programs(Effect::LiquidSpark, std::string(name), colour, random));
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createBombMagicExplosion(
    const std::shared_ptr<sv::Layer>& layer, double x, double y) {
    return burst(Effect::BombMagicExplosion, layer, x, y, programs(Effect::BombMagicExplosion, "", {}, false));
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createBombMagicWave(const std::shared_ptr<sv::Layer>& layer,
                                                                              double x, double y) {
    return burst(Effect::BombMagicWave, layer, x, y, programs(Effect::BombMagicWave, "", {}, false));
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createAtomicBombExplosion(
    const std::shared_ptr<sv::Layer>& layer, double x, double y) {
    return burst(Effect::AtomicBombExplosion, layer, x, y, programs(Effect::AtomicBombExplosion, "", {}, false));
}

std::shared_ptr<engine::ParticleSystem> ParticleGenerate::createAtomicBombWave(const std::shared_ptr<sv::Layer>& layer,
                                                                               double x, double y) {
    return burst(Effect::AtomicBombWave, layer, x, y, programs(Effect::AtomicBombWave, "", {}, false));
}

std::shared_ptr<ParticleEffectObject> ParticleGenerate::createFireHalo(const std::shared_ptr<sv::Layer>& layer,
                                                                       double x, double y, double w, double h) {
    return looping(Effect::FireHalo, layer, x, y, w, h, programs(Effect::FireHalo, "", {}, false));
}

std::shared_ptr<ParticleEffectObject> ParticleGenerate::createSparkHalo(const std::shared_ptr<sv::Layer>& layer,
                                                                        double x, double y, double w, double h) {
    return looping(Effect::SparkHalo, layer, x, y, w, h, programs(Effect::SparkHalo, "", {}, false));
}

std::shared_ptr<ParticleEffectObject> ParticleGenerate::createFlareColor(const std::shared_ptr<sv::Layer>& layer,
                                                                         double x, double y, double w, double h) {
    return looping(Effect::FlareColor, layer, x, y, w, h, programs(Effect::FlareColor, "", {}, false));
}

// The slot is the cache key, so a slot must be given the same colour in every call, as
// lightColorSlotColour does.
std::shared_ptr<ParticleEffectObject> ParticleGenerate::createLightColor(int slot, const std::shared_ptr<sv::Layer>& layer,
                                                                         double x, double y, double w, double h,
                                                                         const engine::Color& colour) {
    return looping(Effect::LightColor, layer, x, y, w, h, programs(Effect::LightColor, slotKey(slot), colour, false));
}

// If the remembered layer is gone, or createCache was never called, lock gives null and no effect
// appears.
void ParticleGenerate::createPieceDestroyEffect(double x, double y, int value) {
    createPieceDestroyEffect(layer_.lock(), x, y, value);
}

// Each cleared square starts two bursts that are removed independently. Values that are not a bomb
// get the liquid pair in their piece colour.
void ParticleGenerate::createPieceDestroyEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y,
                                                int value) {
    if (value == SPECIAL_PIECE_BOMB) {
        createBombMagicExplosion(layer, x, y);
        createBombMagicWave(layer, x, y);
    } else if (value == SPECIAL_PIECE_MEGA_BOMB) {
        createAtomicBombExplosion(layer, x, y);
        createAtomicBombWave(layer, x, y);
    } else {
        const PieceColour c = pieceColour(value);
        createLiquidSpark(layer, x, y, c.colour, c.name);
        createLiquidLine(layer, x, y, c.colour, c.name);
    }
}

// The sizes are emission areas, adjusted for the device, not particle sizes. A value without a
// looping effect gives null, and so does a null layer.
std::shared_ptr<game::ParticleObject> ParticleGenerate::createSpecialPieceEffect(const std::shared_ptr<sv::Layer>& layer,
                                                                                int value, int colorValue, double x,
                                                                                double y) {
    const auto a = [](double v) { return kit::iPhoneAdjust(v); };
    switch (value) {
        case SPECIAL_PIECE_MULTI_COLOR: return createFlareColor(layer, x, y, a(50), a(50));
        case SPECIAL_PIECE_BOMB: return createSparkHalo(layer, x, y, a(40), a(40));
        case SPECIAL_PIECE_MEGA_BOMB: return createFireHalo(layer, x, y, a(20), a(10));
        case SPECIAL_PIECE_MULTI_DESTROY: {
            // The same slot picks both the cached program and its colour, which keeps the two in
            // step.
            const int slot = lightColorSlot(colorValue);
            return createLightColor(slot, layer, x, y, a(2), a(2), lightColorSlotColour(slot));
        }
        default: return nullptr;
    }
}

void ParticleGenerate::removeParticleObject(const std::shared_ptr<game::ParticleObject>& object, double delay) {
    // The cast gives null for a null object as well as for another kind of ParticleObject, so both
    // are ignored.
    const auto* effect = dynamic_cast<const ParticleEffectObject*>(object.get());
    if (!effect) return;
    // Stopping the emitter first lets the particles already out play on during the delay without
    // new ones joining them.
    if (effect->particleEmitter) effect->particleEmitter->stop();
    removeParticleSystem(effect->particleSystem, delay);
}

// The width and height are ignored, and without colour channels the sparks use slot 1.
void ParticleGenerate::createSparkingEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y, double,
                                            double, double seconds) {
    createSparkingEffect(layer, x, y, seconds, std::nullopt, std::nullopt, std::nullopt);
}

void ParticleGenerate::createSparkingEffect(const std::shared_ptr<sv::Layer>& layer, double x, double y,
                                            double playTime, std::optional<double> r, std::optional<double> g,
                                            std::optional<double> b) {
    if (!layer) return;
    // The channels are compared only when all three are present: (1, 0, 0) gives slot 2, while (1,
    // 0.5, 0) or a missing blue gives slot 1.
    const int slot = r && g && b && *r == 1 && *g == 0 && *b == 0 ? 2 : 1;
    auto& inits = caches_.inits[static_cast<int>(Effect::Sparking)];
    auto& renders = caches_.renders[static_cast<int>(Effect::Sparking)];
    auto& render = renders[slotKey(slot)];
    // Both slots share one init program under the empty key, and only the render program differs
    // by colour.
    if (!inits[""] || !render) {
        EffectPrograms built = buildPrograms(Effect::Sparking, slot == 2 ? engine::Color{1, 0, 0, 1} : engine::Color{});
        if (!inits[""]) inits[""] = built.init;
        if (!render) render = built.render;
    }
    // The area shrinks to the point: the sparks are born at the badge.
    auto object = looping(Effect::Sparking, layer, x, y, 0, 0, {inits[""], render});
    // looping leaves the default priority in place, so the entry's own is set here. The Sparking
    // entry must have one, because it is read without a test.
    object->particleSystem->setPriority(*entry(Effect::Sparking).priority);
    auto timer = std::make_shared<engine::Timer>(playTime);
    timer->onSpanEnd([emitter = object->particleEmitter, weak = std::weak_ptr(object->particleSystem), playTime] {
        emitter->stop();
        // The system outlives its emitter by another full play time and a little more: with a
        // playTime of 2 the sparks stop at 2 seconds and the system goes at about 4.1.
        if (const auto s = weak.lock()) removeParticleSystem(s, playTime + 0.1);
    });
    timer->start();
}

void ParticleGenerate::createScriptSparkingCache() {
    auto& inits = caches_.inits[static_cast<int>(Effect::Sparking)];
    auto& renders = caches_.renders[static_cast<int>(Effect::Sparking)];
    // Both colour slots are built anew; the init program is kept.
    EffectPrograms white = buildPrograms(Effect::Sparking, {1, 1, 1, 1});
    EffectPrograms red = buildPrograms(Effect::Sparking, {1, 0, 0, 1});
    if (!inits[""]) inits[""] = white.init;
    renders[slotKey(1)] = white.render;
    renders[slotKey(2)] = red.render;
}

// A repeated call keeps the decks and programs already there, apart from the sparking render
// programs. After a change of device profile destroyCache must come first, or the old lengths
// remain.
void ParticleGenerate::createCache(const std::shared_ptr<sv::Layer>& layer) {
    layer_ = layer;
    for (int e = 0; e < kEffectCount; ++e) deck(static_cast<Effect>(e));
    // The extra step past MAX_PIECE_TYPES makes pieceColour return the random-colour name, so that
    // program is prepared too.
    for (int v = 1; v <= MAX_PIECE_TYPES + 1; ++v) {
        const PieceColour c = pieceColour(v);
        programs(Effect::LiquidLine, std::string(c.name), c.colour, c.name == kRandomColourName);
    }
    for (int v = 1; v <= MAX_PIECE_TYPES + 1; ++v) {
        const PieceColour c = pieceColour(v);
        programs(Effect::LiquidSpark, std::string(c.name), c.colour, c.name == kRandomColourName);
    }
    for (Effect e : {Effect::BombMagicExplosion, Effect::BombMagicWave, Effect::AtomicBombExplosion,
                     Effect::AtomicBombWave})
        programs(e, "", {}, false);
    createScriptSparkingCache();
    for (Effect e : {Effect::FlareColor, Effect::SparkHalo, Effect::FireHalo}) programs(e, "", {}, false);
    for (int slot = 1; slot <= 8; ++slot) programs(Effect::LightColor, slotKey(slot), lightColorSlotColour(slot), false);
}

// The remembered layer is kept, and effects created afterwards build their decks and programs
// again on demand.
void ParticleGenerate::destroyCache() { caches_ = Caches{}; }

void installParticleHelper() {
    // The globals hold a plain pointer, so the object is static; a repeated call would only store
    // the same address again.
    static ParticleGenerate helper;
    game::globals().particleHelper = &helper;
}

}  // namespace effects

/*
 * Holds the fixed settings of the particle effects and builds the two programs, init and render,
 * that drive an effect's particles. The settings sit in one table indexed by the effect's number
 * and are read through entry. buildPrograms makes new programs at each call, because the caller's
 * colour is written into some of them. Most come from a pair of script functions joined by
 * scripted, the rest from operation lists joined by number. Either way init leaves starting values
 * in registers and render reads them, so the two must agree on the registers, and the table's
 * register count has to cover them.
 */
#include "effects/EffectsCatalogue.h"

#include <array>

#include "kit/Utils.h"

namespace effects {
namespace {

using engine::BlendMode;
using engine::ParticleOpCode;
using engine::ParticleOperand;
using S = ParticleScript;

// Speeds and offsets go through this adjustment; sizes, angles and colours are given as they are.
double a(double v) { return kit::iPhoneAdjust(v); }

// Settings for an effect that gives off its particles at once: capacity equals the burst, so there
// is room for all n. The table keeps removeAfter a little above maxLife, as in 1.6 against 1.5, so
// that removal does not cut off the longest-lived particle. Keep that gap when changing either.
EffectEntry burst(std::string_view texture, float half, BlendMode blend, int n, int registers, float minLife,
                  float maxLife, double removeAfter, std::optional<int> priority = std::nullopt) {
    EffectEntry e;
    e.texture = texture;
    e.halfSize = half;
    e.blend = blend;
    e.capacity = e.burst = n;
    e.registers = registers;
    e.minLife = minLife;
    e.maxLife = maxLife;
    e.removeAfter = removeAfter;
    e.priority = priority;
    return e;
}

// Settings for an effect that goes on by a period, with burst, removeAfter and priority left at
// their defaults. In the table maxLife divided by period stays below the capacity, as in 0.75 /
// 0.2 = 3.75 against 5; look at all three when changing one.
EffectEntry looping(std::string_view texture, float half, BlendMode blend, int registers, int states, float minLife,
                    float maxLife, double period, int n = 10) {
    EffectEntry e;
    e.texture = texture;
    e.halfSize = half;
    e.blend = blend;
    e.capacity = n;
    e.registers = registers;
    e.states = states;
    e.minLife = minLife;
    e.maxLife = maxLife;
    e.period = period;
    return e;
}

// Filled once, before main runs, so other files' static initialisers should not rely on it. Rows
// are placed by the effect's value, so their order here does not matter, but an effect without a
// row would keep a default entry with no texture set. The register counts match the values init
// stores, except that the atomic wave has 1 and uses none.
const std::array<EffectEntry, kEffectCount> kEntries = [] {
    std::array<EffectEntry, kEffectCount> t;
    auto at = [&t](Effect e) -> EffectEntry& { return t[static_cast<std::size_t>(e)]; };
    at(Effect::LiquidLine) = burst("destroy/liquid-line", 32, BlendMode::Add, 10, 4, 0.75f, 1.5f, 1.6);
    at(Effect::LiquidSpark) = burst("destroy/liquid-spark", 32, BlendMode::AlphaAdd, 10, 3, 0.75f, 1, 1.1);
    at(Effect::BombMagicExplosion) = burst("bomb/magic-smoke", 64, BlendMode::Normal, 5, 4, 0.75f, 0.75f, 0.8, 1000);
    at(Effect::BombMagicWave) = burst("bomb/magic-smoke", 64, BlendMode::Normal, 20, 4, 0.5f, 0.5f, 0.6, 1000);
    at(Effect::AtomicBombExplosion) = burst("atomic-bomb/atomic-explosion", 32, BlendMode::Add, 30, 4, 0.75f, 1, 1.1);
    at(Effect::AtomicBombWave) = burst("atomic-bomb/atomic-wave", 32, BlendMode::Add, 5, 1, 0.75f, 1, 1.1);
    at(Effect::Sparking) = looping("sparking/wave002", 64, BlendMode::AlphaAdd, 1, 1, 0.75f, 0.75f, 0.2, 5);
    // looping takes no priority, so it is set afterwards; it must follow the row above, which
    // replaces the whole entry.
    at(Effect::Sparking).priority = 70;
    at(Effect::FireHalo) = looping("special-pieces/megabomb/halo-fire", 32, BlendMode::Add, 3, 2, 0.5f, 0.75f, 0.1);
    at(Effect::SparkHalo) = looping("special-pieces/bomb/halo-spark", 32, BlendMode::Add, 4, 2, 0.3f, 0.3f, 0.05);
    at(Effect::FlareColor) = looping("special-pieces/multicolor/flare", 32, BlendMode::Add, 3, 2, 0.5f, 0.5f, 0.1);
    at(Effect::LightColor) =
        looping("special-pieces/multidestroy/light-spike", 32, BlendMode::AlphaAdd, 2, 2, 0.75f, 0.75f, 0.1);
    return t;
}();

// Writes red, green and blue only. The alpha of c is not used: a program that fades sets its
// opacity itself.
void colourStatements(S& s, const engine::Color& c, bool random) {
    if (random) {
        // Each channel gets its own draw, from 1/255, about 0.004, up to 1, so none is fully off.
        for (const char* ch : {"r", "g", "b"}) s.setSp(ch, s.rand(1, 255) / 255);
        return;
    }
    s.setSp("r", c.r);
    s.setSp("g", c.g);
    s.setSp("b", c.b);
}

// Takes the name of a register that init must have set, and eases width and height alike so the
// sprite keeps its shape. From a size of 1.5 to 0, the linear ease passes 0.75 halfway.
void shrinkFrom(S& s, const char* size, const Value& to) {
    s.setSp("sx", s.ease(s[size], to, EaseType::Linear));
    s.setSp("sy", s.ease(s[size], to, EaseType::Linear));
}

// The programs written as operation lists rather than scripts.
ParticleOperand reg(int n) { return ParticleOperand::reg(n); }
ParticleOperand k(double v) { return ParticleOperand::constant(static_cast<float>(v)); }
ParticleOperand attr(engine::ParticleAttribute at) { return ParticleOperand::attribute(at); }

// Each list gets a register table of its own with no names in it. Init and render therefore meet
// only through the register numbers, which have to be the same in both lists.
std::shared_ptr<ScriptProgram> opList(std::initializer_list<engine::ParticleOp> ops) {
    auto p = std::make_shared<ScriptProgram>();
    p->regs = std::make_shared<RegisterTable>();
    for (const auto& op : ops) p->add(op);
    return p;
}

// Programs for the bomb's smoke and its wave. Registers 1 and 2 hold the velocity, 3 the size and
// 4 an angle from -180 to 180; both forms of render below rely on that layout.
EffectPrograms bombPrograms(double speed, double minSize, double maxSize, bool wave) {
    using A = engine::ParticleAttribute;
    using engine::particleOp;
    EffectPrograms p;
    p.init = opList({
        particleOp(ParticleOpCode::RandomVector, reg(1), reg(2), k(a(speed)), k(a(speed))),
        particleOp(ParticleOpCode::Random, reg(3), k(minSize), k(maxSize)),
        particleOp(ParticleOpCode::Random, reg(4), k(-180), k(180)),
    });
    // The smoke keeps its velocity, turns from 0 to the drawn angle and fades to half. The wave
    // instead slows to a stop, holds the drawn angle and leaves its opacity alone. Both shrink to
    // nothing.
    if (!wave) {
        p.render = opList({
            particleOp(ParticleOpCode::EmitSprite),
            particleOp(ParticleOpCode::Set, attr(A::DX), reg(1)),
            particleOp(ParticleOpCode::Set, attr(A::DY), reg(2)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleX), reg(3), k(0)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleY), reg(3), k(0)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteRotation), k(0), reg(4)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteOpacity), k(1), k(0.5)),
        });
    } else {
        p.render = opList({
            particleOp(ParticleOpCode::EmitSprite),
            particleOp(ParticleOpCode::Ease, attr(A::DX), reg(1), k(0)),
            particleOp(ParticleOpCode::Ease, attr(A::DY), reg(2), k(0)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleX), reg(3), k(0)),
            particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleY), reg(3), k(0)),
            particleOp(ParticleOpCode::Set, attr(A::SpriteRotation), reg(4)),
        });
    }
    return p;
}

// Uses no registers, so init is an empty list and the particles differ only in how long they live.
// Each grows tenfold, from scale 2 to 20, while its colour goes from magenta (1, 0, 1) to cyan (0,
// 1, 1) and it fades out.
EffectPrograms atomicWavePrograms() {
    using A = engine::ParticleAttribute;
    using engine::particleOp;
    EffectPrograms p;
    p.init = opList({});
    p.render = opList({
        particleOp(ParticleOpCode::EmitSprite),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleX), k(2), k(20)),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleY), k(2), k(20)),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteRed), k(1), k(0)),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteGreen), k(0), k(1)),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteBlue), k(1), k(1)),
        particleOp(ParticleOpCode::Ease, attr(A::SpriteOpacity), k(1), k(0)),
    });
    return p;
}

// Both scripts get the same register table, which is what makes "rSize" in render the register
// that init filled. Init is built first, as it is the one that sets the names.
EffectPrograms scripted(const ScriptFunction& init, const ScriptFunction& render) {
    auto regs = std::make_shared<RegisterTable>();
    EffectPrograms p;
    p.init = makeParticleScript(init, regs);
    p.render = makeParticleScript(render, regs);
    return p;
}

}  // namespace

// The index is not checked, so the effect must be one of the kEffectCount values. The reference is
// into the static table and stays good while the program runs.
const EffectEntry& entry(Effect effect) { return kEntries[static_cast<std::size_t>(effect)]; }

// The colour reaches only the liquid line, the liquid spark, the sparking and the light; the
// others bring their own. randomColour counts for the two liquid effects alone. Several script
// functions hold c and randomColour by reference, so they must not be kept after this call
// returns.
EffectPrograms buildPrograms(Effect effect, const engine::Color& c, bool randomColour) {
    switch (effect) {
        case Effect::LiquidLine:
            return scripted(
                [](S& s) {
                    s.set("rX", s.rand(-a(20), a(20)));
                    s.set("rDy", s.rand(a(350), a(450)));
                    // Width ends between 2.5 and 3 and height between 3 and 4.5, both from 2, so
                    // the drop grows longer than it is wide.
                    s.set("rSizeX", s.rand(2.5, 3));
                    s.set("rSizeY", s.rand(3, 4.5));
                },
                [&](S& s) {
                    s.sprite();
                    // Adds the offset to the sprite's own x instead of replacing it, which spreads
                    // the drops up to a(20) to either side.
                    s.setSp("x", s.sp("x") + s["rX"]);
                    s.setP("dy", s.ease(0, s["rDy"], EaseType::Linear));
                    s.setSp("sx", s.ease(2, s["rSizeX"], EaseType::Linear));
                    s.setSp("sy", s.ease(2, s["rSizeY"], EaseType::Linear));
                    colourStatements(s, c, randomColour);
                    s.setSp("opacity", s.ease(1, 0, EaseType::EaseOut));
                });
        case Effect::LiquidSpark:
            return scripted(
                [](S& s) {
                    s.set("rDx", s.rand(-a(250), a(250)));
                    // Starts anywhere from -a(400) to a(100) and is eased to a(500) in render, so
                    // most sparks first go one way and then turn back.
                    s.set("rDy", s.rand(-a(400), a(100)));
                    s.set("rSize", s.rand(1, 2));
                },
                [&](S& s) {
                    s.sprite();
                    s.setP("dx", s.ease(s["rDx"], 0, EaseType::EaseOut));
                    s.setP("dy", s.ease(s["rDy"], a(500), EaseType::EaseOut));
                    shrinkFrom(s, "rSize", 0);
                    colourStatements(s, c, randomColour);
                });
        case Effect::BombMagicExplosion: return bombPrograms(50, 1, 1.5, false);
        // Equal size limits leave nothing to chance: all particles start at 0.75.
        case Effect::BombMagicWave: return bombPrograms(400, 0.75, 0.75, true);
        case Effect::AtomicBombExplosion:
            return scripted(
                [](S& s) {
                    // The two parts are drawn apart, so the speeds fill a square, not a circle: at
                    // a corner the limits of 700 make about 990 before adjustment. Render eases
                    // both to 0, bringing the particles to a stop.
                    s.set("rDx", s.rand(-a(700), a(700)));
                    s.set("rDy", s.rand(-a(700), a(700)));
                    s.set("rSize", s.rand(5, 6));
                    s.set("rRot", s.rand(-360, 360));
                },
                [](S& s) {
                    s.sprite();
                    s.setP("dx", s.ease(s["rDx"], 0, EaseType::Linear));
                    s.setP("dy", s.ease(s["rDy"], 0, EaseType::Linear));
                    shrinkFrom(s, "rSize", 0);
                    s.setSp("rot", s.ease(0, s["rRot"], EaseType::Linear));
                    // Runs from magenta to cyan like the atomic wave; blue is eased from 1 to 1
                    // and so stays full.
                    s.setSp("r", s.ease(1, 0, EaseType::Linear));
                    s.setSp("g", s.ease(0, 1, EaseType::Linear));
                    s.setSp("b", s.ease(1, 1, EaseType::Linear));
                });
        case Effect::AtomicBombWave: return atomicWavePrograms();
        case Effect::Sparking:
            // The size is the same for all, but it still needs a register because shrinkFrom looks
            // it up by name.
            return scripted([](S& s) { s.set("rSize", 1.25); },
                            [&](S& s) {
                                s.sprite();
                                shrinkFrom(s, "rSize", 0.01);
                                colourStatements(s, c, false);
                                s.setSp("opacity", s.ease(1, 0.3, EaseType::Linear));
                            });
        case Effect::FireHalo:
            return scripted(
                [](S& s) {
                    // The speed is fixed; only angle and size differ from one particle to the
                    // next.
                    s.set("rDy", -a(100));
                    s.set("rRot", s.rand(-180, 180));
                    s.set("rSize", s.rand(1, 2));
                },
                [](S& s) {
                    s.sprite();
                    s.setP("dy", s["rDy"]);
                    s.setSp("rot", s["rRot"]);
                    shrinkFrom(s, "rSize", 0);
                    // A fixed red with a little blue, whatever colour the caller passed. The
                    // fourth number has no effect, as only the three channels are written.
                    colourStatements(s, {1, 0, 0.2f, 1}, false);
                    s.setSp("opacity", s.ease(1, 0, EaseType::Linear));
                });
        case Effect::SparkHalo:
            return scripted(
                [](S& s) {
                    // Unlike the fire halo, the sparks drift to any side, each at its own speed.
                    s.set("rDx", s.rand(-a(100), a(100)));
                    s.set("rDy", s.rand(-a(100), a(100)));
                    s.set("rRot", s.rand(-180, 180));
                    s.set("rSize", s.rand(0.5, 0.75));
                },
                [](S& s) {
                    s.sprite();
                    s.setP("dx", s["rDx"]);
                    s.setP("dy", s["rDy"]);
                    s.setSp("rot", s["rRot"]);
                    shrinkFrom(s, "rSize", 0);
                    colourStatements(s, {1, 0.3f, 0, 1}, false);
                    s.setSp("opacity", s.ease(1, 0, EaseType::Linear));
                });
        case Effect::FlareColor:
            return scripted(
                [](S& s) {
                    s.set("rDy", -a(50));
                    s.set("rRot", s.rand(-180, 180));
                    s.set("rSize", s.rand(1, 1.5));
                },
                [](S& s) {
                    s.sprite();
                    s.setP("dy", s["rDy"]);
                    s.setSp("rot", s["rRot"]);
                    shrinkFrom(s, "rSize", 0);
                    // Drawn in render and not stored by init, unlike the angle and size. The range
                    // starts at 0, so here a channel can be fully off, which colourStatements does
                    // not allow.
                    for (const char* ch : {"r", "g", "b"}) s.setSp(ch, s.rand(0, 1));
                    s.setSp("opacity", s.ease(1, 0, EaseType::Linear));
                });
        case Effect::LightColor:
            return scripted(
                [](S& s) {
                    s.set("rRot", s.rand(-180, 180));
                    s.set("rSize", s.rand(2, 3));
                },
                [&](S& s) {
                    s.sprite();
                    s.setSp("rot", s["rRot"]);
                    // The size is set, not eased: the light keeps its size of 2 to 3 and goes away
                    // by fading alone.
                    s.setSp("sx", s["rSize"]);
                    s.setSp("sy", s["rSize"]);
                    colourStatements(s, c, false);
                    s.setSp("opacity", s.ease(1, 0, EaseType::Linear));
                });
    }
    // Reached only by a value that has no case above; the caller then gets an EffectPrograms with
    // nothing filled in.
    return {};
}

}  // namespace effects

#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/core/Action.h"
#include "engine/scene/Prop.h"

namespace engine {

// The built-in attributes a particle program reads and writes: the particle's position and
// velocity, and the sprite drawn for it in the current update.
enum class ParticleAttribute : std::uint8_t {
    X, Y, DX, DY,
    SpriteX, SpriteY, SpriteScaleX, SpriteScaleY,
    SpriteRed, SpriteGreen, SpriteBlue, SpriteGlow, SpriteIndex, SpriteOpacity, SpriteRotation,
};
inline constexpr int kParticleAttributeCount = 15;

// What an operation reads or writes: a constant, a user register (from 1) or a built-in attribute.
struct ParticleOperand {
    enum class Kind : std::uint8_t { None, Constant, Register, Attribute };
    Kind kind = Kind::None;
    float value = 0;  // the constant
    int index = 0;    // the register, or the attribute as its number

    static ParticleOperand constant(float v) { return {Kind::Constant, v, 0}; }
    static ParticleOperand reg(int n) { return {Kind::Register, 0, n}; }
    static ParticleOperand attribute(ParticleAttribute a) { return {Kind::Attribute, 0, static_cast<int>(a)}; }
    bool operator==(const ParticleOperand&) const = default;
};

enum class ParticleOpCode : std::uint8_t {
    Set,           // target = a
    Random,        // target = uniform between a and b, drawn at every run
    Add, Subtract, Multiply, Divide,
    VectorAngle,   // target = angle of (a, b) in degrees
    Cycle,         // target = a bounced back and forth between b and c
    Wrap,          // target = a wrapped into [b, c)
    Age,           // target = seconds since the particle's birth
    Ease,          // target = a to b over the particle's life along the curve
    EaseDelta,     // target = what that ease moved by since the previous update
    Sine, Cosine, Tangent,  // of a in degrees
    RandomVector,  // registers target and a take a vector of random direction, length between b and c
    EmitSprite,    // begins the sprite of this update at the particle's position
    VectorLength,  // target = length of (a, b)
};

struct ParticleOp {
    ParticleOpCode code = ParticleOpCode::Set;
    ParticleOperand target, a, b, c;
    EaseType ease = EaseType::Linear;
    bool operator==(const ParticleOp&) const = default;
};

inline ParticleOp particleOp(ParticleOpCode code, ParticleOperand target = {}, ParticleOperand a = {},
                             ParticleOperand b = {}, ParticleOperand c = {}, EaseType ease = EaseType::Linear) {
    return {code, target, a, b, c, ease};
}

// An ordered list of register operations run for each particle.
class ParticleProgram {
public:
    void add(const ParticleOp& op) { ops_.push_back(op); }
    const std::vector<ParticleOp>& ops() const { return ops_; }
    // The highest user register any operation names.
    int registersUsed() const;

private:
    std::vector<ParticleOp> ops_;
};

// How a particle lives: the range its lifetime is drawn from, the program run once at its birth
// and the one run at every update.
struct ParticleState {
    float minLife = 1, maxLife = 1;
    std::shared_ptr<const ParticleProgram> init;
    std::shared_ptr<const ParticleProgram> render;
};

// One sprite drawn for a particle in the current update.
struct ParticleSprite {
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float red = 1, green = 1, blue = 1, glow = 0;
    float index = 1, opacity = 1, rotation = 0;
};

// A prop that runs particles and draws their sprites with its deck. Capacities are fixed when it
// is made and the particle data lives in arrays of that size, so updates never allocate. Once
// started, the system is advanced by an action of the running tree: setting the tree aside
// freezes it, and it keeps drawing what it last showed.
class ParticleSystem : public Prop {
public:
    static constexpr int kMaxRegisters = 32;

    // Out-of-range capacities are clamped: at least one particle, sprite and state; at most
    // kMaxRegisters registers.
    ParticleSystem(int particles, int sprites, int registers = 0, int states = 1);
    ~ParticleSystem() override;

    int particleCapacity() const { return capacity_; }
    int spriteCapacity() const { return spriteCapacity_; }
    int registerCount() const { return registers_; }
    int stateCount() const { return static_cast<int>(states_.size()); }

    // Installs a state under its number from 1. Refused with a warning (false) for a number
    // outside the reserved states, or programs that name a register the system has no room for.
    bool setState(int number, const ParticleState& state);

    void start();
    void stop();
    bool isRunning() const;

    // Births up to `count` particles of the state at (x, y) in the system's own units, moving at
    // (dx, dy); none past the particle capacity. Each runs its init program and is drawn at once.
    int surge(int count, float x, float y, float dx = 0, float dy = 0, int state = 1);
    // Advances every particle by `seconds`: the dead go, the rest run their render program and
    // move. Called by the system's action; tests may call it by hand.
    void step(double seconds);
    // Forgets every particle and sprite.
    void clearSprites();

    int particleCount() const { return count_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const ParticleSprite& sprite(int i) const { return sprites_[static_cast<std::size_t>(i)]; }
    float particleAge(int i) const { return age_[static_cast<std::size_t>(i)]; }

    // A system draws sprites, it is never touched.
    std::optional<Rect> bounds() const override { return std::nullopt; }
    void draw(Canvas& canvas) const override;

    // The presentation generator every system draws from; never the rules'. Seeded by tests.
    static std::mt19937& random();
    static void seedRandom(std::uint32_t seed) { random().seed(seed); }
    static float uniform(float a, float b);

private:
    class Driver;
    // A program with its operands resolved to places of the working frame.
    struct Compiled {
        struct Op {
            ParticleOpCode code;
            std::uint16_t t, a, b, c;
            EaseType ease;
        };
        std::vector<Op> ops;
        bool emits = false;
    };
    struct Installed {
        bool present = false;
        float minLife = 1, maxLife = 1;
        Compiled init, render;
    };

    Compiled compile(const ParticleProgram* program);
    std::uint16_t place(const ParticleOperand& operand);
    void run(const Compiled& program, std::size_t particle, double t, double tBefore, double age);
    void kill(std::size_t particle);
    void commitSprite(bool& open);

    int capacity_, spriteCapacity_, registers_;
    std::vector<Installed> states_;
    // The frame a program works in: attributes, then registers, then every constant.
    std::vector<float> frame_;
    int count_ = 0;
    std::vector<float> x_, y_, dx_, dy_, age_, life_, regs_;
    std::vector<std::uint8_t> state_;
    std::vector<ParticleSprite> sprites_;
    std::shared_ptr<Driver> driver_;
};

// Births particles into a system at intervals over a rectangle around its location, which can
// follow another prop's location. An action of the running tree: it ends by itself once its
// system is gone.
class ParticleEmitter : public Action {
public:
    explicit ParticleEmitter(std::weak_ptr<ParticleSystem> system) : system_(std::move(system)) {}

    void setSystem(std::weak_ptr<ParticleSystem> system) { system_ = std::move(system); }
    void setLoc(float x, float y) { loc_ = {x, y}; }
    // Relative to the location.
    void setRect(const Rect& r) { rect_ = r; }
    void setFrequency(float minSeconds, float maxSeconds);
    void setEmission(int minCount, int maxCount);
    // Speed of the births, in a random direction; 0 births them at rest.
    void setMagnitude(float minSpeed, float maxSpeed);
    void setState(int state) { state_ = state; }
    // The location is added to the followed prop's location while that prop lives.
    void follow(std::weak_ptr<const Prop> prop) { followed_ = std::move(prop); }

    // Where the next births are centred, in the system's units.
    Vec2 origin() const;

protected:
    void onStart() override;
    bool advance(double seconds) override;

private:
    void emit(ParticleSystem& system);

    std::weak_ptr<ParticleSystem> system_;
    std::weak_ptr<const Prop> followed_;
    Vec2 loc_;
    mutable Vec2 lastFollowed_;
    Rect rect_;
    float minPeriod_ = 1, maxPeriod_ = 1;
    int minCount_ = 1, maxCount_ = 1;
    float minSpeed_ = 0, maxSpeed_ = 0;
    int state_ = 1;
    double untilNext_ = 0;
};

}  // namespace engine

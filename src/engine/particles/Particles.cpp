/*
 * Particle programs run here on a small register machine: setState turns operands into indexes of
 * one shared working frame, and run copies a particle into that frame, executes the operations and
 * copies it back. Births come through surge, which runs a state's init and render programs at
 * once; later updates come through step, which ages, removes, renders and moves the particles.
 * Both append to sprites_, which step empties first and draw only reads. The emitter is a separate
 * action that decides when and where to call surge. A state must be installed before surge can
 * birth anything from it.
 */
#include "engine/particles/Particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Canvas.h"
#include "engine/scene/Deck.h"

namespace engine {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr float kRadians = 3.14159265358979f / 180.0f;
// Accumulated frame times land a hair off a lifetime's end; within this they count as there.
constexpr float kLifeTolerance = 1e-4f;
// User registers follow the attributes in the working frame. Register 1 sits at place 15, and in a
// system with 4 registers the constants begin at place 19.
constexpr std::uint16_t kRegisterBase = kParticleAttributeCount;

constexpr std::size_t at(ParticleAttribute a) { return static_cast<std::size_t>(a); }

// Folds v on a period of twice the range, then mirrors the second half. With lo 0 and hi 5, 7
// leaves u = 7, past the range, so the result is 10 - 7 = 3. An empty or reversed range gives lo,
// which also keeps fmod from a zero divisor.
float cycle(float v, float lo, float hi) {
    const float range = hi - lo;
    if (!(range > 0)) return lo;
    float u = std::fmod(v - lo, 2 * range);
    if (u < 0) u += 2 * range;
    return u <= range ? lo + u : lo + 2 * range - u;
}

float wrap(float v, float lo, float hi) {
    const float range = hi - lo;
    if (!(range > 0)) return lo;
    // fmod keeps the sign of its first argument, so values below lo need one range added: -1 in
    // [0, 5) gives -1, then 4.
    float u = std::fmod(v - lo, range);
    if (u < 0) u += range;
    return lo + u;
}

}  // namespace

int ParticleProgram::registersUsed() const {
    int most = 0;
    for (const ParticleOp& op : ops_)
        for (const ParticleOperand* o : {&op.target, &op.a, &op.b, &op.c})
            if (o->kind == ParticleOperand::Kind::Register) most = std::max(most, o->index);
    return most;
}

// Advances its system once a frame; ends once the system is gone.
class ParticleSystem::Driver : public Action {
public:
    // The system owns its driver, so the driver holds it weakly; a shared pointer here would form
    // a cycle and keep both alive.
    explicit Driver(std::weak_ptr<ParticleSystem> system) : system_(std::move(system)) {}

protected:
    bool advance(double seconds) override {
        // The locked pointer keeps the system alive until its step has returned.
        const auto system = system_.lock();
        if (!system) return true;
        system->step(seconds);
        return false;
    }

private:
    std::weak_ptr<ParticleSystem> system_;
};

// The size of frame_ is computed from registers_ after clamping, which relies on registers_ being
// declared before frame_ in the class. Registers lie in one flat array, those of particle p
// starting at p * registers_.
ParticleSystem::ParticleSystem(int particles, int sprites, int registers, int states)
    : capacity_(std::max(1, particles)),
      spriteCapacity_(std::max(1, sprites)),
      registers_(std::clamp(registers, 0, kMaxRegisters)),
      states_(static_cast<std::size_t>(std::max(1, states))),
      frame_(kRegisterBase + static_cast<std::size_t>(registers_), 0.0f) {
    const auto n = static_cast<std::size_t>(capacity_);
    for (auto* v : {&x_, &y_, &dx_, &dy_, &age_, &life_}) v->assign(n, 0.0f);
    regs_.assign(n * static_cast<std::size_t>(registers_), 0.0f);
    state_.assign(n, 0);
    sprites_.reserve(static_cast<std::size_t>(spriteCapacity_));
}

ParticleSystem::~ParticleSystem() {
    if (driver_) driver_->stop();
}

std::mt19937& ParticleSystem::random() {
    static std::mt19937 generator(0x5eed5u);
    return generator;
}

// The top 24 bits of a word fit a float exactly, so u runs from 0 to just below 1. A word of
// 0x80000000 gives u = 0.5, and uniform(2, 4) then returns 3. The bounds may come in either order.
float ParticleSystem::uniform(float a, float b) {
    // Our own mapping of the generator's words, so a seed draws the same with every library.
    const float u = static_cast<float>(random()() >> 8) * (1.0f / 16777216.0f);
    return a + (b - a) * u;
}

// Returns an index rather than a pointer because adding a constant can reallocate frame_. An
// absent operand maps to place 0, which is X: harmless to read for an operation that ignores it,
// but not to write, hence the target check in setState.
std::uint16_t ParticleSystem::place(const ParticleOperand& o) {
    switch (o.kind) {
        case ParticleOperand::Kind::Attribute: return static_cast<std::uint16_t>(o.index);
        case ParticleOperand::Kind::Register: return static_cast<std::uint16_t>(kRegisterBase + o.index - 1);
        case ParticleOperand::Kind::Constant: frame_.push_back(o.value); return static_cast<std::uint16_t>(frame_.size() - 1);
        case ParticleOperand::Kind::None: break;
    }
    return 0;
}

ParticleSystem::Compiled ParticleSystem::compile(const ParticleProgram* program) {
    Compiled c;
    if (!program) return c;
    for (const ParticleOp& op : program->ops()) {
        c.ops.push_back({op.code, place(op.target), place(op.a), place(op.b), place(op.c), op.ease});
        c.emits = c.emits || op.code == ParticleOpCode::EmitSprite;
    }
    return c;
}

bool ParticleSystem::setState(int number, const ParticleState& state) {
    if (number < 1 || number > stateCount()) {
        platformLog("[warn] particle state " + std::to_string(number) + " is not reserved");
        return false;
    }
    // A write to a constant's place would change that constant for every later run, and a write
    // through an absent operand would land on X.
    auto writable = [](const ParticleOperand& o) {
        return o.kind == ParticleOperand::Kind::Register || o.kind == ParticleOperand::Kind::Attribute;
    };
    for (const auto* program : {state.init.get(), state.render.get()}) {
        if (!program) continue;
        if (program->registersUsed() > registers_) {
            platformLog("[warn] particle program needs " + std::to_string(program->registersUsed()) +
                        " registers, the system has " + std::to_string(registers_));
            return false;
        }
        for (const ParticleOp& op : program->ops()) {
            const bool needsTarget = op.code != ParticleOpCode::EmitSprite;
            // RandomVector uses its operand a as a second output, so that one must be writable
            // too.
            const bool pair = op.code == ParticleOpCode::RandomVector;
            if ((needsTarget && !writable(op.target)) || (pair && !writable(op.a))) {
                platformLog("[warn] particle operation writes no register or attribute");
                return false;
            }
        }
    }
    // Both programs have passed by now, so a refused state leaves the previous one installed.
    // Particles keep only the state's number, so living ones use the new render program from their
    // next step, while their lifetimes stay as drawn at birth.
    Installed& s = states_[static_cast<std::size_t>(number - 1)];
    s.present = true;
    s.minLife = std::min(state.minLife, state.maxLife);
    s.maxLife = std::max(state.minLife, state.maxLife);
    s.init = compile(state.init.get());
    s.render = compile(state.render.get());
    return true;
}

// Does nothing while the current driver is busy, so a system is not stepped twice a frame.
// shared_from_this requires the system to be owned by a shared_ptr.
void ParticleSystem::start() {
    if (driver_ && driver_->isBusy()) return;
    auto self = std::static_pointer_cast<ParticleSystem>(shared_from_this());
    driver_ = std::make_shared<Driver>(self);
    driver_->start();
}

void ParticleSystem::stop() {
    if (driver_) driver_->stop();
}

bool ParticleSystem::isRunning() const { return driver_ && driver_->isBusy(); }

// Closes the sprite that EmitSprite opened. When sprites_ is full the sprite is dropped, but the
// program carries on, so the particle's motion and registers do not depend on the sprite capacity.
void ParticleSystem::commitSprite(bool& open) {
    if (!open) return;
    open = false;
    if (sprites_.size() >= static_cast<std::size_t>(spriteCapacity_)) return;
    const float* f = frame_.data();
    using A = ParticleAttribute;
    sprites_.push_back({f[at(A::SpriteX)], f[at(A::SpriteY)], f[at(A::SpriteScaleX)], f[at(A::SpriteScaleY)],
                        f[at(A::SpriteRed)], f[at(A::SpriteGreen)], f[at(A::SpriteBlue)], f[at(A::SpriteGlow)],
                        f[at(A::SpriteIndex)], f[at(A::SpriteOpacity)], f[at(A::SpriteRotation)]});
}

// Only position, velocity and registers are loaded and saved per particle. The sprite attributes
// stay in the shared frame from whichever run came before, so a program should set them only after
// EmitSprite has reset them. t and tBefore are fractions of the particle's life from 0 to 1; age
// is in seconds.
void ParticleSystem::run(const Compiled& program, std::size_t p, double t, double tBefore, double age) {
    using A = ParticleAttribute;
    float* f = frame_.data();
    f[at(A::X)] = x_[p];
    f[at(A::Y)] = y_[p];
    f[at(A::DX)] = dx_[p];
    f[at(A::DY)] = dy_[p];
    const auto r = static_cast<std::size_t>(registers_);
    std::copy_n(regs_.data() + p * r, r, f + kRegisterBase);
    bool open = false;
    for (const Compiled::Op& op : program.ops) {
        // Inputs are copied before anything is written, so an operation may use the same register
        // as target and operand.
        const float a = f[op.a], b = f[op.b], c = f[op.c];
        float& out = f[op.t];
        switch (op.code) {
            case ParticleOpCode::Set: out = a; break;
            case ParticleOpCode::Random: out = uniform(a, b); break;
            case ParticleOpCode::Add: out = a + b; break;
            case ParticleOpCode::Subtract: out = a - b; break;
            case ParticleOpCode::Multiply: out = a * b; break;
            case ParticleOpCode::Divide: out = b != 0 ? a / b : 0; break;
            case ParticleOpCode::VectorAngle: out = std::atan2(b, a) * kDegrees; break;
            case ParticleOpCode::VectorLength: out = std::hypot(a, b); break;
            case ParticleOpCode::Cycle: out = cycle(a, b, c); break;
            case ParticleOpCode::Wrap: out = wrap(a, b, c); break;
            case ParticleOpCode::Age: out = static_cast<float>(age); break;
            case ParticleOpCode::Ease: out = a + (b - a) * static_cast<float>(ease(op.ease, t)); break;
            // Successive deltas add up to the whole ease, so adding them to a position leaves room
            // for other motion. For a linear ease from 0 to 100, going from a quarter to half of
            // the life yields 25.
            case ParticleOpCode::EaseDelta:
                out = (b - a) * static_cast<float>(ease(op.ease, t) - ease(op.ease, tBefore));
                break;
            case ParticleOpCode::Sine: out = std::sin(a * kRadians); break;
            case ParticleOpCode::Cosine: out = std::cos(a * kRadians); break;
            case ParticleOpCode::Tangent: out = std::tan(a * kRadians); break;
            case ParticleOpCode::RandomVector: {
                // The angle is drawn before the length; swapping them would change what a given
                // seed produces.
                const float angle = uniform(0, 360) * kRadians, length = uniform(b, c);
                out = std::cos(angle) * length;
                f[op.a] = std::sin(angle) * length;
                break;
            }
            case ParticleOpCode::EmitSprite:
                // The sprite is stored only at the next EmitSprite or at the program's end, so
                // operations after this one can still alter it, and one program can emit several
                // sprites.
                commitSprite(open);
                f[at(A::SpriteX)] = f[at(A::X)];
                f[at(A::SpriteY)] = f[at(A::Y)];
                f[at(A::SpriteScaleX)] = f[at(A::SpriteScaleY)] = 1;
                f[at(A::SpriteRed)] = f[at(A::SpriteGreen)] = f[at(A::SpriteBlue)] = 1;
                f[at(A::SpriteGlow)] = f[at(A::SpriteRotation)] = 0;
                f[at(A::SpriteIndex)] = f[at(A::SpriteOpacity)] = 1;
                open = true;
                break;
        }
    }
    commitSprite(open);
    x_[p] = f[at(A::X)];
    y_[p] = f[at(A::Y)];
    dx_[p] = f[at(A::DX)];
    dy_[p] = f[at(A::DY)];
    std::copy_n(f + kRegisterBase, r, regs_.data() + p * r);
}

// Returns how many were really born: asking for 5 with 8 of 10 places taken gives 2. An unknown or
// uninstalled state gives 0.
int ParticleSystem::surge(int count, float x, float y, float dx, float dy, int state) {
    if (state < 1 || state > stateCount() || !states_[static_cast<std::size_t>(state - 1)].present) return 0;
    const Installed& s = states_[static_cast<std::size_t>(state - 1)];
    int born = 0;
    for (; born < count && count_ < capacity_; ++born) {
        const auto p = static_cast<std::size_t>(count_++);
        x_[p] = x;
        y_[p] = y;
        dx_[p] = dx;
        dy_[p] = dy;
        age_[p] = 0;
        life_[p] = uniform(s.minLife, s.maxLife);
        state_[p] = static_cast<std::uint8_t>(state - 1);
        // The slot may still hold the registers of a dead particle, and init programs start from
        // zeros.
        std::fill_n(regs_.data() + p * static_cast<std::size_t>(registers_), registers_, 0.0f);
        run(s.init, p, 0, 0, 0);
        run(s.render, p, 0, 0, 0);
    }
    return born;
}

// Fills the gap with the last particle, so the living stay packed in the first count_ slots. This
// changes the order of particles, and an index does not identify one across steps.
void ParticleSystem::kill(std::size_t p) {
    const auto last = static_cast<std::size_t>(--count_);
    if (p == last) return;
    for (auto* v : {&x_, &y_, &dx_, &dy_, &age_, &life_}) (*v)[p] = (*v)[last];
    state_[p] = state_[last];
    const auto r = static_cast<std::size_t>(registers_);
    std::copy_n(regs_.data() + last * r, r, regs_.data() + p * r);
}

void ParticleSystem::step(double seconds) {
    sprites_.clear();
    const auto dt = static_cast<float>(seconds);
    for (std::size_t p = 0; p < static_cast<std::size_t>(count_);) {
        age_[p] += dt;
        const float life = life_[p];
        if (age_[p] > life + kLifeTolerance) {
            kill(p);
            // p stays where it is, because kill may have moved a particle not yet updated into
            // this slot.
            continue;
        }
        // The tolerance lets age pass life slightly, so the fraction is capped at 1. A zero
        // lifetime counts as finished in both fractions, which avoids dividing by zero and makes
        // EaseDelta give 0.
        const double t = life > 0 ? std::min(1.0, static_cast<double>(age_[p]) / life) : 1.0;
        const double before = life > 0 ? std::clamp(static_cast<double>(age_[p] - dt) / life, 0.0, 1.0) : 1.0;
        run(states_[state_[p]].render, p, t, before, age_[p]);
        // The move follows the program, so a velocity written in this update already counts, while
        // the sprite shows the position from before the move.
        x_[p] += dx_[p] * dt;
        y_[p] += dy_[p] * dt;
        ++p;
    }
}

void ParticleSystem::clearSprites() {
    // The particle arrays need no clearing, since surge rewrites a slot before using it.
    count_ = 0;
    sprites_.clear();
}

void ParticleSystem::draw(Canvas& canvas) const {
    const auto& d = deck();
    if (!d) return;
    const auto* quad = dynamic_cast<const Quad*>(d.get());
    for (const ParticleSprite& s : sprites_) {
        const Affine local = Affine::translation(s.x, s.y) * Affine::rotationDegrees(s.rotation) *
                             Affine::scaling(s.scaleX, s.scaleY);
        const Color tint{s.red, s.green, s.blue, s.opacity};
        const int index = static_cast<int>(std::lround(s.index));
        // Index 1 of a quad deck is drawn directly from its corners, without a nested canvas for
        // each sprite; other cases go through the deck's own draw.
        if (quad && index == 1) {
            const Rect& r = quad->rect();
            const Rect& uv = quad->uvRect();
            const Vec2 pos[4] = {local.apply({r.x0, r.y0}), local.apply({r.x1, r.y0}), local.apply({r.x1, r.y1}),
                                 local.apply({r.x0, r.y1})};
            const Vec2 tex[4] = {{uv.x0, uv.y0}, {uv.x1, uv.y0}, {uv.x1, uv.y1}, {uv.x0, uv.y1}};
            std::uint32_t rgba = canvas.vertexColor(canvas.color() * tint);
            // Glow takes coverage away and leaves the colour, so the sprite adds light.
            if (s.glow != 0) {
                // Alpha is the top byte of the packed colour. An alpha of 200 with glow 0.25
                // becomes 150, and a glow of 1 or more leaves 0.
                const float alpha = static_cast<float>(rgba >> 24) * std::clamp(1.0f - s.glow, 0.0f, 1.0f);
                rgba = (rgba & 0x00ffffffu) | (static_cast<std::uint32_t>(alpha + 0.5f) << 24);
            }
            canvas.quad(quad->texture(), pos, tex, rgba);
        } else {
            Canvas nested = canvas.nested(local, tint);
            d->draw(index, nested);
        }
    }
}

void ParticleEmitter::setFrequency(float minSeconds, float maxSeconds) {
    minPeriod_ = std::min(minSeconds, maxSeconds);
    maxPeriod_ = std::max(minSeconds, maxSeconds);
}

// emit relies on this order: an unsorted 3 and 1 would draw from 3 down to 2 and never give 1.
void ParticleEmitter::setEmission(int minCount, int maxCount) {
    minCount_ = std::min(minCount, maxCount);
    maxCount_ = std::max(minCount, maxCount);
}

void ParticleEmitter::setMagnitude(float minSpeed, float maxSpeed) {
    minSpeed_ = minSpeed;
    maxSpeed_ = maxSpeed;
}

Vec2 ParticleEmitter::origin() const {
    if (const auto prop = followed_.lock()) {
        const Vec3 l = prop->loc();
        const auto parent = prop->parent();
        // The prop's location is in its parent's space, so the parent's transform takes it to the
        // world. The result is remembered, and once the prop is gone births continue around the
        // last place seen here.
        lastFollowed_ = parent ? parent->worldTransform().apply({l.x, l.y}) : Vec2{l.x, l.y};
    }
    Vec2 o{lastFollowed_.x + loc_.x, lastFollowed_.y + loc_.y};
    // The followed prop speaks in its layer's world; the particles live in the system's units.
    if (const auto system = system_.lock())
        if (const auto inverse = system->worldTransform().inverse()) o = inverse->apply(o);
    return o;
}

// With nothing left to wait for, the first advance emits at once.
void ParticleEmitter::onStart() { untilNext_ = 0; }

bool ParticleEmitter::advance(double seconds) {
    const auto system = system_.lock();
    if (!system) return true;
    untilNext_ -= seconds;
    // One emission per frame at most: a long frame does not pour out a backlog.
    if (untilNext_ <= kTimeTolerance) {
        emit(*system);
        // Adding to the remainder carries a small overshoot into the next wait: 0.02 s late with a
        // period of 0.1 s leaves 0.08 s. A larger debt is cut to 0 below.
        untilNext_ += ParticleSystem::uniform(minPeriod_, maxPeriod_);
        if (untilNext_ < 0) untilNext_ = 0;
    }
    return false;
}

void ParticleEmitter::emit(ParticleSystem& system) {
    const Vec2 o = origin();
    // The upper bound is one past the maximum because floor rounds down: counts 1 to 3 draw from 1
    // up to 4, which makes the three equally likely.
    const int n = minCount_ == maxCount_
                      ? minCount_
                      : static_cast<int>(std::floor(ParticleSystem::uniform(static_cast<float>(minCount_),
                                                                            static_cast<float>(maxCount_) + 1.0f)));
    for (int i = 0; i < n; ++i) {
        // The rectangle is added after origin has converted the centre, so its sides are in the
        // system's units.
        const float x = o.x + ParticleSystem::uniform(rect_.x0, rect_.x1);
        const float y = o.y + ParticleSystem::uniform(rect_.y0, rect_.y1);
        float dx = 0, dy = 0;
        if (maxSpeed_ != 0 || minSpeed_ != 0) {
            const float angle = ParticleSystem::uniform(0, 360) * kRadians, speed = ParticleSystem::uniform(minSpeed_, maxSpeed_);
            dx = std::cos(angle) * speed;
            dy = std::sin(angle) * speed;
        }
        // Births go one at a time because each has its own position and velocity. When the system
        // is full, surge adds nothing and the rest of the emission is lost, not postponed.
        system.surge(1, x, y, dx, dy, state_);
    }
}

}  // namespace engine

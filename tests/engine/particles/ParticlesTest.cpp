/*
 * Runs hand-written particle programs in a ParticleSystem and reads the resulting sprites back. A
 * state pairs a lifetime range with a program run once at birth and a render program run at birth
 * and again at every update; setState installs it, surge births particles and step ages them. Most
 * tests step the system directly, while the last two start it in the action tree and let
 * stepFrames drive it, which adds pausing and timed emitters. The fixture reseeds the shared
 * random generator before each test, so the draws do not depend on which tests ran earlier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/TreeFixture.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/particles/Particles.h"

namespace engine {
namespace {

using A = ParticleAttribute;
using O = ParticleOperand;

O attr(A a) { return O::attribute(a); }
O k(float v) { return O::constant(v); }

// The operations run in the order listed, and the order matters: sprite attributes written before
// an EmitSprite are lost.
std::shared_ptr<ParticleProgram> program(std::initializer_list<ParticleOp> ops) {
    auto p = std::make_shared<ParticleProgram>();
    for (const auto& o : ops) p->add(o);
    return p;
}

// Sprite capacity equals particle capacity, so a program that emits two sprites per particle runs
// out of room once more than half the particles are alive. One state is reserved, and states are
// numbered from 1.
std::shared_ptr<ParticleSystem> systemWith(ParticleState state, int particles = 10, int registers = 4) {
    auto s = std::make_shared<ParticleSystem>(particles, particles, registers, 1);
    EXPECT_TRUE(s->setState(1, state));
    return s;
}

class ParticlesTest : public TreeFixture {
protected:
    // The tree fixture is set up first; the fixed seed then makes the random tests repeat exactly.
    void SetUp() override {
        TreeFixture::SetUp();
        ParticleSystem::seedRandom(7);
    }
    static void steps(ParticleSystem& s, int n) {
        for (int i = 0; i < n; ++i) s.step(kFrameStep);
    }
};

// The frames in a case are added to those before it, so the three cases look at ages 0, 30 and 60
// of a 60-update life. At 30 the scale is 4 * 0.5 * 0.5 = 1.
TEST_F(ParticlesTest, EaseRunsFromBirthToTheEndOfLifeAlongItsCurve) {
    ParticleState state{1, 1, nullptr,
                        program({particleOp(ParticleOpCode::EmitSprite),
                                 particleOp(ParticleOpCode::Ease, attr(A::SpriteOpacity), k(1), k(0)),
                                 particleOp(ParticleOpCode::Ease, attr(A::SpriteScaleX), k(0), k(4), {}, EaseType::EaseOut)})};
    auto s = systemWith(state);
    ASSERT_EQ(s->surge(1, 0, 0), 1);
    struct Case {
        int frames;
        float opacity, scaleX;
    };
    // EaseOut is t squared: a quarter of the way at half the life.
    for (const Case& c : {Case{0, 1, 0}, Case{30, 0.5f, 1}, Case{30, 0, 4}}) {
        steps(*s, c.frames);
        ASSERT_EQ(s->spriteCount(), 1) << "after " << c.frames;
        EXPECT_NEAR(s->sprite(0).opacity, c.opacity, 1e-4);
        EXPECT_NEAR(s->sprite(0).scaleX, c.scaleX, 1e-3);
    }
    // At exactly its full age the particle was still drawn with the end values; one more update
    // removes it.
    steps(*s, 1);
    EXPECT_EQ(s->particleCount(), 0) << "the particle outlived its life";
    EXPECT_EQ(s->spriteCount(), 0);
}

// EaseDelta yields the change of the ease since the previous update rather than its value.
// Register 1 keeps its content between updates and sums the changes: the life of 0.5 s is 30
// updates, so the sum is 5 after 15 and 10 after 30.
TEST_F(ParticlesTest, EaseDeltaAddsUpToTheWholeEase) {
    ParticleState state{0.5f, 0.5f, nullptr,
                        program({particleOp(ParticleOpCode::EaseDelta, O::reg(2), k(0), k(10), {}, EaseType::Smooth),
                                 particleOp(ParticleOpCode::Add, O::reg(1), O::reg(1), O::reg(2)), particleOp(ParticleOpCode::EmitSprite),
                                 particleOp(ParticleOpCode::Set, attr(A::SpriteX), O::reg(1))})};
    auto s = systemWith(state);
    s->surge(1, 0, 0);
    EXPECT_FLOAT_EQ(s->sprite(0).x, 0) << "nothing moved at birth";
    steps(*s, 15);
    EXPECT_NEAR(s->sprite(0).x, 5, 1e-3) << "half of a smooth ease at half the life";
    steps(*s, 15);
    EXPECT_NEAR(s->sprite(0).x, 10, 1e-3);
}

TEST_F(ParticlesTest, RandomStaysWithinItsBoundsAndDrawsAnew) {
    // Register 1 is drawn by the birth program and then stays as it is, while SpriteY is drawn by
    // the render program and so changes with every update.
    ParticleState state{1, 1, program({particleOp(ParticleOpCode::Random, O::reg(1), k(-3), k(5))}),
                        program({particleOp(ParticleOpCode::EmitSprite), particleOp(ParticleOpCode::Set, attr(A::SpriteX), O::reg(1)),
                                 particleOp(ParticleOpCode::Random, attr(A::SpriteY), k(2), k(2.5f))})};
    auto s = systemWith(state, 200);
    ASSERT_EQ(s->surge(200, 0, 0), 200);
    // Start values far outside the range from -3 to 5, so the first sprite replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < s->spriteCount(); ++i) {
        lo = std::min(lo, s->sprite(i).x);
        hi = std::max(hi, s->sprite(i).x);
        EXPECT_GE(s->sprite(i).y, 2);
        EXPECT_LE(s->sprite(i).y, 2.5f);
    }
    EXPECT_GE(lo, -3);
    EXPECT_LE(hi, 5);
    EXPECT_LT(lo, -2) << "the draws cover the range";
    EXPECT_GT(hi, 4);
    // Copied as a number, because the next step makes the sprites again.
    const float first = s->sprite(0).y;
    s->step(kFrameStep);
    EXPECT_NE(s->sprite(0).y, first) << "the render program draws anew at every update";
}

TEST_F(ParticlesTest, CapacitiesBoundParticlesSpritesAndRegisters) {
    ParticleState twoSprites{1, 1, nullptr, program({particleOp(ParticleOpCode::EmitSprite), particleOp(ParticleOpCode::EmitSprite)})};
    // Room for 3 particles but 4 sprites, with one register and one state. Three particles at two
    // sprites each ask for 6, so the sprite limit is reached separately from the particle limit.
    auto s = std::make_shared<ParticleSystem>(3, 4, 1, 1);
    ASSERT_TRUE(s->setState(1, twoSprites));
    // surge returns how many particles were really born, not how many were asked for.
    EXPECT_EQ(s->surge(5, 0, 0), 3) << "no birth past the particle capacity";
    EXPECT_EQ(s->surge(1, 0, 0), 0);
    s->step(kFrameStep);
    EXPECT_EQ(s->spriteCount(), 4) << "sprites past the sprite capacity are not drawn";

    std::vector<std::string> log;
    // Collects the log lines, as each of the three refusals below must write exactly one. The
    // lambda refers to the local `log`, so the old sink has to be put back before the test ends.
    auto old = setLogSink([&](std::string_view l) { log.emplace_back(l); });
    ParticleState needsTwo{1, 1, program({particleOp(ParticleOpCode::Set, O::reg(2), k(1))}), nullptr};
    EXPECT_FALSE(s->setState(1, needsTwo)) << "a program naming a register the system lacks";
    EXPECT_FALSE(s->setState(2, twoSprites)) << "a state that was not reserved";
    // A constant can be read but is no place to write to, so the program is refused when it is
    // installed rather than when it runs.
    ParticleState writesConstant{1, 1, program({particleOp(ParticleOpCode::Set, k(1), k(2))}), nullptr};
    EXPECT_FALSE(s->setState(1, writesConstant));
    setLogSink(old);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(s->surge(1, 0, 0), 0) << "the first state is still the one installed, and full";
}

TEST_F(ParticlesTest, ASpriteStartsAtTheParticleWithDefaultsAndTakesWhatFollows) {
    ParticleState state{1, 1, nullptr,
                        program({particleOp(ParticleOpCode::Set, attr(A::SpriteOpacity), k(0.25f)),  // before any sprite: lost
                                 particleOp(ParticleOpCode::EmitSprite),
                                 particleOp(ParticleOpCode::Add, attr(A::SpriteX), attr(A::SpriteX), k(3)),
                                 particleOp(ParticleOpCode::EmitSprite)})};
    auto s = systemWith(state);
    s->surge(1, 10, 20);
    ASSERT_EQ(s->spriteCount(), 2);
    const ParticleSprite& first = s->sprite(0);
    // Born at x 10 and moved by 3. The second sprite starts again from the particle at 10, not
    // from the first sprite at 13.
    EXPECT_FLOAT_EQ(first.x, 13);
    EXPECT_FLOAT_EQ(first.y, 20);
    const ParticleSprite& second = s->sprite(1);
    const ParticleSprite defaults{10, 20};
    // Compares the second sprite with the particle's position and the default attributes. An
    // opacity of 1 also shows that the early write of 0.25 did not carry over.
    for (auto [got, want] : {std::pair{second.x, defaults.x}, {second.y, defaults.y}, {second.scaleX, 1.0f},
                             {second.scaleY, 1.0f}, {second.red, 1.0f}, {second.green, 1.0f}, {second.blue, 1.0f},
                             {second.glow, 0.0f}, {second.index, 1.0f}, {second.opacity, 1.0f}, {second.rotation, 0.0f}})
        EXPECT_FLOAT_EQ(got, want);
}

// With both length bounds at 5 the direction is random but x * x + y * y must be 25, which the
// render program computes into SpriteY. The life of 2 s keeps the particle alive through the 60
// updates.
TEST_F(ParticlesTest, VelocityMovesTheParticleAndRandomVectorHasItsLength) {
    ParticleState state{2, 2, program({particleOp(ParticleOpCode::RandomVector, O::reg(1), O::reg(2), k(5), k(5))}),
                        program({particleOp(ParticleOpCode::Set, attr(A::DX), k(60)), particleOp(ParticleOpCode::EmitSprite),
                                 particleOp(ParticleOpCode::Multiply, O::reg(3), O::reg(1), O::reg(1)),
                                 particleOp(ParticleOpCode::Multiply, O::reg(4), O::reg(2), O::reg(2)),
                                 particleOp(ParticleOpCode::Add, attr(A::SpriteY), O::reg(3), O::reg(4))})};
    auto s = systemWith(state);
    s->surge(1, 0, 0);
    EXPECT_NEAR(s->sprite(0).y, 25, 1e-3) << "the vector's length squared";
    steps(*s, 60);
    // At 60 units a second each update moves it by 1. The sprite made at birth involves no move,
    // so the 60th update draws it after 59 moves.
    EXPECT_NEAR(s->sprite(0).x, 59, 1e-2) << "drawn where the particle stood before this update's move";
}

TEST_F(ParticlesTest, TheRunningTreeAdvancesASystemAndItsPauseFreezesIt) {
    ParticleState state{1, 1, nullptr,
                        program({particleOp(ParticleOpCode::EmitSprite), particleOp(ParticleOpCode::Ease, attr(A::SpriteOpacity), k(1), k(0))})};
    auto s = systemWith(state);
    s->start();
    s->surge(1, 0, 0);
    stepFrames(30);
    EXPECT_NEAR(s->sprite(0).opacity, 0.5f, 1e-3);
    // While the tree is set aside the 30 frames must not age the particle. If they counted, it
    // would be 90 updates old at the end and gone after 60, instead of just reaching opacity 0.
    actionTree().setAside();
    stepFrames(30);
    EXPECT_NEAR(s->sprite(0).opacity, 0.5f, 1e-3) << "frozen, and still showing its sprite";
    actionTree().restore();
    stepFrames(30);
    EXPECT_NEAR(s->sprite(0).opacity, 0, 1e-3);
    s->stop();
    EXPECT_FALSE(s->isRunning());
}

TEST_F(ParticlesTest, ATimedEmitterBirthsAtOnceThenEveryPeriodAtItsFollowedProp) {
    // A life of 10 s is 600 frames, far more than the test runs, so no particle dies and
    // particleCount equals the number of births.
    ParticleState state{10, 10, nullptr, program({particleOp(ParticleOpCode::EmitSprite)})};
    auto s = systemWith(state, 50);
    s->start();
    auto piece = std::make_shared<Prop>();
    auto board = std::make_shared<Prop>();
    board->setLoc(100, 0);
    piece->setParent(board);
    piece->setLoc(5, 7);
    auto emitter = std::make_shared<ParticleEmitter>(s);
    // Equal bounds leave no randomness in the period, so births can be counted by frames.
    emitter->setFrequency(0.2f, 0.2f);
    emitter->setRect({-1, -1, 1, 1});
    emitter->follow(piece);
    emitter->start();
    stepFrames(1);
    ASSERT_EQ(s->particleCount(), 1);
    // The prop's place includes its parent's: 100 + 5 = 105. The rectangle spreads births by up to
    // 1 to either side, hence the tolerance of 1.01.
    EXPECT_NEAR(s->sprite(0).x, 105, 1.01);
    EXPECT_NEAR(s->sprite(0).y, 7, 1.01);
    stepFrames(12);
    EXPECT_EQ(s->particleCount(), 2) << "0.2 s is twelve frames";
    piece->setLoc(-50, 0);
    stepFrames(12);
    ASSERT_EQ(s->particleCount(), 3);
    // Sprite 2 belongs to the third birth, made after the prop moved to 100 - 50 = 50.
    EXPECT_NEAR(s->sprite(2).x, 50, 1.01) << "the location follows the prop";
    emitter->stop();
    stepFrames(60);
    EXPECT_EQ(s->particleCount(), 3) << "a stopped emitter births nothing";
    emitter->start();
    stepFrames(1);
    EXPECT_EQ(s->particleCount(), 4) << "restarting shows the effect again at once";

    // A weak pointer watches the emitter without keeping it alive. The emitter is still running
    // when the test lets go of it and of the system, so this checks that nothing else holds on to
    // it two frames later.
    std::weak_ptr<ParticleEmitter> watched = emitter;
    emitter.reset();
    s.reset();
    stepFrames(2);
    EXPECT_TRUE(watched.expired()) << "an emitter whose system is gone ends";
}

}  // namespace
}  // namespace engine

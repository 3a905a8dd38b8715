/*
 * Feeds small emitter XML texts to ParticleDefinition::parse and checks both what it returns,
 * fields or error texts, and how particles move when a ParticleSystem runs the resulting state.
 * The motion tests go through run(), which parses a body, installs its state, births the particles
 * in one burst and steps the system at 60 updates a second. Sprite positions are then compared
 * with values worked out by hand. run() reseeds the random draws on every call, so two runs of one
 * body can be compared particle by particle. The last test writes real files, because load() also
 * looks for the texture on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleDefinition.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

// Adds the root element, so a body consists of child elements alone. Cases that need a broken or
// different root write their whole text out instead.
std::string pex(const std::string& body) { return "<particleEmitterConfig>" + body + "</particleEmitterConfig>"; }

// A texture, a count and a lifespan are enough for a definition to parse. Tests append further
// elements to this text, and the birth rate checked below follows from its 60 and 2.
const std::string kMinimal =
    R"(<texture name="spark.png"/><maxParticles value="60"/><particleLifeSpan value="2"/>)";

TEST(ParticleDefinition, ReadsTheEmitterAndMakesAStateTheSystemRuns) {
    // The second argument is the file name that error texts start with; the third is the folder
    // the texture name is joined to, so spark.png becomes fx/spark.png.
    const auto loaded = ParticleDefinition::parse(
        pex(kMinimal + R"(<particleLifespanVariance value="0.5"/><duration value="3"/>
            <sourcePositionVariance x="10" y="4"/><blendFuncSource value="770"/><blendFuncDestination value="1"/>)"),
        "fx/spark.pex", "fx");
    ASSERT_TRUE(loaded) << loaded.error;
    const auto& d = *loaded.value;
    EXPECT_EQ(d.texture, "fx/spark.png");
    EXPECT_EQ(d.maxParticles, 60);
    EXPECT_FLOAT_EQ(d.duration, 3);
    EXPECT_EQ(d.blend, BlendMode::AlphaAdd);
    // The variance is a distance to either side of the centre: x 10 gives a rectangle from -10 to
    // 10, and y 4 one from -4 to 4.
    EXPECT_FLOAT_EQ(d.emitterRect.x0, -10);
    EXPECT_FLOAT_EQ(d.emitterRect.y1, 4);
    // 60 particles living 2 s: 30 births a second, one emission a frame at most.
    EXPECT_NEAR(d.emission / d.frequency, 30, 1);
    // Lifespan 2 with variance 0.5 becomes the range 1.5 to 2.5.
    EXPECT_FLOAT_EQ(d.state().minLife, 1.5f);
    EXPECT_FLOAT_EQ(d.state().maxLife, 2.5f);
    // The arguments are the capacities for particles and sprites, the number of registers and the
    // number of states. The registers must come from stateSize, as setState refuses a program that
    // names a register the system lacks.
    ParticleSystem system(d.maxParticles, d.maxParticles, d.stateSize, 1);
    ASSERT_TRUE(system.setState(1, d.state()));
    EXPECT_EQ(system.surge(5, 0, 0), 5);
    system.step(1.0 / 60);
    EXPECT_EQ(system.spriteCount(), 5);
    EXPECT_FLOAT_EQ(ParticleDefinition::parse(pex(kMinimal), "x.pex").value->duration, -1) << "no end by default";
}

TEST(ParticleDefinition, BadInputIsAnErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"not XML", "<particleEmitterConfig><texture", ""},
        {"another root", "<emitter/>", "particleEmitterConfig"},
        {"no texture", pex(R"(<maxParticles value="1"/><particleLifeSpan value="1"/>)"), "texture"},
        {"an absolute texture", pex(R"(<texture name="/etc/x.png"/><maxParticles value="1"/><particleLifeSpan value="1"/>)"),
         "absolute"},
        {"no count", pex(R"(<texture name="a.png"/><particleLifeSpan value="1"/>)"), "maxParticles"},
        {"a count without value", pex(R"(<texture name="a.png"/><maxParticles/><particleLifeSpan value="1"/>)"),
         "maxParticles"},
        {"a word for a number", pex(R"(<texture name="a.png"/><maxParticles value="many"/><particleLifeSpan value="1"/>)"),
         "not a number"},
        {"a huge count", pex(R"(<texture name="a.png"/><maxParticles value="1e9"/><particleLifeSpan value="1"/>)"),
         "maxParticles"},
        {"not finite", pex(kMinimal + R"(<speed value="inf"/>)"), "speed"},
        {"nan", pex(kMinimal + R"(<gravity x="nan" y="0"/>)"), "gravity"},
        {"a colour part missing", pex(kMinimal + R"(<startColor red="1" green="1" blue="1"/>)"), "alpha"},
        {"no life", pex(R"(<texture name="a.png"/><maxParticles value="5"/><particleLifeSpan value="0"/>)"),
         "particleLifeSpan"},
        {"a negative duration", pex(kMinimal + R"(<duration value="-2"/>)"), "duration"},
        {"an endless duration", pex(kMinimal + R"(<duration value="1e30"/>)"), "duration"},
        {"deep nesting", [] {
             // Every pass wraps the text so far, so 20 passes give 20 nested elements, and the
             // root makes 21 levels.
             std::string nested;
             for (int i = 0; i < 20; ++i) nested = "<a>" + nested + "</a>";
             return pex(kMinimal + nested);
         }(), ""},
        {"too long", pex(kMinimal + std::string(2 * 1024 * 1024, ' ')), "1 MiB"},
        {"an unknown emitter type", pex(kMinimal + R"(<emitterType value="2"/>)"), "emitterType"},
        {"a huge radius", pex(kMinimal + R"(<emitterType value="1"/><maxRadius value="1e9"/>)"), "beyond"},
        {"a blend factor beyond any int", pex(kMinimal + R"(<blendFuncSource value="1e10"/>)"), "blendFuncSource"},
        {"a fractional blend factor", pex(kMinimal + R"(<blendFuncDestination value="1.5"/>)"), "blendFuncDestination"},
        {"a lifespan too small for a float",
         pex(R"(<texture name="a.png"/><maxParticles value="5"/><particleLifeSpan value="1e-50"/>)"), "particleLifeSpan"},
        {"a texture climbing out of the folder", pex(R"(<texture name="../secret.png"/><maxParticles value="1"/>)"
                                                     R"(<particleLifeSpan value="1"/>)"), "climbs"},
        {"a texture climbing past a folder", pex(R"(<texture name="sub/../../x.png"/><maxParticles value="1"/>)"
                                                 R"(<particleLifeSpan value="1"/>)"), "climbs"},
    };
    // A refused text must be reported through the result: it converts to false and its error
    // starts with the file's name. The cases share one file name, so the expected prefix is the
    // same throughout.
    for (const auto& c : cases) {
        const auto loaded = ParticleDefinition::parse(c.text, "fx/broken.pex", "fx");
        EXPECT_FALSE(loaded) << c.what;
        // rfind with start position 0 can match at the very beginning alone, which makes this a
        // "starts with" test.
        EXPECT_EQ(loaded.error.rfind("fx/broken.pex: ", 0), 0u) << c.what << ": " << loaded.error;
        EXPECT_NE(loaded.error.find(c.mentions), std::string::npos) << c.what << ": " << loaded.error;
    }
}

// One particle of the definition born at `centre` and run `frames` updates of 1/60 s: where its
// sprite is drawn, with the system's seeded draws.
struct Motion {
    std::vector<Vec2> sprites;
    // Kept so that a test can still look at the parsed fields, such as emitterRect, after the
    // system in run() is gone.
    std::shared_ptr<const ParticleDefinition> definition;
};
Motion run(const std::string& body, int frames, int particles = 1, Vec2 centre = {}) {
    const auto loaded = ParticleDefinition::parse(pex(body), "fx/motion.pex", "fx");
    EXPECT_TRUE(loaded) << loaded.error;
    // The ASSERT macros work in void functions alone, so a failed parse is recorded with EXPECT
    // and left here by hand, before the value is used. The empty Motion has no sprites.
    if (!loaded) return {};
    const auto& d = *loaded.value;
    // The generator is shared by all systems, not owned by one. Restarting it here gives equal
    // bodies equal draws, which the test comparing `born` with `moved` depends on.
    ParticleSystem::seedRandom(3);
    ParticleSystem system(particles, particles, d.stateSize, 1);
    EXPECT_TRUE(system.setState(1, d.state()));
    // The burst also makes the sprites of the newborn particles, so with `frames` 0 the result
    // shows them exactly where they were born.
    system.surge(particles, centre.x, centre.y);
    for (int i = 0; i < frames; ++i) system.step(1.0 / 60);
    Motion r{{}, loaded.value};
    // Positions are copied out because the system is local to this function.
    for (int i = 0; i < system.spriteCount(); ++i) r.sprites.push_back({system.sprite(i).x, system.sprite(i).y});
    return r;
}

// Holds no lifespan; the bodies built from it append their own, since each test needs a different
// one.
const std::string kOneParticle = R"(<texture name="spark.png"/><maxParticles value="1"/>)";

// Checks position against time for a radial emitter, and that the path shifts with the centre
// given to the burst.
TEST(ParticleDefinition, ARadialEmitterCirclesItsCentreFromTheMaximumToTheMinimumRadius) {
    // Radius 100 at birth, 40 at death a second later, a quarter turn a second: the particle
    // stands at centre - (cos, sin) * radius with y up, so at (-100, 0) first.
    const std::string radial = kOneParticle + R"(<particleLifeSpan value="1"/><emitterType value="1"/>
        <maxRadius value="100"/><minRadius value="40"/><rotatePerSecond value="90"/>
        <sourcePositionVariance x="30" y="30"/>)";
    // Half-way through the life the radius is (100 + 40) / 2 = 70 and the turn is 45 degrees, so
    // both coordinates are 70 * sqrt(0.5), about 49.5, from the centre. The file's y points up and
    // the sprite's down, hence -half for x but +half for y.
    const double half = 70 * std::sqrt(0.5);
    struct Case {
        int frames;
        Vec2 centre;
        Vec2 expected;
    } cases[] = {
        {0, {0, 0}, {-100, 0}},
        {30, {0, 0}, {static_cast<float>(-half), static_cast<float>(half)}},  // 45 degrees, radius 70
        {60, {0, 0}, {0, 40}},                                                 // 90 degrees, radius 40
        {30, {10, 20}, {static_cast<float>(10 - half), static_cast<float>(20 + half)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const Motion r = run(radial, c.frames, 1, c.centre);
        ASSERT_EQ(r.sprites.size(), 1u);
        EXPECT_NEAR(r.sprites[0].x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.sprites[0].y, c.expected.y, 1e-3);
    }
    // The radial text also carries a position variance of 30, which must not spread the births:
    // the rectangle has no width.
    const Motion born = run(radial, 0);
    EXPECT_FLOAT_EQ(born.definition->emitterRect.x1 - born.definition->emitterRect.x0, 0)
        << "a radial emitter births at its centre";
}

TEST(ParticleDefinition, GravityEmittersAccelerateAlongGravityAndAwayFromAndAroundTheCentre) {
    // Launched at 60 units a second to the right (or at rest), an acceleration of 120 adds 2 to
    // the velocity an update. A sprite shows where the particle stood before the update moved it,
    // and at the centre there is no direction to push along: by hand, after 3 updates.
    const std::string launched = kOneParticle + R"(<particleLifeSpan value="10"/><speed value="60"/>)";
    // Without a speed the particle stays on the centre until something other than a radial push
    // moves it.
    const std::string resting = kOneParticle + R"(<particleLifeSpan value="10"/>)";
    struct Case {
        const char* what;
        std::string body;
        Vec2 expected;
    } cases[] = {
        {"launched only", launched, {2, 0}},
        {"gravity along x", launched + R"(<gravity x="120" y="0"/>)", {(62 + 64) / 60.0f, 0}},
        {"gravity down, y up in the file", resting + R"(<gravity x="0" y="-120"/>)", {0, (2 + 4) / 60.0f}},
        {"radial, from the second update", launched + R"(<radialAcceleration value="120"/>)", {1 + 62 / 60.0f, 0}},
        {"tangential, anticlockwise", launched + R"(<tangentialAcceleration value="120"/>)", {2, -2 / 60.0f}},
        {"no push at the centre", resting + R"(<radialAcceleration value="120"/>)", {0, 0}},
    };
    // Three updates show two moves. With tangential acceleration the first update finds the
    // particle at the centre and adds nothing; the second finds it 1 to the right and adds 2 to
    // the upward velocity, so the third draws it at x 2, y -2/60.
    for (const auto& c : cases) {
        const Motion r = run(c.body, 3);
        ASSERT_EQ(r.sprites.size(), 1u) << c.what;
        EXPECT_NEAR(r.sprites[0].x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(r.sprites[0].y, c.expected.y, 1e-4) << c.what;
    }
}

TEST(ParticleDefinition, AccelerationsCountFromTheEmittersCentreNotTheBirthPoint) {
    // Born up to 10 to either side of the centre at rest, a radial acceleration of 120 moves each
    // particle 0.1 further out in 3 updates (2 + 4 over 60).
    const std::string body = R"(<texture name="spark.png"/><maxParticles value="8"/><particleLifeSpan value="10"/>
        <sourcePositionVariance x="10" y="0"/><radialAcceleration value="120"/>)";
    // Both runs start from the same seed, so index i is the same particle at birth and after 3
    // updates.
    const Motion born = run(body, 0, 8), moved = run(body, 3, 8);
    ASSERT_EQ(born.sprites.size(), 8u);
    ASSERT_EQ(moved.sprites.size(), 8u);
    // In the first test a variance of 10 without accelerations gave a rectangle from -10 to 10.
    // Here the births share one point and the offset is drawn in the programs, which must measure
    // the push from that point.
    EXPECT_FLOAT_EQ(born.definition->emitterRect.x1, 0) << "the programs spread the births themselves";
    for (int i = 0; i < 8; ++i) {
        const float x0 = born.sprites[static_cast<std::size_t>(i)].x;
        EXPECT_LE(std::fabs(x0), 10);
        // copysign gives the push the side the particle was born on: one born at -4 is expected at
        // -4.1, one born at 4 at 4.1.
        EXPECT_NEAR(moved.sprites[static_cast<std::size_t>(i)].x, x0 + std::copysign(0.1f, x0), 1e-4) << i;
    }
}

TEST(ParticleDefinition, TheMotionsVariancesSpreadTheParticles) {
    // Each value drawn from its middle plus or minus its variance, per particle.
    struct Case {
        const char* what;
        std::string body;
        int frames;
        // Turns a sprite's position back into the varied quantity. For the radial case x = 1 + (60
        // + a/60)/60 = 2 + a/3600, so (x - 2) * 3600 returns a: the middle value 120 gives x
        // 2.0333 and back 120.
        float (*measure)(Vec2);
        float low, high;
    } cases[] = {
        {"maxRadiusVariance", R"(<emitterType value="1"/><maxRadius value="100"/><maxRadiusVariance value="20"/>)", 0,
         [](Vec2 p) { return std::hypot(p.x, p.y); }, 80, 120},
        {"rotatePerSecondVariance", R"(<emitterType value="1"/><maxRadius value="100"/><minRadius value="100"/>
            <rotatePerSecond value="90"/><rotatePerSecondVariance value="30"/>)", 60,
         // the turn after 1 s, from the start at (-100, 0)
         [](Vec2 p) { return std::atan2(p.y, -p.x) * 180 / 3.14159265f; }, 60, 120},
        {"radialAccelVariance", R"(<speed value="60"/><radialAcceleration value="120"/><radialAccelVariance value="60"/>)",
         3, [](Vec2 p) { return (p.x - 2) * 3600; }, 60, 180},
        {"tangentialAccelVariance", R"(<speed value="60"/><tangentialAccelVariance value="60"/>)", 3,
         [](Vec2 p) { return -p.y * 3600; }, -60, 60},
    };
    for (const auto& c : cases) {
        const Motion r = run(R"(<texture name="spark.png"/><maxParticles value="40"/><particleLifeSpan value="10"/>)" + c.body,
                          c.frames, 40);
        ASSERT_EQ(r.sprites.size(), 40u) << c.what;
        // The two start at the opposite ends of the range, so the first particle inside it sets
        // both.
        float lowest = c.high, highest = c.low;
        for (const Vec2 p : r.sprites) {
            const float v = c.measure(p);
            EXPECT_GE(v, c.low - 1e-2f) << c.what;
            EXPECT_LE(v, c.high + 1e-2f) << c.what;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Staying in range would also hold if the variance were ignored. The spread must therefore
        // exceed half the range, for maxRadiusVariance more than 20 of the 40 between 80 and 120.
        EXPECT_GT(highest - lowest, (c.high - c.low) / 2) << c.what << ": the particles differ";
    }
}

TEST(ParticleDefinition, LoadingFindsTheTextureBesideTheFile) {
    const testing::TemporaryFolder folder;
    const auto path = folder.file("fire.pex");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load() reads the file.
    std::ofstream(path) << pex(kMinimal);
    const auto missing = ParticleDefinition::load(path);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(path), std::string::npos);
    EXPECT_NE(missing.error.find("spark.png"), std::string::npos);
    // One letter is no picture, yet the load below succeeds: the texture has to exist, but it is
    // not decoded here.
    std::ofstream(folder.file("spark.png")) << "x";
    const auto found = ParticleDefinition::load(path);
    ASSERT_TRUE(found) << found.error;
    EXPECT_EQ(found.value->texture, folder.file("spark.png"));
    EXPECT_FALSE(ParticleDefinition::load(folder.file("none.pex")));
}

}  // namespace
}  // namespace engine

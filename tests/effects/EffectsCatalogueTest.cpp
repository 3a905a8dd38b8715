/*
 * Builds effect programs through buildPrograms, turns them into text with opText and compares
 * them, operation by operation, with the kGolden table. The lengths inside the programs depend on
 * the device profile, so the fixture injects a 1024 x 768 device before each test and the table
 * holds for that size. A second test switches to 960 x 640 and checks that lengths halve while
 * scales stay. Teardown removes the injected facts again, so the profile does not carry over into
 * other tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/EffectsCatalogue.h"
#include "effects/OpText.h"
#include "engine/platform/Device.h"
#include "kit/KVN.h"

namespace effects {
namespace {

using Lines = std::vector<std::string>;
using testing::opText;

class EffectsCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { useProfile(1024, 768); }
    void TearDown() override {
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }
    // The facts are injected first and KVN::init runs after them, so that what init sets up
    // belongs to the new profile. A test may call this again after SetUp to change profile midway.
    static void useProfile(int w, int h) {
        engine::injectDeviceFacts(engine::DeviceFacts{w, h, "Desktop", ""});
        kit::KVN::init();
    }
};

// One row: the arguments for buildPrograms and the operation lists expected from it. An empty
// colour does not mean an uncoloured program: the fire halo row passes {} and still expects 1, 0
// and 0.2.
struct Golden {
    const char* what;
    Effect effect;
    engine::Color colour;
    bool random;
    Lines init, render;
    // Both programs number their registers in one sequence, because render reads what init stored.
    // Liquid line with random colours fills r1 to r4 in init, and render adds r5 as a temporary
    // that all three channels reuse, which makes 5.
    int registers;  // what the programs use together
};

// Shared by the fixed-colour and the random-colour row of the same effect, since the colour choice
// changes only the render program.
const Lines kLineInit = {"random r1 -20 20", "random r2 350 450", "random r3 2.5 3", "random r4 3 4.5"};
const Lines kSparkInit = {"random r1 -250 250", "random r2 -400 100", "random r3 1 2"};

// In an ease the target comes first, then the start, the end and the curve: "ease p.dy 0 r2
// linear" goes from 0 to the value in r2. A random channel is a number from 1 to 255 divided by
// 255, so it lies between about 0.004 and 1.
const Golden kGolden[] = {
    {"liquid line, red", Effect::LiquidLine, {1, 0, 0, 1}, false, kLineInit,
     {"sprite", "add sp.x sp.x r1", "ease p.dy 0 r2 linear", "ease sp.sx 2 r3 linear", "ease sp.sy 2 r4 linear",
      "set sp.r 1", "set sp.g 0", "set sp.b 0", "ease sp.opacity 1 0 ease-out"},
     4},
    {"liquid line, random colours", Effect::LiquidLine, {}, true, kLineInit,
     {"sprite", "add sp.x sp.x r1", "ease p.dy 0 r2 linear", "ease sp.sx 2 r3 linear", "ease sp.sy 2 r4 linear",
      "random r5 1 255", "div sp.r r5 255", "random r5 1 255", "div sp.g r5 255", "random r5 1 255",
      "div sp.b r5 255", "ease sp.opacity 1 0 ease-out"},
     5},
    {"liquid spark, blue", Effect::LiquidSpark, {0.003f, 0.33f, 0.9f, 1}, false, kSparkInit,
     {"sprite", "ease p.dx r1 0 ease-out", "ease p.dy r2 500 ease-out", "ease sp.sx r3 0 linear",
      "ease sp.sy r3 0 linear", "set sp.r 0.003", "set sp.g 0.33", "set sp.b 0.9"},
     3},
    {"liquid spark, random colours", Effect::LiquidSpark, {}, true, kSparkInit,
     {"sprite", "ease p.dx r1 0 ease-out", "ease p.dy r2 500 ease-out", "ease sp.sx r3 0 linear",
      "ease sp.sy r3 0 linear", "random r4 1 255", "div sp.r r4 255", "random r4 1 255", "div sp.g r4 255",
      "random r4 1 255", "div sp.b r4 255"},
     4},
    {"bomb explosion", Effect::BombMagicExplosion, {}, false,
     {"randVec r1 r2 50 50", "random r3 1 1.5", "random r4 -180 180"},
     {"sprite", "set p.dx r1", "set p.dy r2", "ease sp.sx r3 0 linear", "ease sp.sy r3 0 linear",
      "ease sp.rot 0 r4 linear", "ease sp.opacity 1 0.5 linear"},
     4},
    {"bomb wave", Effect::BombMagicWave, {}, false, {"randVec r1 r2 400 400", "random r3 0.75 0.75", "random r4 -180 180"},
     {"sprite", "ease p.dx r1 0 linear", "ease p.dy r2 0 linear", "ease sp.sx r3 0 linear", "ease sp.sy r3 0 linear",
      "set sp.rot r4"},
     4},
    {"large-bomb explosion", Effect::AtomicBombExplosion, {}, false,
     {"random r1 -700 700", "random r2 -700 700", "random r3 5 6", "random r4 -360 360"},
     {"sprite", "ease p.dx r1 0 linear", "ease p.dy r2 0 linear", "ease sp.sx r3 0 linear", "ease sp.sy r3 0 linear",
      "ease sp.rot 0 r4 linear", "ease sp.r 1 0 linear", "ease sp.g 0 1 linear", "ease sp.b 1 1 linear"},
     4},
    {"large-bomb wave", Effect::AtomicBombWave, {}, false, {},
     {"sprite", "ease sp.sx 2 20 linear", "ease sp.sy 2 20 linear", "ease sp.r 1 0 linear", "ease sp.g 0 1 linear",
      "ease sp.b 1 1 linear", "ease sp.opacity 1 0 linear"},
     0},
    {"sparking, red", Effect::Sparking, {1, 0, 0, 1}, false, {"set r1 1.25"},
     {"sprite", "ease sp.sx r1 0.01 linear", "ease sp.sy r1 0.01 linear", "set sp.r 1", "set sp.g 0", "set sp.b 0",
      "ease sp.opacity 1 0.3 linear"},
     1},
    {"fire halo", Effect::FireHalo, {}, false, {"set r1 -100", "random r2 -180 180", "random r3 1 2"},
     {"sprite", "set p.dy r1", "set sp.rot r2", "ease sp.sx r3 0 linear", "ease sp.sy r3 0 linear", "set sp.r 1",
      "set sp.g 0", "set sp.b 0.2", "ease sp.opacity 1 0 linear"},
     3},
    {"spark halo", Effect::SparkHalo, {}, false,
     {"random r1 -100 100", "random r2 -100 100", "random r3 -180 180", "random r4 0.5 0.75"},
     {"sprite", "set p.dx r1", "set p.dy r2", "set sp.rot r3", "ease sp.sx r4 0 linear", "ease sp.sy r4 0 linear",
      "set sp.r 1", "set sp.g 0.3", "set sp.b 0", "ease sp.opacity 1 0 linear"},
     4},
    {"colour flare", Effect::FlareColor, {}, false, {"set r1 -50", "random r2 -180 180", "random r3 1 1.5"},
     {"sprite", "set p.dy r1", "set sp.rot r2", "ease sp.sx r3 0 linear", "ease sp.sy r3 0 linear",
      "random sp.r 0 1", "random sp.g 0 1", "random sp.b 0 1", "ease sp.opacity 1 0 linear"},
     3},
    {"colour light, slot 4", Effect::LightColor, {0.95f, 0.31f, 0.85f, 1}, false, {"random r1 -180 180", "random r2 2 3"},
     {"sprite", "set sp.rot r1", "set sp.sx r2", "set sp.sy r2", "set sp.r 0.95", "set sp.g 0.31", "set sp.b 0.85",
      "ease sp.opacity 1 0 linear"},
     2},
};

TEST_F(EffectsCatalogueTest, EveryEntryBuildsItsOperationLists) {
    for (const Golden& g : kGolden) {
        const EffectPrograms p = buildPrograms(g.effect, g.colour, g.random);
        // Both programs are dereferenced below, so a missing one has to end the test here. The
        // row's name in each message tells which entry failed, as all rows share one loop.
        ASSERT_TRUE(p.init && p.render) << g.what;
        EXPECT_EQ(opText(*p.init), g.init) << g.what;
        EXPECT_EQ(opText(*p.render), g.render) << g.what;
        EXPECT_EQ(std::max(p.init->registersUsed(), p.render->registersUsed()), g.registers) << g.what;
    }
}

TEST_F(EffectsCatalogueTest, OnAnIPhoneProfileLengthsAreHalvedAndNothingElse) {
    useProfile(960, 640);
    const EffectPrograms line = buildPrograms(Effect::LiquidLine, {1, 0, 0, 1});
    // The sideways shift of 20 becomes 10 and the travel of 350 to 450 becomes 175 to 225. r3 and
    // r4 hold scale factors for sp.sx and sp.sy, so they keep their numbers.
    EXPECT_EQ(opText(*line.init), (Lines{"random r1 -10 10", "random r2 175 225", "random r3 2.5 3", "random r4 3 4.5"}));
    const EffectPrograms spark = buildPrograms(Effect::LiquidSpark, {1, 0, 0, 1});
    // Entry 2 is the p.dy line, after "sprite" and p.dx; its end value of 500 becomes 250.
    EXPECT_EQ(opText(*spark.render)[2], "ease p.dy r2 250 ease-out");
    EXPECT_EQ(opText(*buildPrograms(Effect::BombMagicWave).init)[0], "randVec r1 r2 200 200");
    EXPECT_EQ(opText(*buildPrograms(Effect::AtomicBombExplosion).init)[2], "random r3 5 6") << "scales stay";
}

}  // namespace
}  // namespace effects

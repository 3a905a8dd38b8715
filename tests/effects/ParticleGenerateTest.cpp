/*
 * Drives ParticleGenerate against a real layer and the global action tree, then reads the outcome
 * from the particle systems found on that layer. Calls on the helper add systems; stepping the
 * tree moves their particles and runs the timed removals, 60 steps to the second, so several tests
 * look one step before a lifetime ends and again on that step. The tree, resource root, device
 * facts and particle random generator are shared by the process, so the fixture sets them up
 * afresh for each test. The last test plays a whole game twice to compare the rules' outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effects/ParticleGenerate.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/platform/Device.h"
#include "game/GameGlobals.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngineFixture.h"
#include "kit/KVN.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Layer.h"
#include "sv/manager/ResourceManager.h"

namespace effects {
namespace {

using engine::ParticleSystem;

// A layer on the 1024 x 768 profile with the program's generated effect textures, and a
// running tree stepped by hand.
class ParticleGenerateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::actionTree().clear();
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, "Desktop", ""});
        kit::KVN::init();
        layer = sv::Layer::create();
        // A fixed seed makes every run draw the same positions and colours, so the tolerances and
        // colour counts below cannot pass one time and fail the next.
        ParticleSystem::seedRandom(11);
    }
    void TearDown() override {
        engine::actionTree().clear();
        engine::endFrame();
        // Drops the injected screen before KVN is initialised again, the same order as in SetUp,
        // so that the second init does not run under this test's 1024 x 768 facts.
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
        sv::ResourceManager::setRoot(savedRoot_);
    }

    void steps(int frames) {
        for (int i = 0; i < frames; ++i) engine::actionTree().step();
    }

    // Picks the particle systems out of all props on the layer, in draw order. The returned
    // pointers share ownership, so a test can go on reading a system after the layer has let it
    // go.
    std::vector<std::shared_ptr<ParticleSystem>> systems() const {
        std::vector<std::shared_ptr<ParticleSystem>> found;
        for (const auto& p : layer->platformLayer().propsInDrawOrder())
            if (auto s = std::dynamic_pointer_cast<ParticleSystem>(p)) found.push_back(s);
        return found;
    }
    // The effects whose deck is the cached deck of each system, in order of insertion.
    std::vector<Effect> effectsShown() const {
        std::vector<Effect> shown;
        // A system is recognised by deck identity, so this works only for systems made by the
        // fixture's helper while its caches are filled. The outer loop runs over systems, which
        // keeps the layer's order rather than the enum's.
        for (const auto& s : systems())
            for (int e = 0; e < kEffectCount; ++e)
                if (s->deck() == helper.caches().decks[e]) shown.push_back(static_cast<Effect>(e));
        return shown;
    }

    // Constructed before SetUp runs, so before the resource root and device facts are in place;
    // tests call createCache themselves, after SetUp. Being declared before the layer, it is also
    // destroyed after it.
    ParticleGenerate helper;
    std::shared_ptr<sv::Layer> layer;

private:
    std::filesystem::path savedRoot_;
};

TEST_F(ParticleGenerateTest, EachClearedValueShowsItsEffect) {
    struct Case {
        int value;
        std::vector<Effect> effects;
        bool randomColour;
    };
    const Case cases[] = {
        {4, {Effect::LiquidSpark, Effect::LiquidLine}, false},
        {game::SPECIAL_PIECE_BOMB, {Effect::BombMagicExplosion, Effect::BombMagicWave}, false},
        {game::SPECIAL_PIECE_MEGA_BOMB, {Effect::AtomicBombExplosion, Effect::AtomicBombWave}, false},
        {game::SPECIAL_PIECE_MULTI_DESTROY, {Effect::LiquidSpark, Effect::LiquidLine}, true},
        {game::SPECIAL_PIECE_MULTI_COLOR, {Effect::LiquidSpark, Effect::LiquidLine}, true},
        {0, {Effect::LiquidSpark, Effect::LiquidLine}, true},
    };
    helper.createCache(layer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The tree is never stepped in this test, so no removal comes due; without this clear the
        // systems of the previous case would be counted in the next.
        layer->platformLayer().clear();
        helper.createPieceDestroyEffect(120, -40, c.value);
        EXPECT_EQ(effectsShown(), c.effects);
        // No step is taken before looking, so a burst must already have its sprites when the call
        // returns.
        for (const auto& s : systems()) {
            ASSERT_GT(s->spriteCount(), 0);
            EXPECT_NEAR(s->sprite(0).x, 120, 21) << "born at the piece";
        }
        if (c.value == 4) {
            for (const auto& s : systems()) {
                EXPECT_FLOAT_EQ(s->sprite(0).red, 1);
                EXPECT_FLOAT_EQ(s->sprite(0).green, 0);
                EXPECT_FLOAT_EQ(s->sprite(0).blue, 0);
            }
        }
        if (c.randomColour) {
            // Red values are pooled over both systems. One colour per burst would give a single
            // value and one per system two, so more than five shows the colour varies within a
            // system.
            std::set<float> reds;
            for (const auto& s : systems())
                for (int i = 0; i < s->spriteCount(); ++i) reds.insert(s->sprite(i).red);
            EXPECT_GT(reds.size(), 5u) << "each particle draws its own colour";
        }
        if (c.value == game::SPECIAL_PIECE_BOMB) {
            for (const auto& s : systems()) EXPECT_EQ(s->priority(), 1000);
        }
    }
}

TEST_F(ParticleGenerateTest, ABurstIsRemovedAfterItsDelayAndPauseHoldsIt) {
    helper.createCache(layer);
    helper.createPieceDestroyEffect(0, 0, 2);  // spark 1.1 s, line 1.6 s
    // 1.1 s is 66 steps and 1.6 s is 96. After 65 both systems must still be there, and the next
    // step removes only the spark.
    steps(65);
    EXPECT_EQ(effectsShown(), (std::vector<Effect>{Effect::LiquidSpark, Effect::LiquidLine}));
    steps(1);
    EXPECT_EQ(effectsShown(), (std::vector<Effect>{Effect::LiquidLine})) << "the spark goes after 1.1 s";
    const auto line = systems().front();
    const int before = line->particleCount();
    const float y = line->sprite(0).y;
    engine::actionTree().setAside();
    // 120 steps are 2 s, far more than the 30 the line has left, so a removal timer that kept
    // running would show here.
    steps(120);
    EXPECT_EQ(systems().size(), 1u) << "the removal waits while the tree is set aside";
    EXPECT_EQ(line->particleCount(), before);
    EXPECT_FLOAT_EQ(line->sprite(0).y, y) << "the particles are frozen and still drawn";
    engine::actionTree().restore();
    // The steps made while set aside do not count: 66 + 29 = 95, one short of the line's 96.
    steps(29);
    EXPECT_EQ(systems().size(), 1u);
    steps(1);
    EXPECT_TRUE(systems().empty()) << "the line goes after 1.6 s";
    // The local pointer keeps the system alive after the layer drops it, which lets the test see
    // that removal also empties its sprites and releases its deck.
    EXPECT_EQ(line->spriteCount(), 0);
    EXPECT_EQ(line->deck(), nullptr);
}

TEST_F(ParticleGenerateTest, SpecialPiecesGetTheirLoopingEffects) {
    struct Case {
        int value, colorValue;
        std::optional<Effect> effect;
        engine::Color colour;
    };
    // Ordinary values such as 1 and 7 get no effect and a null result. The multi-destroy piece
    // takes its colour from colorValue, with 0 giving white; the flare row leaves its colour empty
    // because it is not compared.
    const Case cases[] = {
        {1, 0, std::nullopt, {}},
        {7, 0, std::nullopt, {}},
        {game::SPECIAL_PIECE_MULTI_DESTROY, 4, Effect::LightColor, {0.95f, 0.31f, 0.85f, 1}},
        {game::SPECIAL_PIECE_MULTI_DESTROY, 0, Effect::LightColor, {1, 1, 1, 1}},
        {game::SPECIAL_PIECE_MULTI_COLOR, 0, Effect::FlareColor, {}},
        {game::SPECIAL_PIECE_BOMB, 0, Effect::SparkHalo, {1, 0.3f, 0, 1}},
        {game::SPECIAL_PIECE_MEGA_BOMB, 0, Effect::FireHalo, {1, 0, 0.2f, 1}},
    };
    helper.createCache(layer);
    for (const Case& c : cases) {
        // Keeps the two multi-destroy rows apart in failure output, as they differ only in
        // colorValue; value 7 with colour 0 prints 700.
        SCOPED_TRACE(c.value * 100 + c.colorValue);
        layer->platformLayer().clear();
        auto object = helper.createSpecialPieceEffect(layer, c.value, c.colorValue, 0, 0);
        if (!c.effect) {
            EXPECT_EQ(object, nullptr);
            EXPECT_TRUE(systems().empty());
            continue;
        }
        ASSERT_NE(object, nullptr);
        // Unlike a burst, a looping effect is given one step before its sprites are read.
        steps(1);
        EXPECT_EQ(effectsShown(), std::vector<Effect>{*c.effect});
        const auto s = systems().front();
        ASSERT_GT(s->spriteCount(), 0);
        if (c.effect != Effect::FlareColor) {
            EXPECT_NEAR(s->sprite(0).red, c.colour.r, 1e-6);
            EXPECT_NEAR(s->sprite(0).green, c.colour.g, 1e-6);
            EXPECT_NEAR(s->sprite(0).blue, c.colour.b, 1e-6);
        }
    }
}

TEST_F(ParticleGenerateTest, ALoopingEffectFollowsItsPieceHidesAndGoesWithItsRemoval) {
    helper.createCache(layer);
    auto piece = sv::DisplayObject::create();
    piece->setLoc(200, 100);
    auto object = helper.createSpecialPieceEffect(layer, game::SPECIAL_PIECE_MULTI_COLOR, 0, 0, 0);
    object->setPriority(game::PIECE_PRIORITY - 15);
    object->follow(piece);
    steps(1);
    const auto s = systems().front();
    EXPECT_EQ(s->priority(), game::PIECE_PRIORITY - 15);
    EXPECT_NEAR(s->sprite(0).x, 200, 25) << "within the area around the piece";
    EXPECT_NEAR(s->sprite(0).y, 100, 25);

    object->stopEmitter();
    const int shown = s->particleCount();
    steps(6);
    EXPECT_LE(s->particleCount(), shown) << "a stopped emitter births nothing";
    // Births are switched on again so that the check after removeParticleObject shows the removal
    // itself stopping the emitter, not the earlier stopEmitter.
    object->startEmitter();
    steps(1);

    helper.removeParticleObject(object, 0.1);
    const int left = s->particleCount();
    // 0.1 s is six steps: the system is still on the layer after five and gone on the sixth.
    steps(5);
    EXPECT_LE(s->particleCount(), left) << "no new particle once the removal is asked";
    EXPECT_EQ(systems().size(), 1u);
    steps(1);
    EXPECT_TRUE(systems().empty()) << "gone 0.1 s later";
    helper.removeParticleObject(nullptr, 0.1);  // a missing record does nothing
}

TEST_F(ParticleGenerateTest, SparkingPulsesForItsPlayTimeThenGoes) {
    struct Case {
        std::optional<double> r, g, b;
        float red, green;
    };
    // Only the last row, with all three components given and a non-zero red, keeps its green of 0.
    // A missing blue, as in {1, 0, nullopt}, or a red of 0 gives red 1 and green 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 1, 1},
        {0, 1, 0, 1, 1},
        {1, 0, std::nullopt, 1, 1},
        {1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        engine::actionTree().clear();
        layer->platformLayer().clear();
        helper.createSparkingEffect(layer, 10, 20, 1, c.r, c.g, c.b);
        steps(1);
        const auto s = systems().front();
        EXPECT_EQ(s->priority(), 70);
        EXPECT_FLOAT_EQ(s->sprite(0).x, 10) << "born at the point";
        EXPECT_FLOAT_EQ(s->sprite(0).red, c.red);
        EXPECT_FLOAT_EQ(s->sprite(0).green, c.green);
    }
    // The loop clears the tree and layer before each case, so the only system left is the last
    // case's, one step old.
    const auto s = systems().front();
    // Births are 12 steps apart, on steps 1, 13, 25 and 37, and 1 + 36 lands on the fourth.
    steps(36);
    EXPECT_EQ(s->particleCount(), 4) << "one every 0.2 s: at 0, 0.2, 0.4 and 0.6 s";
    steps(63);
    EXPECT_EQ(s->particleCount(), 0) << "the emitter stopped after 1 s, the last particle died";
    // 1 s of play and 1.1 s of waiting make 126 steps; 1 + 36 + 63 + 25 = 125 stops just short.
    steps(25);
    EXPECT_EQ(systems().size(), 1u);
    steps(1);
    EXPECT_TRUE(systems().empty()) << "the system goes 1.1 s after the emitter stops";
}

TEST_F(ParticleGenerateTest, ASecondCacheBuildsOnlyTheSparkingRenderPrograms) {
    helper.createCache(layer);
    // Must be a copy: createCache changes the helper's caches in place, so a reference would
    // compare the second state with itself.
    const ParticleGenerate::Caches first = helper.caches();
    helper.createCache(layer);
    const ParticleGenerate::Caches& second = helper.caches();
    for (int e = 0; e < kEffectCount; ++e) {
        SCOPED_TRACE(e);
        ASSERT_NE(first.decks[e], nullptr);
        EXPECT_EQ(first.decks[e], second.decks[e]);
        EXPECT_EQ(first.inits[e], second.inits[e]);
        if (e != static_cast<int>(Effect::Sparking)) {
            EXPECT_EQ(first.renders[e], second.renders[e]);
        }
    }
    const auto& sparking = static_cast<std::size_t>(Effect::Sparking);
    for (const char* slot : {"1", "2"}) EXPECT_NE(first.renders[sparking].at(slot), second.renders[sparking].at(slot));
    EXPECT_EQ(first.renders[static_cast<int>(Effect::LiquidLine)].size(), 8u) << "seven colours and the random one";
    EXPECT_EQ(first.renders[static_cast<int>(Effect::LightColor)].size(), 8u);
}

TEST_F(ParticleGenerateTest, EffectsOutliveTheCachesAndTheModule) {
    auto owned = std::make_unique<ParticleGenerate>();
    owned->createCache(layer);
    owned->createPieceDestroyEffect(0, 0, game::SPECIAL_PIECE_MEGA_BOMB);
    auto object = owned->createSpecialPieceEffect(layer, game::SPECIAL_PIECE_BOMB, 0, 0, 0);
    owned->createSparkingEffect(layer, 0, 0, 1, std::nullopt, std::nullopt, std::nullopt);
    owned->destroyCache();
    for (int e = 0; e < kEffectCount; ++e) EXPECT_EQ(owned->caches().decks[e], nullptr);
    steps(10);
    // Two systems from the mega bomb's burst, one halo and one sparking. They are counted through
    // the layer, since effectsShown compares with the fixture helper's decks, not with those of
    // owned.
    EXPECT_EQ(systems().size(), 4u) << "effects in play go on";
    for (const auto& s : systems()) EXPECT_GT(s->spriteCount(), 0);
    // The halo loops, so its removal is asked for while the module still exists. The timers of all
    // four must then run on without it.
    owned->removeParticleObject(object, 0.1);
    owned.reset();
    steps(200);
    EXPECT_TRUE(systems().empty()) << "each went at its own time";

    // After the caches are gone the next effect builds what it needs again.
    helper.createPieceDestroyEffect(layer, 0, 0, 3);
    // createCache was not called on this helper in this test, which is why the call above passes
    // the layer; the deck and the "pieces-green" program for value 3 come from building on demand.
    EXPECT_NE(helper.caches().decks[static_cast<int>(Effect::LiquidLine)], nullptr);
    EXPECT_EQ(helper.caches().renders[static_cast<int>(Effect::LiquidLine)].count("pieces-green"), 1u);
}

TEST_F(ParticleGenerateTest, InstallingWiresTheGlobal) {
    installParticleHelper();
    // The cast gives null both for an empty port and for another implementation, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<ParticleGenerate*>(game::globals().particleHelper), nullptr);
    game::resetGlobals();
}

// The effects draw from the presentation generator: a seeded game plays the same with them.
TEST_F(ParticleGenerateTest, ASeededGamePlaysTheSameWithAndWithoutEffects) {
    const game::test::GameSetup setup{game::GAME_MODE_ARCADE,
                                      {"1111.....", ".........", ".........", "...232...", "...3B3...", "...242...",
                                       ".........", ".........", "5.......1"}};
    // Plays one fixed script on a fresh engine and returns its final state. The rules draw from
    // the fixture's own generator, and only the particle port differs between runs. The checks
    // inside are EXPECT because ASSERT needs a function returning void.
    auto play = [&](game::ParticleHelperPort* effects) {
        game::test::EngineFixture f;
        game::LinesEngineOptions options = game::defaultLinesEngineOptions();
        options.rulesRandom = f.random;
        game::LinesEnginePorts ports = f.ports.ports();
        if (effects) ports.particleHelper = effects;
        f.engine.init(setup.gameMode, ports, options);
        // The saved board has to be in place before continueGame, which resumes from it.
        f.ports.savedGame = game::test::saveDataFrom(setup);
        f.ports.flags["showedFirstHelp"] = f.ports.flags["showedMatch4Help"] = true;
        f.engine.continueGame();
        // Squares are {row, column}: the 1 in the bottom right corner moves beside the four in the
        // top row and makes five. Each stepUntilReady lets the board settle before the next
        // command.
        EXPECT_TRUE(f.move({8, 8}, {0, 4}));
        EXPECT_GT(f.stepUntilReady(), 0);
        EXPECT_TRUE(f.engine.explodeBomb(4, 4, false));
        EXPECT_GT(f.stepUntilReady(), 0);
        EXPECT_TRUE(f.move({8, 0}, {8, 1}));
        EXPECT_GT(f.stepUntilReady(), 0);
        return game::test::snapshotOf(f.engine);
    };
    const auto without = play(nullptr);
    helper.createCache(layer);
    const auto with = play(&helper);
    // Without this check the comparison would also pass if the second game had shown no effects at
    // all.
    EXPECT_FALSE(systems().empty()) << "the game showed effects";
    EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace effects

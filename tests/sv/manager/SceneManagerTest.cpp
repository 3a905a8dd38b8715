/*
 * Takes a sv::SceneManager through openings, replacements and closings of scenes and checks the
 * order of the handlers' hooks, the length of transitions in frames, the refusals and what is
 * drawn. The fixture's handlers write their hooks to log and the manager's warnings go to
 * logLines, so a test clears the logs, makes a change, steps frames and compares. A change with a
 * transition does part of its work inside the call and the rest while the transition runs or ends.
 * Until then openScene and closeScene are refused, so a test lets one transition finish before it
 * starts the next.
 */
#include <gtest/gtest.h>

#include "../SceneFixture.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/util/Failure.h"

namespace {

using Log = std::vector<std::string>;

// One change of scenes: what runs inside the call, how long the transition takes and what runs
// at its end.
struct ChangeCase {
    const char* what;
    // Brings the manager to the starting stack; may be null, and its transitions are run out
    // before the change is made.
    std::function<void(sv::SceneManager&)> before;
    std::function<void(sv::SceneManager&)> change;
    // The hooks logged by the time the call returns.
    Log atOnce;
    // Steps from the call to the end of the transition, kStart included; 0 means that no
    // transition may be running after the call, and then atEnd is not compared.
    int frames;
    // All that is logged after the call has returned, from the first step to the last.
    Log atEnd;
};

// A transition's run begins at its task's first step, the frame after the call, and then takes
// exactly its time.
constexpr int kStart = 1;
// 1 + 24 = 25 steps. Sixty steps make a second, as the one-second popOut further down shows, so
// the run itself is 0.4 s.
constexpr int kPopFrames = kStart + 24;
// A fade has two halves of 24 frames, the old scene going out and then the new one coming in: 1 +
// 48 = 49 steps.
constexpr int kFadeFrames = kStart + 48;

class SceneManagerTest : public SceneFixture {};

TEST_F(SceneManagerTest, ChangesCallTheHooksInTheirOrderAtTheirTransitionTimes) {
    const auto openA = [](sv::SceneManager& m) { m.openScene("A"); };
    const auto openAB = [](sv::SceneManager& m) {
        m.openScene("A");
        m.openScene("B", with("popIn"));
    };
    const std::vector<ChangeCase> cases = {
        {"first opening, no transition", nullptr, openA, {"A.onCreate", "A.onVisible(true)", "A.onStart", "A.onResume"}, 0, {}},
        {"open over with popIn", openA, [](auto& m) { m.openScene("B", with("popIn")); },
         {"A.onPause", "B.onCreate"}, kPopFrames, {"B.onVisible(true)", "B.onStart", "B.onResume"}},
        {"replace with fade", openA, [](auto& m) { m.openNextScene("B", with("fade")); },
         {"A.onPause", "A.onStop", "B.onCreate"}, kFadeFrames,
         {"A.onVisible(true)", "A.onVisible(false)", "B.onVisible(true)", "A.onDestroy", "B.onStart", "B.onResume"}},
        {"replace without transition", openA, [](auto& m) { m.openNextScene("B"); },
         {"A.onPause", "A.onStop", "B.onCreate", "A.onVisible(false)", "B.onVisible(true)", "A.onDestroy", "B.onStart",
          "B.onResume"},
         0, {}},
        {"close with popOut", openAB, [](auto& m) { m.closeScene(with("popOut")); }, {"B.onStop"}, kPopFrames,
         {"B.onVisible(false)", "B.onDestroy", "A.onResume"}},
        {"close without transition", openAB, [](auto& m) { m.closeScene(); },
         {"B.onStop", "B.onVisible(false)", "A.onVisible(true)", "B.onDestroy", "A.onResume"}, 0, {}},
        {"fade of sec 1 lasts 2 s", openA,
         [](auto& m) {
             auto p = with("fade");
             // For a fade sec is the length of one half, so 1 gives 60 frames out and 60 in, the
             // 120 expected below.
             p->sec = 1;
             m.openNextScene("B", p);
         },
         {"A.onPause", "A.onStop", "B.onCreate"}, kStart + 120,
         {"A.onVisible(true)", "A.onVisible(false)", "B.onVisible(true)", "A.onDestroy", "B.onStart", "B.onResume"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty stack. The framework has already called SetUp once and will
        // call TearDown once more after the body, so this order keeps the calls paired.
        TearDown();
        SetUp();
        if (c.before) {
            c.before(*manager);
            // openAB leaves a popIn running; without this wait the change under test would be
            // refused.
            framesUntilIdle();
        }
        log.clear();
        c.change(*manager);
        EXPECT_EQ(log, c.atOnce);
        log.clear();
        if (c.frames == 0) {
            EXPECT_FALSE(manager->isTransitioning());
            continue;
        }
        // Pins the exact length: for 25 frames the transition must still run after 24 steps and be
        // over after the 25th.
        stepFrames(c.frames - 1);
        ASSERT_TRUE(manager->isTransitioning());
        stepFrames(1);
        EXPECT_FALSE(manager->isTransitioning());
        // The visibility changes of a transition come while it runs; the rest at its end.
        EXPECT_EQ(log, c.atEnd);
    }
}

TEST_F(SceneManagerTest, ChangesDuringATransitionAreRefusedWithTheWarningAndInputAndFramesReachNoScene) {
    manager->openScene("A");
    const auto layer = sv::Layer::create({{"scene", manager->getCurrentScene()}, {"touchEnabled", true}});
    int layerTouches = 0;
    layer->addEventListener(sv::Event::TOUCH_DOWN, [&](sv::Event&) { ++layerTouches; });
    stepFrames(3);
    // One call per step while no transition runs; the count must still be 3 after the ten steps of
    // the fade below.
    EXPECT_EQ(enterFrames["A"], 3);

    ASSERT_NE(manager->openNextScene("B", with("fade")), nullptr);
    stepFrames(10);
    logLines.clear();
    log.clear();
    EXPECT_EQ(manager->openScene("C", with("popIn")), nullptr);
    EXPECT_EQ(manager->closeScene(), nullptr);
    // Goes to the middle of a 1024 x 768 screen, where the touch would reach both the layer and
    // the scene if input were let through.
    touch(sv::Event::TOUCH_DOWN, 2, 512, 384);
    touch(sv::Event::TOUCH_UP, 2, 512, 384);
    input->onKeyboard(13, true);
    EXPECT_EQ(logLines, (Log{"[warn]\tSceneManager\topenScene()\tScene transitioning!",
                             "[warn]\tSceneManager\tcloseScene()\tScene transitioning!"}));
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(layerTouches, 0);
    EXPECT_EQ(made["C"], 0);
    EXPECT_EQ(enterFrames["A"], 3);
    EXPECT_EQ(enterFrames["B"], 0);

    // Inside the completion's onStart the transition has not ended yet.
    onStart = [this](RecordingHandler& h) {
        // B's onStart is called by the end of the fade, while the manager still counts as
        // transitioning, so a handler can't open a scene from there. The refusal adds the third
        // warning to the two from above.
        if (h.name() == "B") {
            EXPECT_EQ(manager->openScene("C"), nullptr);
        }
    };
    framesUntilIdle();
    EXPECT_EQ(logLines.size(), 3u);
    EXPECT_EQ(manager->getCurrentScene()->getName(), "B");
    log.clear();
    touch(sv::Event::TOUCH_DOWN, 2, 512, 384);
    EXPECT_EQ(log, Log{"B.onTouchDown"});
    // The step that ended the fade gave B no frame of its own, so two more steps make exactly 2.
    stepFrames(2);
    EXPECT_EQ(enterFrames["B"], 2);
}

TEST_F(SceneManagerTest, EveryOpeningGetsAFreshHandlerAndAnOpenNameIsNotOpenedAgain) {
    onCreate = [](RecordingHandler& h, sv::SceneParams&) { ++h.opened; };
    manager->openScene("A");
    auto first = std::dynamic_pointer_cast<RecordingHandler>(manager->getCurrentScene()->getSceneHandler());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->opened, 1);
    // Watches the first handler without keeping it alive; the strong pointer has to be reset
    // before the check for expiry means anything.
    std::weak_ptr<sv::SceneHandler> firstHandler = first;

    log.clear();
    // The name is looked for among the open scenes before anything is touched: no hook runs, not
    // even A's onPause, and no transition starts.
    EXPECT_EQ(manager->openScene("A", with("popIn")), nullptr);
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(manager->isTransitioning());

    // Replacing A keeps the count at 1 and frees its name, so the next call can open A again with
    // a second handler, whose own counter starts anew.
    manager->openNextScene("B");
    EXPECT_EQ(manager->getScenesCount(), 1);
    manager->openNextScene("A");
    const auto second = std::dynamic_pointer_cast<RecordingHandler>(manager->getCurrentScene()->getSceneHandler());
    EXPECT_EQ(second->opened, 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(made["A"], 2);
    // The first opening's handler went with its scene.
    first.reset();
    EXPECT_TRUE(firstHandler.expired());
}

TEST_F(SceneManagerTest, RenderListDrawsBackgroundScenesAndFrontLayersAndHidesCoveredFullScenes) {
    manager->openScene("A");
    const auto a = manager->getCurrentScene();
    const auto aLayer = sv::Layer::create();
    aLayer->setScene(a);
    auto params = with("popIn");
    // Marks B as covering the whole screen, which lets the manager stop drawing A once B has fully
    // arrived.
    params->fullScene = true;
    const auto b = manager->openScene("B", params);
    const auto bLayer = sv::Layer::create();
    bLayer->setScene(b);
    const auto front = sv::Layer::create();
    const auto back = sv::Layer::create();
    EXPECT_TRUE(manager->addFrontLayer(front));
    EXPECT_FALSE(manager->addFrontLayer(front));
    EXPECT_TRUE(manager->addBackgroundLayer(back));
    // The result is the layer's place in the front list counted from 1, and 0 for a layer that
    // isn't in it. Further down bLayer, added after front, gives 2, and front, then alone, gives
    // 1.
    EXPECT_EQ(manager->removeFrontLayer(sv::Layer::create()), 0);

    const auto platform = [](const std::shared_ptr<sv::Layer>& l) {
        return std::static_pointer_cast<engine::Layer>(l->platformObject()).get();
    };
    const auto drawn = [&] {
        std::vector<const engine::Layer*> layers;
        // Entries hold a layer or a nested list, so the walk goes down into lists in place and
        // yields the layers in drawing order, bottom first. It is a std::function because it calls
        // itself.
        std::function<void(const engine::RenderList&)> walk = [&](const engine::RenderList& list) {
            for (const auto& e : list.entries) {
                if (e.layer) layers.push_back(e.layer.get());
                if (e.list) walk(*e.list);
            }
        };
        walk(*manager->getRenderList());
        return layers;
    };
    stepFrames(1);
    // While B is still popping in it doesn't cover A yet, so both are drawn, between the
    // background and the front layers.
    EXPECT_EQ(drawn(), (std::vector<const engine::Layer*>{platform(back), platform(aLayer), platform(bLayer), platform(front)}));
    framesUntilIdle();
    EXPECT_TRUE(a->isHidden);
    EXPECT_EQ(drawn(), (std::vector<const engine::Layer*>{platform(back), platform(bLayer), platform(front)}));
    // A layer of a scene that is a front layer as well (a modal screen's) is drawn once, above every scene.
    EXPECT_TRUE(manager->addFrontLayer(bLayer));
    stepFrames(1);
    // bLayer leaves its place among B's layers and comes last, as front layers are drawn in the
    // order they were added.
    EXPECT_EQ(drawn(), (std::vector<const engine::Layer*>{platform(back), platform(front), platform(bLayer)}));
    EXPECT_EQ(manager->removeFrontLayer(bLayer), 2);

    manager->closeScene();
    EXPECT_EQ(manager->removeFrontLayer(front), 1);
    stepFrames(1);
    EXPECT_FALSE(a->isHidden);
    EXPECT_EQ(drawn(), (std::vector<const engine::Layer*>{platform(back), platform(aLayer)}));
    // The test still holds the layer, but closing B has cut its link to the scene.
    EXPECT_EQ(bLayer->getScene(), nullptr);
}

TEST_F(SceneManagerTest, PopInStartsAtHalfSizeTransparentAndEndsAtRest) {
    manager->openScene("A");
    const auto b = manager->openScene("B", with("popIn"));
    stepFrames(1);
    // The tolerances leave room for one frame of progress: a linear twenty-fourth would be about
    // 0.021 of scale and 0.042 of alpha.
    EXPECT_NEAR(b->getScl().x, 0.5, 0.03);
    EXPECT_NEAR(b->getColor().a, 0.0, 0.06);
    EXPECT_TRUE(manager->findSceneByName("A")->isVisible());
    framesUntilIdle();
    // At rest the scale must be exactly 1, with nothing left over from the last step of the
    // animation.
    EXPECT_DOUBLE_EQ(b->getScl().x, 1.0);
    EXPECT_FLOAT_EQ(b->getColor().a, 1.0f);

    // Sets the length used by transitions that are given no sec of their own, so the popOut takes
    // 1 + 60 = 61 steps.
    sv::SceneAnimation::setDefaultSecond(1);
    manager->closeScene(with("popOut"));
    EXPECT_EQ(framesUntilIdle(), kStart + 60);
}

TEST_F(SceneManagerTest, FadeSwitchesScenesWhenItsFirstHalfEnds) {
    manager->openScene("A");
    const auto a = manager->getCurrentScene();
    const auto b = manager->openNextScene("B", with("fade"));
    log.clear();
    // 24 steps, one short of the end of the first half: A is still faintly visible and no switch
    // has been logged.
    stepFrames(kStart + 23);
    EXPECT_EQ(log, Log{"A.onVisible(true)"});
    EXPECT_GT(a->getColor().a, 0);
    stepFrames(1);
    EXPECT_EQ(log, (Log{"A.onVisible(true)", "A.onVisible(false)", "B.onVisible(true)"}));
    // At the switch both scenes are fully transparent, so the exchange itself can't be seen.
    EXPECT_EQ(a->getColor().a, 0);
    EXPECT_EQ(b->getColor().a, 0);
    // 24 + 1 + 23 = 48 steps so far; the next is the 49th and last of kFadeFrames.
    stepFrames(23);
    EXPECT_LT(b->getColor().a, 1);
    EXPECT_TRUE(manager->isTransitioning());
    stepFrames(1);
    EXPECT_EQ(b->getColor().a, 1);
    EXPECT_FALSE(manager->isTransitioning());
}

// A 1024 x 768 scene A replaced by B: halfway through, both are halfway along their way; at the
// end A is out of the render list and B rests at the origin, opaque.
TEST_F(SceneManagerTest, SlidesAndCrossFadeCarryBothScenesToTheirEnds) {
    struct Case {
        const char* name;
        // Half of 1024 x 768 is 512 and 384. Sliding to the left, A has gone from 0 to -512 while
        // B has come from 1024 to 512, so the two stay edge to edge.
        double aX, aY, bX, bY;  // locations halfway
        float alpha;             // of both halfway
        int frames;
    };
    const Case cases[] = {
        {"slideToLeft", -512, 0, 512, 0, 1, kPopFrames},  {"slideToRight", 512, 0, -512, 0, 1, kPopFrames},
        {"slideToTop", 0, -384, 0, 384, 1, kPopFrames},   {"slideToBottom", 0, 384, 0, -384, 1, kPopFrames},
        {"crossFade", 0, 0, 0, 0, 0.5f, kPopFrames},      {"changeNow", 0, 0, 0, 0, 1, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto a = manager->openScene("A");
        a->setSize(1024, 768);
        const auto b = manager->openNextScene("B", with(c.name));
        // changeNow is over after its single step and has no halfway point to look at.
        if (c.frames > kStart) {
            // The start step and 12 of the 24 frames of the run, exactly half.
            stepFrames(kStart + 12);
            EXPECT_NEAR(a->getLoc().x, c.aX, 1e-3);
            EXPECT_NEAR(a->getLoc().y, c.aY, 1e-3);
            EXPECT_NEAR(b->getLoc().x, c.bX, 1e-3);
            EXPECT_NEAR(b->getLoc().y, c.bY, 1e-3);
            EXPECT_NEAR(a->getColor().a, c.alpha, 1e-3);
            EXPECT_NEAR(b->getColor().a, c.alpha, 1e-3);
            EXPECT_TRUE(a->isVisible());
        }
        // What remains after the halfway check is 25 - 1 - 12 = 12 steps; changeNow needs its one.
        EXPECT_EQ(framesUntilIdle(), c.frames > kStart ? c.frames - kStart - 12 : kStart);
        EXPECT_FALSE(a->isVisible());
        EXPECT_EQ(sv::PropertyUtil::getProperty(*a, "visible").flag(), false);
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getLoc().x, 0);
        EXPECT_EQ(b->getLoc().y, 0);
        EXPECT_EQ(b->getColor().a, 1);
        EXPECT_EQ(manager->getCurrentScene(), b);
    }
}

// A dialog closed at once, without a transition, takes the dimming off the scene it uncovers;
// one closed with a transition leaves it.
TEST_F(SceneManagerTest, ClosingWithoutATransitionClearsTheUncoveredScenesDimmedLayer) {
    for (const char* animation : {"", "popOut"}) {
        SCOPED_TRACE(animation);
        TearDown();
        SetUp();
        const auto a = manager->openScene("A");
        // The closing knows the dimming layer by this name, and it must belong to A, the scene
        // that is uncovered.
        const auto dimmed = sv::Layer::create({{"scene", a}, {"name", sv::SceneAnimation::DIMMED_LAYER_NAME}});
        dimmed->setColor(0, 0, 0, 0.5);
        manager->openScene("B");
        manager->closeScene(with(animation));
        framesUntilIdle();
        // 0.5 has an exact float value, so comparing for equality is sound here.
        EXPECT_EQ(dimmed->getColor().a, *animation ? 0.5f : 0.0f);
    }
}

// A listener that closes its own scene at once: the scene, its layers and their router go while
// the touch is being dispatched through them.
TEST_F(SceneManagerTest, AClickThatClosesItsOwnSceneEndsEveryDispatchSafely) {
    manager->openScene("A");
    const auto dialog = manager->openScene("B");
    auto layer = sv::Layer::create();
    layer->setScene(dialog);
    layer->setTouchEnabled(true);
    auto button = sv::Sprite::create();
    button->setTexture(engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
    button->setSize(100, 100);
    button->setLayer(layer);
    int clicks = 0;
    button->addEventListener(sv::Event::TOUCH_UP, [&](sv::Event& e) {
        ++clicks;
        // Without a transition B is stopped and destroyed inside this call, so the rest of the
        // listener and the dispatchers that called it go on after their scene is gone.
        manager->closeScene();
        e.stop();
    });
    std::weak_ptr<sv::Layer> weakLayer = layer;
    std::weak_ptr<sv::Scene> weakDialog = dialog;
    // Gives up the test's own hold, so that closing the scene can really free the layer during the
    // dispatch.
    layer.reset();

    touch(sv::Event::TOUCH_DOWN, 2, 512, 384);
    log.clear();
    touch(sv::Event::TOUCH_UP, 2, 512, 384);
    EXPECT_EQ(clicks, 1);
    // The same hooks as in any close without a transition, and no touch hook among them: the
    // stopped touch reaches neither B nor the uncovered A.
    EXPECT_EQ(log, (Log{"B.onStop", "B.onVisible(false)", "A.onVisible(true)", "B.onDestroy", "A.onResume"}));
    EXPECT_EQ(manager->getCurrentScene()->getName(), "A");
    stepFrames(1);
    button.reset();
    EXPECT_TRUE(weakLayer.expired());
    // The test still holds dialog, so it is the emptied list of children that shows the scene has
    // let go of its content.
    EXPECT_TRUE(weakDialog.expired() || weakDialog.lock()->getChildren().empty());
}

// At the program's end every open scene goes at once, top first, also in the middle of a
// transition, whose end then finds nothing left to do.
TEST_F(SceneManagerTest, ClosingAllScenesDestroysEachTopFirstAndAbandonsARunningTransition) {
    struct Case {
        const char* what;
        std::function<void(sv::SceneManager&)> change;
        // The visibility hooks are left out when all scenes close. In the last two cases B.onStop
        // already ran when the change began and is logged once more here.
        Log closed;
    };
    const Case cases[] = {
        {"at rest", [](sv::SceneManager&) {}, {"B.onStop", "B.onDestroy", "A.onStop", "A.onDestroy"}},
        {"opening with a fade", [](sv::SceneManager& m) { m.openScene("C", with("fade")); },
         {"C.onStop", "C.onDestroy", "B.onStop", "B.onDestroy", "A.onStop", "A.onDestroy"}},
        {"replacing with a fade", [](sv::SceneManager& m) { m.openNextScene("C", with("fade")); },
         {"C.onStop", "C.onDestroy", "B.onStop", "B.onDestroy", "A.onStop", "A.onDestroy"}},
        {"closing with a pop", [](sv::SceneManager& m) { m.closeScene(with("popOut")); },
         {"B.onStop", "B.onDestroy", "A.onStop", "A.onDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        manager->openScene("A");
        manager->openScene("B");
        c.change(*manager);
        // 11 steps, well inside the shortest of these transitions, which takes 25.
        stepFrames(kStart + 10);
        log.clear();
        manager->closeAllScenes();
        EXPECT_EQ(log, c.closed);
        EXPECT_EQ(manager->getScenesCount(), 0);
        EXPECT_EQ(manager->getCurrentScene(), nullptr);
        EXPECT_FALSE(manager->isTransitioning());
        EXPECT_TRUE(manager->getRenderList()->entries.empty());
        log.clear();
        // More steps than any of the abandoned transitions had left, so a late completion would
        // show up in the log.
        stepFrames(kFadeFrames);
        EXPECT_EQ(log, Log{});
        // The manager stays usable and the name A is free again.
        EXPECT_NE(manager->openScene("A"), nullptr);
    }
}

TEST_F(SceneManagerTest, OrderingAndClosingABuriedSceneKeepTheStackInStep) {
    manager->openScene("A");
    manager->openScene("B");
    manager->openScene("C");
    // Gives the stack from bottom to top, then the current scene: "BCA>A" means that A is on top
    // and current.
    const auto names = [this] {
        std::string all;
        for (const auto& s : manager->getScenes()) all += s->getName();
        return all + ">" + manager->getCurrentScene()->getName();
    };
    log.clear();
    manager->orderToFront("A");
    EXPECT_EQ(names(), "BCA>A");
    manager->orderToBack("C");
    EXPECT_EQ(names(), "CBA>A");
    // Reordering changes only the places: no scene is paused, resumed or shown by it.
    EXPECT_EQ(log, Log{});

    // A scene below the current one closes without touching the current one's place.
    auto params = std::make_shared<sv::SceneParams>();
    params->closingScene = std::string("B");
    // The result is the scene that is current after the closing, not the one that was closed.
    EXPECT_EQ(manager->closeScene(params), manager->findSceneByName("A"));
    EXPECT_EQ(names(), "CA>A");
    // A was paused when B opened over it and orderToFront did not resume it; this closing does,
    // with no visibility hook, since A was not hidden by B.
    EXPECT_EQ(log, (Log{"B.onStop", "B.onVisible(false)", "B.onDestroy", "A.onResume"}));
}

TEST_F(SceneManagerTest, FactoryAndManagerRefuseWhatCannotBeMade) {
    sv::SceneParams params;
    sv::SceneFactory factory;
    EXPECT_THROW(
        try { factory.createScene("", params); } catch (const sv::AssertionFailed& e) {
            EXPECT_STREQ(e.what(), "name is nil!");
            // Thrown on so that EXPECT_THROW sees it; the inner catch is there only to compare the
            // text.
            throw;
        },
        sv::AssertionFailed);
    EXPECT_THROW(
        try { manager->setSceneFactory(nullptr); } catch (const sv::AssertionFailed& e) {
            EXPECT_STREQ(e.what(), "sceneFactory is nil!");
            throw;
        },
        sv::AssertionFailed);
    EXPECT_EQ(manager->closeScene(), nullptr);
    auto closing = std::make_shared<sv::SceneParams>();
    closing->closingScene = std::string("A");
    manager->openScene("B");
    // A name that isn't open closes nothing; in particular the current scene B is not taken
    // instead.
    EXPECT_EQ(manager->closeScene(closing), nullptr);
    EXPECT_EQ(manager->getScenesCount(), 1);
}

}  // namespace

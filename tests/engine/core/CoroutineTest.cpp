/*
 * Runs coroutines as actions in the running tree and checks in which frame their bodies go on
 * after yielding, waiting or being woken. Bodies log the frame or count their passes, and the
 * tests step the tree between checks. The tree owns a started coroutine, so its result may be
 * ignored, and dropping it from the tree destroys the suspended body with all it holds.
 */
#include "engine/core/Coroutine.h"
#include "engine/core/Timer.h"

#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Task;

class CoroutineTest : public TreeFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(CoroutineTest, YieldGoesOnAtTheNextFrameAndTheBodyEndsTheAction) {
    auto co = engine::startCoroutine([this]() -> Task {
        for (int i = 0; i < 3; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(frame));
            co_await engine::nextFrame();
        }
    });
    bool ended = false;
    co->onEnd([&] { ended = true; });
    // Starting runs none of the body: its first part waits for frame 1.
    EXPECT_TRUE(log.empty());
    stepTo(3);
    EXPECT_EQ(log, (std::vector<std::string>{"step0@1", "step1@2", "step2@3"}));
    EXPECT_FALSE(ended);
    // The third yield is still pending after frame 3. Frame 4 leaves the loop, and only then does
    // the action end.
    stepTo(4);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(co->isDone());
}

TEST_F(CoroutineTest, WaitForActionGoesOnTheFrameAfterItEndsOrIsStopped) {
    std::shared_ptr<engine::Timer> stopped;
    auto co = engine::startCoroutine([this, &stopped]() -> Task {
        auto timer = std::make_shared<engine::Timer>(0.5);
        // Started in frame 1, the timer advances from frame 2 on and ends in frame 31, so the body
        // goes on in 32.
        timer->start();
        co_await engine::waitFor(timer);
        log.push_back("timer@" + std::to_string(frame));
        stopped = std::make_shared<engine::Timer>(100.0);
        stopped->start();
        co_await engine::waitFor(stopped);
        log.push_back("stopped@" + std::to_string(frame));
        co_await engine::waitFor(stopped);  // not busy: goes straight on
        co_await engine::waitFor(nullptr);
        log.push_back("done@" + std::to_string(frame));
    });
    // A timer ahead of the coroutine in the tree ends in the same frame as the one the
    // coroutine starts; the coroutine still goes on only in the frame after.
    stepTo(40);
    EXPECT_EQ(log, std::vector<std::string>{"timer@32"});
    ASSERT_NE(stopped, nullptr);
    // This stop falls between frames 40 and 41, so the waiting body goes on in 41. The two waits
    // after it do not suspend, which is why "done" carries the same frame.
    stopped->stop();
    stepTo(50);
    EXPECT_EQ(log, (std::vector<std::string>{"timer@32", "stopped@41", "done@41"}));
}

TEST_F(CoroutineTest, AWokenBodyGoesOnInTheSameFrameAndOnlyOnce) {
    std::shared_ptr<engine::Coroutine> co;
    // The pointer is captured by reference because the coroutine is created only later. It must be
    // set before any timer using this callback ends.
    const auto wake = [&co] { co->wake(); };
    auto ahead = std::make_shared<engine::Timer>(0.25);  // stepped before the coroutine
    ahead->onEnd(wake);
    ahead->start();
    co = engine::startCoroutine([&]() -> Task {
        const auto at = [&](std::string what) { log.push_back(what.append("@").append(std::to_string(frame))); };
        at("begin");
        co_await engine::waitFor(ahead);
        // Without the wake the wait would go on at frame 16. The callback runs the body in frame
        // 15, where the timer ends.
        at("ahead");
        co_await engine::nextFrame();  // woken before its step, the body is not stepped again that frame
        at("next");
        auto under = std::make_shared<engine::Timer>(0.25);  // ends in the coroutine's own pass
        under->onEnd(wake);
        // As a child of the coroutine the timer starts in frame 16 and gets its 15 advances in
        // frames 17 to 31.
        under->start(*co);
        co_await engine::waitFor(under);
        at("under");
    });
    stepTo(31);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "ahead@15", "next@16", "under@31"}));
    EXPECT_TRUE(co->isDone());  // a body that ends in its own pass ends its action in that frame

    // Neither a paused nor a stopped coroutine runs when woken.
    int steps = 0;
    auto looping = engine::startCoroutine([&]() -> Task {
        for (;;) {
            ++steps;
            co_await engine::nextFrame();
        }
    });
    stepTo(32);
    looping->pause();
    looping->wake();
    looping->resume();
    looping->stop();
    looping->wake();
    // The one step came from frame 32. Resuming only lifts the pause, and the body would have to
    // wait for the next frame.
    EXPECT_EQ(steps, 1);
}

TEST_F(CoroutineTest, SettingTheTreeAsideFreezesACoroutineAndRestoreLetsItGoOn) {
    int count = 0;
    engine::startCoroutine([&]() -> Task {
        for (;;) {
            ++count;
            co_await engine::nextFrame();
        }
    });
    stepTo(3);
    engine::actionTree().setAside();
    int duringPause = 0;
    engine::startCoroutine([&]() -> Task {
        for (;;) {
            ++duringPause;
            co_await engine::nextFrame();
        }
    });
    stepTo(13);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(duringPause, 10);
    engine::actionTree().restore();
    stepTo(15);
    // The first coroutine had 3 passes before the set-aside and gets 2 more after the restore. The
    // second went with the fresh tree and stays at 10.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(duringPause, 10);
}

TEST_F(CoroutineTest, DroppingSuspendedCoroutinesDestroysTheirLocalsAndCaptures) {
    // Locals and lambda captures live exactly as long as the suspended body.
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    int seen = 0;
    // Moving the token in leaves the capture as its sole owner, so the weak pointer shows exactly
    // when the body's captures are destroyed.
    engine::startCoroutine([token = std::move(token), &seen]() -> Task {
        auto local = std::make_shared<std::string>("local");
        for (;;) {
            seen = *token + static_cast<int>(local->size());
            co_await engine::nextFrame();
        }
    });
    auto waiting = std::make_shared<engine::Timer>(50.0);
    waiting->start();
    auto stoppedEarly = engine::startCoroutine([waiting]() -> Task { co_await engine::waitFor(waiting); });
    stepTo(2);
    // The sum is 7 from the captured token plus 5 letters in the local string, so both were alive
    // at the last pass.
    EXPECT_EQ(seen, 12);
    stoppedEarly->stop();
    stepTo(3);
    EXPECT_FALSE(stoppedEarly->isDone());
    // Stopping the other coroutine must not touch this one, which is still suspended and holds the
    // token.
    EXPECT_FALSE(watch.expired());
    engine::actionTree().clear();
    EXPECT_TRUE(watch.expired());
}

TEST_F(CoroutineTest, AnErrorInTheBodyStopsTheCoroutineAndReachesTheCaller) {
    auto co = engine::startCoroutine([]() -> Task {
        co_await engine::nextFrame();
        throw std::runtime_error("broken");
    });
    stepTo(1);
    // The exception leaves through the tree's step. The fixture counts the frame before stepping,
    // so the counter already stands at 2.
    EXPECT_THROW(stepTo(2), std::runtime_error);
    EXPECT_FALSE(co->isBusy());
    EXPECT_FALSE(co->isDone());
    // The tree must still be able to step after an exception has passed through it.
    stepTo(3);
}

}  // namespace

#include "sv/manager/InputManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/SystemClock.h"
#include "engine/input/Input.h"

namespace sv {
namespace {

// What a listener saw, copied at dispatch time.
struct Seen {
    std::string type;
    int idx;
    double x, y;
    int tapCount;
    double moveX, moveY;
    int key;
    // Which event record it was: each record is numbered at its first dispatch.
    int record;
    bool targetIsManager;
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_shared<InputManager>();
        for (std::string_view type : {Event::TOUCH_DOWN, Event::TOUCH_UP, Event::TOUCH_MOVE, Event::TOUCH_CANCEL,
                                      Event::KEY_DOWN, Event::KEY_UP})
            manager->addEventListener(type, [this](Event& e) {
                auto& in = static_cast<InputEvent&>(e);
                if (!in.data.has_value()) in.data = records++;
                seen.push_back({in.type, in.idx, in.x, in.y, in.tapCount, in.moveX, in.moveY, in.key,
                                std::any_cast<int>(in.data),
                                in.target.lock() == manager});
            });
        clock = std::make_shared<engine::ManualSystemClock>(100);
        savedClock = engine::setSystemClock(clock);
    }
    void TearDown() override { engine::setSystemClock(savedClock); }

    std::shared_ptr<InputManager> manager;
    std::vector<Seen> seen;
    int records = 0;
    std::shared_ptr<engine::ManualSystemClock> clock;

private:
    std::shared_ptr<engine::SystemClock> savedClock;
};

TEST_F(InputFixture, TouchesKeepOneRecordEachAndCarryTheirMoves) {
    struct Step {
        const char* type;
        int idx;
        double x, y;
        int tapCount;
        // Expected, when dispatched:
        bool dispatched;
        double moveX, moveY;
        int record;  // the records in order of their first event
    };
    // clang-format off
    const Step steps[] = {
        {"touchMove",   3, 5, 5, 1,    false, 0, 0, -1},   // never went down
        {"touchDown",   2, 10, 20, 1,  true,  0, 0, 0},
        {"touchDown",   3, 100, 200, 1, true, 0, 0, 1},
        {"touchMove",   2, 13, 16, 1,  true,  3, -4, 0},
        {"touchMove",   3, 90, 210, 1, true,  -10, 10, 1},
        {"touchDown",   2, 14, 17, 2,  true,  3, -4, 0},   // again without an up: the same record, moves kept
        {"touchUp",     2, 15, 18, 1,  true,  3, -4, 0},
        {"touchMove",   2, 16, 19, 1,  false, 0, 0, -1},   // ended
        {"touchCancel", 3, 91, 211, 1, true,  -10, 10, 1},
        {"touchDown",   2, 1, 1, 1,    true,  0, 0, 2},    // a new touch of an old number: a new record
        {"touchUp",     4, 7, 8, 1,    true,  0, 0, 3},    // an up that never went down is still told
    };
    // clang-format on
    for (const Step& s : steps) {
        const std::size_t before = seen.size();
        manager->onTouch(s.type, s.idx, s.x, s.y, s.tapCount);
        SCOPED_TRACE(std::string(s.type) + " " + std::to_string(s.idx));
        if (!s.dispatched) {
            EXPECT_EQ(seen.size(), before);
            continue;
        }
        ASSERT_EQ(seen.size(), before + 1);
        const Seen& e = seen.back();
        EXPECT_EQ(e.type, s.type);
        EXPECT_EQ(e.idx, s.idx);
        EXPECT_EQ(e.x, s.x);
        EXPECT_EQ(e.y, s.y);
        EXPECT_EQ(e.tapCount, s.tapCount);
        EXPECT_EQ(e.moveX, s.moveX);
        EXPECT_EQ(e.moveY, s.moveY);
        EXPECT_TRUE(e.targetIsManager);
        EXPECT_EQ(e.record, s.record);
    }
}

TEST_F(InputFixture, MouseIsFingerOneWithClockTapCounts) {
    struct Step {
        const char* action;  // "move x y", "down", "up", or "tick"
        double x, y;
        const char* type;  // expected event, "" for none
        int tapCount;
    };
    // clang-format off
    const Step steps[] = {
        {"move", 50, 60, "", 0},            // button up: nothing
        {"down", 0, 0, "touchDown", 1},
        {"up",   0, 0, "touchUp", 2},       // a press and a release both count as changes
        {"down", 0, 0, "touchDown", 2},     // double tap
        {"move", 52, 60, "touchMove", 1},
        {"up",   0, 0, "touchUp", 1},       // moved away from the last change
        {"tick", 0, 0, "", 0},
        {"down", 0, 0, "touchDown", 2},     // the next second still counts
        {"tick", 0, 0, "", 0},
        {"tick", 0, 0, "", 0},
        {"up",   0, 0, "touchUp", 1},       // two seconds later
        {"move", 10, 10, "", 0},
    };
    // clang-format on
    for (const Step& s : steps) {
        const std::string action = s.action;
        const std::size_t before = seen.size();
        if (action == "move") manager->onPointerMove(s.x, s.y);
        if (action == "down") manager->onMouseLeft(true);
        if (action == "up") manager->onMouseLeft(false);
        if (action == "tick") clock->advance(1);
        SCOPED_TRACE(action + " -> " + s.type);
        if (std::string(s.type).empty()) {
            EXPECT_EQ(seen.size(), before);
            continue;
        }
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().type, s.type);
        EXPECT_EQ(seen.back().idx, InputManager::MOUSE_TOUCH);
        EXPECT_EQ(seen.back().tapCount, s.tapCount);
    }
    EXPECT_EQ(seen[1].x, 50);
    EXPECT_EQ(seen[1].y, 60);
    EXPECT_EQ(seen[3].moveX, 2);
}

TEST_F(InputFixture, FirstClickIsASingleTapEvenAtStart) {
    clock->set(0);
    manager->onPointerMove(0, 0);
    manager->onMouseLeft(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tapCount, 1);
}

TEST_F(InputFixture, KeysGetANewEventEachAndTheirState) {
    manager->onKeyboard(27, true);
    EXPECT_TRUE(manager->isKeyDown(27));
    EXPECT_FALSE(manager->isKeyDown(13));
    manager->onKeyboard(27, false);
    EXPECT_FALSE(manager->isKeyDown(27));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, "keyDown");
    EXPECT_EQ(seen[1].type, "keyUp");
    EXPECT_EQ(seen[0].key, 27);
    EXPECT_EQ(seen[1].key, 27);
    EXPECT_NE(seen[0].record, seen[1].record);
}

TEST_F(InputFixture, PlatformInputReachesTheCallbacks) {
    using T = engine::InputEvent::Type;
    const engine::InputEvent events[] = {
        {T::PointerMove, 0, 40, 30, 0, 0, true},
        {T::TouchDown, 1, 40, 30, 1, 0, true},
        {T::PointerMove, 0, 44, 30, 0, 0, true},
        {T::TouchMove, 1, 44, 30, 1, 0, true},  // the same move again, as the platform tells it
        {T::TouchUp, 1, 44, 30, 2, 0, true},
        {T::TouchDown, 2, 300, 200, 1, 0, false},
        {T::TouchCancel, 2, 301, 201, 1, 0, false},
        {T::KeyDown, 0, 0, 0, 0, 8, false},
    };
    for (const auto& e : events) manager->onPlatformInput(e);
    const std::vector<std::string> types = {"touchDown", "touchMove", "touchUp", "touchDown", "touchCancel", "keyDown"};
    ASSERT_EQ(seen.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(seen[i].type, types[i]) << i;
    EXPECT_EQ(seen[1].moveX, 4);
    // The mouse's tap count is the manager's own: moved since the press, so a single tap.
    EXPECT_EQ(seen[2].tapCount, 1);
    EXPECT_EQ(seen[3].idx, 2);
    EXPECT_EQ(seen[4].x, 301);
    EXPECT_EQ(seen[5].key, 8);
}

TEST_F(InputFixture, InitializeConnectsThePlatformInput) {
    engine::Input input;
    manager->initialize(input);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    ASSERT_TRUE(input.handle(key));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, "keyDown");
    EXPECT_EQ(seen[0].key, SDLK_a);
}

}  // namespace
}  // namespace sv

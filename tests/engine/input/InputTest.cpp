#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event button(bool down, int x, int y, int clicks, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = static_cast<Uint8>(clicks);
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Keycode k, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

using T = InputEvent::Type;

TEST(InputEvents, MouseIsFingerOneAndTouchesKeysArriveInOrder) {
    struct Want {
        T type;
        int idx;
        float x, y;
        int tapCount;
        int key;
    };
    const std::vector<SDL_Event> events = {
        motion(5, 6),                                  // pointer only
        button(true, 10, 20, 1),                       // finger 1 down
        motion(12, 22),                                // pointer and finger 1 move
        button(true, 10, 20, 1, SDL_BUTTON_RIGHT),     // ignored
        button(false, 12, 22, 2),                      // finger 1 up with the click count
        button(false, 12, 22, 2),                      // a release without a press: nothing
        finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),       // first touch: index 2, window pixels
        finger(SDL_FINGERDOWN, 78, 0.0f, 0.0f),        // second: index 3
        finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
        finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f),      // never went down: nothing
        key(true, SDLK_ESCAPE),
        key(true, SDLK_ESCAPE, 1),                     // auto-repeat: nothing
        key(false, SDLK_ESCAPE),
    };
    const std::vector<Want> want = {
        {T::PointerMove, 0, 5, 6, 0, 0},   {T::TouchDown, 1, 10, 20, 1, 0}, {T::PointerMove, 0, 12, 22, 0, 0},
        {T::TouchMove, 1, 12, 22, 1, 0},   {T::TouchUp, 1, 12, 22, 2, 0},   {T::TouchDown, 2, 200, 100, 1, 0},
        {T::TouchDown, 3, 0, 0, 1, 0},     {T::TouchMove, 2, 200, 200, 1, 0}, {T::TouchUp, 2, 200, 200, 1, 0},
        {T::KeyDown, 0, 0, 0, 0, SDLK_ESCAPE}, {T::KeyUp, 0, 0, 0, 0, SDLK_ESCAPE},
    };
    Input input(400, 400);
    std::vector<InputEvent> got;
    input.setHandler([&](const InputEvent& e) { got.push_back(e); });
    bool keyWasDown = false;
    for (const auto& e : events) {
        input.handle(e);
        if (e.type == SDL_KEYDOWN) keyWasDown = input.isKeyDown(SDLK_ESCAPE);
    }
    EXPECT_TRUE(keyWasDown);
    EXPECT_FALSE(input.isKeyDown(SDLK_ESCAPE));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].idx, want[i].idx);
        EXPECT_FLOAT_EQ(got[i].x, want[i].x);
        EXPECT_FLOAT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].tapCount, want[i].tapCount);
        EXPECT_EQ(got[i].key, want[i].key);
    }
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.handle(other));
}

}  // namespace
}  // namespace engine

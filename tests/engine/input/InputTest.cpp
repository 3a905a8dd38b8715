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

// The wheel turned at the pointer: away from the player the content moves down (a finger drawn
// downwards), a flipped wheel the other way, fractions of a notch in proportion.
TEST(InputEvents, TheWheelGivesItsDistanceAtThePointer) {
    auto wheel = [](float x, float y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    struct Case {
        SDL_Event event;
        float dx, dy;
    };
    const float s = Input::kWheelStep;
    const Case cases[] = {
        {wheel(0, 1), 0, s},
        {wheel(0, -2), 0, -2 * s},
        {wheel(0, 1, true), 0, -s},
        {wheel(0, 0.5f), 0, s / 2},
        {wheel(1, 0), -s, 0},
    };
    Input input(400, 400);
    input.handle(motion(30, 40));
    std::vector<InputEvent> got;
    input.setHandler([&](const InputEvent& e) { got.push_back(e); });
    for (const Case& c : cases) input.handle(c.event);
    input.handle(wheel(0, 0));  // nothing turned: nothing
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, T::Wheel);
        EXPECT_FLOAT_EQ(got[i].x, 30);
        EXPECT_FLOAT_EQ(got[i].y, 40);
        EXPECT_FLOAT_EQ(got[i].wheelX, cases[i].dx);
        EXPECT_FLOAT_EQ(got[i].wheelY, cases[i].dy);
    }
}

// A window of another size than the picture: mouse and finger positions come in picture pixels
// through the letterbox; points on the bars lie outside the picture.
TEST(InputEvents, PositionsAreMappedThroughTheLetterbox) {
    struct Case {
        int windowW, windowH;
        int mouseX, mouseY;
        float fingerX, fingerY;  // shares of the window
        float wantX, wantY;      // both land here, in a 400 by 300 picture
    };
    const Case cases[] = {
        {400, 300, 100, 150, 0.25f, 0.5f, 100, 150},
        {800, 300, 300, 150, 0.375f, 0.5f, 100, 150},   // bars of 200 at the sides
        {800, 600, 200, 300, 0.25f, 0.5f, 100, 150},    // twice the size, no bars
        {400, 500, 100, 250, 0.25f, 0.5f, 100, 150},    // bars of 100 above and below
        {800, 300, 100, 150, 0.125f, 0.5f, -100, 150},  // on the left bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        Input input(400, 300);
        input.setWindowSize(c.windowW, c.windowH);
        std::vector<InputEvent> got;
        input.setHandler([&](const InputEvent& e) { got.push_back(e); });
        input.handle(button(true, c.mouseX, c.mouseY, 1));
        input.handle(finger(SDL_FINGERDOWN, 5, c.fingerX, c.fingerY));
        ASSERT_EQ(got.size(), 2u);
        for (const InputEvent& e : got) {
            EXPECT_FLOAT_EQ(e.x, c.wantX);
            EXPECT_FLOAT_EQ(e.y, c.wantY);
        }
    }
}

}  // namespace
}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include "engine/platform/Window.h"

// A pixel of the frame last rendered, within 3 of 255 per channel of what is wanted.
inline void expectPixel(const engine::Window& window, int x, int y, engine::Color want, const char* what) {
    constexpr float kTolerance = 3.0f / 255.0f;
    const engine::Color got = window.pixel(x, y);
    EXPECT_NEAR(got.r, want.r, kTolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, kTolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, kTolerance) << what << " at " << x << "," << y;
}

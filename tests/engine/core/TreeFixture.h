#pragma once

#include "engine/core/ActionTree.h"

#include <gtest/gtest.h>

// Each test starts and ends with an empty running tree and steps it by hand; `frame`
// counts the frames stepped, from 1.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::actionTree().clear(); }
    void TearDown() override { engine::actionTree().clear(); }

    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            engine::actionTree().step();
        }
    }
    void stepTo(int lastFrame) { stepFrames(lastFrame - frame); }
    void restartClock() {
        engine::actionTree().clear();
        frame = 0;
    }

    int frame = 0;
};

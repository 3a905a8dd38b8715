/*
 * Swaps the global system clock for a hand-driven one and back, checking which clock readers see.
 */
#include "engine/core/SystemClock.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SystemClock, InjectedClockIsSeenUntilTheSteadyClockIsRestored) {
    auto manual = std::make_shared<engine::ManualSystemClock>(100);
    auto previous = engine::setSystemClock(manual);
    EXPECT_NE(dynamic_cast<engine::SteadySystemClock*>(previous.get()), nullptr);
    EXPECT_EQ(engine::systemClock().seconds(), 100);
    manual->advance(1);
    EXPECT_EQ(engine::systemClock().seconds(), 101);
    // A null clock brings back the steady one, so no later test reads the manual time.
    engine::setSystemClock(nullptr);
    EXPECT_NE(dynamic_cast<engine::SteadySystemClock*>(&engine::systemClock()), nullptr);
    const std::int64_t a = engine::systemClock().seconds();
    EXPECT_LE(a, engine::systemClock().seconds());
}

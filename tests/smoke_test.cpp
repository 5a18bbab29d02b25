/*
 * Steps a bare world once and checks its frame count.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

TEST(Smoke, WorldRunsAFrame) {
    engine::World world;
    world.run_frame(1.0f / 60.0f);
    EXPECT_EQ(world.clock().frame(), 1u);
}

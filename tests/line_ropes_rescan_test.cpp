// After a rope has moved, the level rescans the walkable grid before the
// hero plans: the rope's old place opens and its new place closes.

#include <gtest/gtest.h>

#include "tests/support/line_ropes_scene.h"

namespace {

TEST(LineRopesRescan, TheGridFollowsTheRopeOnceTheScanHasFinished) {
    test_support::RopeScene scene;
    auto& a = scene.light("A", {-1.0f, 0.0f});
    auto& b = scene.light("B", {1.0f, 0.0f});
    auto& c = scene.light("C", {1.0f, 2.0f});
    scene.rope("rope", a, b);
    scene.grid();
    scene.begin();
    // Under the rope from A to B, and on the way from A to C.
    const engine::Vec2 old_place{0.625f, 0.125f};
    const engine::Vec2 new_place{0.125f, 1.125f};
    ASSERT_FALSE(scene.walkable_at(old_place));
    ASSERT_TRUE(scene.walkable_at(new_place));

    scene.move_rope({1.0f, 0.0f}, {{1.0f, 2.0f}});
    ASSERT_TRUE(c.we_have_line);
    // The scan runs a few rows per frame; until it ends the grid is the old one.
    EXPECT_FALSE(scene.paths().scan_finished());
    EXPECT_FALSE(scene.walkable_at(old_place));
    EXPECT_FALSE(scene.level().can_touch);

    ASSERT_TRUE(test_support::run_until(
        scene.world(), [&] { return scene.paths().scan_finished(); }, 1.0f));
    EXPECT_TRUE(scene.walkable_at(old_place));
    EXPECT_FALSE(scene.walkable_at(new_place));
    // Nobody to plan for here: the puzzle is the player's again.
    scene.scene.frame();
    EXPECT_TRUE(scene.level().can_touch);
}

}  // namespace

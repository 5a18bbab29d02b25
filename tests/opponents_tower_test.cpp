// Archer towers: they shoot only when the hero sets off along a guarded way,
// face the hero while shooting, and the hit lands when the shot ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/opponents/group_formation.h"
#include "support/opponents_builders.h"

namespace {

using Quillon::CheckPoint;
using Quillon::TowerArcher;
using test_support::kScale;
using test_support::OpponentScene;
using test_support::playing;

// Checkpoints A, B and C; a tower of `archers` between A and B guards them.
struct TowerLevel {
    // The checkpoints are made before the tower because it is given pointers to them. The hero
    // starts with 50 and the tower's power is 5, so one hit always leaves 45. The closing frame
    // lets everything start up.
    explicit TowerLevel(int archers = 1, int soldiers = 0, engine::Vec3 hero_at = {0.0f, 0.0f, -7.0f}) {
        hero = &scene.hero(hero_at, 50);
        scene.squad(soldiers);
        a = &scene.checkpoint("A", {0.0f, 0.0f, 0.0f});
        b = &scene.checkpoint("B", {4.0f, 0.0f, 0.0f});
        c = &scene.checkpoint("C", {0.0f, 4.0f, 0.0f});
        tower = &test_support::add_tower(scene, 5, archers, {2.0f, 2.0f, 0.0f}, {a, b});
        scene.frame();
    }
    OpponentScene scene;
    Quillon::PlayerController* hero = nullptr;
    CheckPoint* a = nullptr;
    CheckPoint* b = nullptr;
    CheckPoint* c = nullptr;
    TowerArcher* tower = nullptr;
};

// Both ends must be in the guarded list, in either order. From A to A also counts, since each end
// is looked up separately and nothing asks for them to differ.
TEST(OpponentsTower, ShootsOnlyWhenBothEndsOfTheWayAreGuarded) {
    struct Case {
        const char* from;
        const char* to;
        bool shoots;
    };
    for (const Case& way : {Case{"A", "B", true}, Case{"B", "A", true}, Case{"A", "C", false},
                            Case{"C", "A", false}, Case{"C", "B", false}, Case{"A", "A", true}}) {
        SCOPED_TRACE(std::string(way.from) + " to " + way.to);
        TowerLevel level;
        const auto point = [&](const char* name) {
            return name[0] == 'A' ? level.a : name[0] == 'B' ? level.b : level.c;
        };
        EXPECT_EQ(level.tower->check_on_my_guard_way(point(way.from), point(way.to)), way.shoots);
        // check_on_my_guard_way only answers the question; player_on_the_way starts the shot. One
        // second is enough for the hit to land, and a new level per way keeps earlier hits out of
        // the sum.
        level.tower->player_on_the_way(point(way.from), point(way.to));
        level.scene.frames(1.0f);
        EXPECT_EQ(level.hero->combat_effectiveness, way.shoots ? 45 : 50);
    }
    TowerLevel level;
    // A hero without a starting checkpoint passes null. That has to mean unguarded, even when the
    // other end is on the list.
    EXPECT_FALSE(level.tower->check_on_my_guard_way(nullptr, level.b));
}

// All three archers shoot but the hero is hit once, 50 - 5 = 45 and not 35. Only the first
// archer's end of shot may deal the damage; the hit falls between 0.3 s and 0.6 s.
TEST(OpponentsTower, HitLandsWhenTheFirstArchersShotEnds) {
    TowerLevel level(3);
    level.tower->player_on_the_way(level.a, level.b);
    for (const auto& archer : level.tower->animation_player) {
        EXPECT_EQ(playing(*archer), "archer_shoot");
        EXPECT_FALSE(archer->track(0)->loop);
    }
    level.scene.frames(0.3f);
    EXPECT_EQ(level.hero->combat_effectiveness, 50) << "the arrows are still flying";
    level.scene.frames(0.3f);
    EXPECT_EQ(level.hero->combat_effectiveness, 45);
    EXPECT_EQ(level.hero->combat_text->text, "45");
    for (const auto& archer : level.tower->animation_player) {
        EXPECT_EQ(playing(*archer), "archer_idle");
        EXPECT_TRUE(archer->track(0)->loop);
    }
    // The looping idle animation also comes to its end again and again, so these two seconds would
    // show a hit still tied to that event.
    level.scene.frames(2.0f);
    EXPECT_EQ(level.hero->combat_effectiveness, 45) << "one shot, one hit";
}

// The tower stands at x = 2, so a hero at 0 is on its left and one at 5 on its right. A positive
// scale means facing right here, the reverse of the dragon.
TEST(OpponentsTower, ArchersStandInTheGroupFormationAndAllFaceTheHeroWhileShooting) {
    for (float hero_x : {0.0f, 5.0f}) {
        SCOPED_TRACE(hero_x);
        TowerLevel level(4, 0, {hero_x, 0.0f, -7.0f});
        const auto layout = Quillon::group_formation(4);
        ASSERT_EQ(level.tower->animation_player.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(level.tower->animation_player[i]->transform().local_position(), layout[i]);
        }

        level.tower->player_on_the_way(level.a, level.b);
        const float towards_hero = hero_x > 2.0f ? kScale : -kScale;
        // The first check comes before any frame, so the turn towards the hero must happen in the
        // call itself. The 20 frames have to fit inside the shot, as idle archers may turn away.
        for (int frame = 0; frame < 20; ++frame) {
            EXPECT_EQ(test_support::facings(level.tower->animation_player),
                      std::vector<float>(4, towards_hero));
            level.scene.frame();
        }

        // Idle again: each archer turns on its own.
        level.scene.frames(1.0f);
        // `turned` needs one archer facing away from the hero, `split` needs two facing
        // differently in the same sample. The second rules out a group that turns as one.
        bool split = false, turned = false;
        for (int second = 0; second < 15; ++second) {
            level.scene.frames(1.0f);
            const auto now = test_support::facings(level.tower->animation_player);
            for (float f : now) turned = turned || f != towards_hero;
            for (float f : now) split = split || f != now[0];
        }
        EXPECT_TRUE(turned && split);
    }
}

// The soldiers lost are the smaller of remove_soldier_num and the squad: 2 of 1 leaves 0, 2 of 3
// leaves 1. The 5 power is taken every time, even when no soldier is.
TEST(OpponentsTower, AShotTakesAsManySoldiersAsItCanAndThePower) {
    struct Case {
        int remove;
        int soldiers;
        int left;
    };
    for (const Case& c : {Case{2, 1, 0}, Case{2, 3, 1}, Case{1, 0, 0}, Case{0, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.remove) + " of " + std::to_string(c.soldiers));
        TowerLevel level(1, c.soldiers);
        // The number is changed after the tower has had its first frame, so it must be read when
        // the shot is made or lands, not stored at start-up.
        level.tower->remove_soldier_num = c.remove;
        ASSERT_EQ(level.scene.squad_size(), c.soldiers);
        level.tower->player_on_the_way(level.b, level.a);
        level.scene.frames(0.6f);
        EXPECT_EQ(level.scene.squad_size(), c.left);
        EXPECT_EQ(level.hero->combat_effectiveness, 45);
    }
}

}  // namespace

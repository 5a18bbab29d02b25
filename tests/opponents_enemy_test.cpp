// Ordinary enemy groups: the label, the group layout, the animations the
// hero's verdicts choose, taking over the hero's soldiers, idle turning, and
// the routing of the verdicts by kind.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "game/opponents/group_formation.h"
#include "support/opponents_builders.h"

namespace {

using Quillon::EnemyDefault;
using Quillon::GameType;
using test_support::OpponentScene;
using test_support::playing;

// Figure i must stand at slot i of the formation, in the enemy's local space. The size checks come
// first because the loop indexes both lists; a failed ASSERT leaves only this helper, and the
// calling test carries on.
void expect_layout(const EnemyDefault& enemy, int figures) {
    const auto layout = Quillon::group_formation(figures);
    ASSERT_EQ(layout.size(), static_cast<std::size_t>(figures));
    ASSERT_EQ(enemy.animation_player.size(), static_cast<std::size_t>(figures));
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const engine::Vec3 at = enemy.animation_player[i]->transform().local_position();
        EXPECT_FLOAT_EQ(at.x, layout[i].x) << "figure " << i;
        EXPECT_FLOAT_EQ(at.y, layout[i].y) << "figure " << i;
        EXPECT_FLOAT_EQ(at.z, layout[i].z) << "figure " << i;
    }
}

TEST(OpponentsEnemy, GroupOfTwoToFourStandsInTheSharedFormation) {
    for (int figures : {2, 3, 4}) {
        SCOPED_TRACE(figures);
        OpponentScene scene;
        EnemyDefault& enemy = test_support::add_enemy(scene, 25, figures);
        scene.frame();
        expect_layout(enemy, figures);
        EXPECT_EQ(enemy.combat_text->text, "25");
        for (const auto& figure : enemy.animation_player) {
            EXPECT_TRUE(figure->object().active_in_hierarchy()) << "a clone of a hidden template must show";
            // The clones must hang directly under the enemy, otherwise the local positions
            // compared in expect_layout would be relative to something else.
            EXPECT_EQ(&figure->transform().parent()->transform(), &enemy.transform());
        }
    }
}

// Only 2, 3 and 4 build a formation. Any other number, zero and negatives included, falls back to
// the one figure that is already there.
TEST(OpponentsEnemy, GroupSizeOutsideTwoToFourLeavesTheSingleFigureInPlace) {
    for (int show_num : {1, 0, 5, -2}) {
        SCOPED_TRACE(show_num);
        OpponentScene scene;
        EnemyDefault& enemy = test_support::add_enemy(scene, 7, show_num);
        // An odd position set before the first frame shows whether the start-up touches the
        // figure: a layout pass would overwrite it.
        enemy.animation_player[0]->transform().set_local_position({0.3f, 0.2f, 0.0f});
        scene.frame();
        ASSERT_EQ(enemy.animation_player.size(), 1u);
        EXPECT_EQ(enemy.animation_player[0]->transform().local_position(), (engine::Vec3{0.3f, 0.2f, 0.0f}));
    }
}

// Zero, a negative and a seven-digit number check that the label has no sign handling, grouping or
// shortening of its own.
TEST(OpponentsEnemy, LabelShowsPlainDecimal) {
    for (int power : {0, 7, 1234567, -15}) {
        OpponentScene scene;
        EnemyDefault& enemy = test_support::add_enemy(scene, power, 1);
        scene.frame();
        EXPECT_EQ(enemy.combat_text->text, std::to_string(power));
    }
}

TEST(OpponentsEnemy, StandsIdleThenAttacksThenFallsOnADraw) {
    OpponentScene scene;
    EnemyDefault& enemy = test_support::add_enemy(scene, 10, 2);
    scene.frame();
    for (const auto& figure : enemy.animation_player) {
        const std::string name = playing(*figure);
        // Each figure may get either idle animation, so the test accepts both names.
        EXPECT_TRUE(name == "enemy_idle_a" || name == "enemy_idle_b") << name;
        EXPECT_TRUE(figure->track(0)->loop);
    }

    enemy.active_attack_mode();
    for (const auto& figure : enemy.animation_player) {
        EXPECT_EQ(playing(*figure), "enemy_attack");
        EXPECT_TRUE(figure->track(0)->loop);
    }

    enemy.fight_draw();
    for (const auto& figure : enemy.animation_player) {
        EXPECT_EQ(playing(*figure), "enemy_failed");
        EXPECT_FALSE(figure->track(0)->loop);
    }
    // One second later the first figure must still be on the fall, so nothing queues an idle
    // animation behind it.
    scene.frames(1.0f);
    EXPECT_EQ(playing(*enemy.animation_player[0]), "enemy_failed") << "a draw leaves the enemy lying";
}

// The group grows to the smaller of 4 and its figures plus the hero's soldiers. 3 figures and 2
// soldiers make 5, cut to 4; 1 figure and 2 soldiers make 3, which turns a single figure into a
// formation.
TEST(OpponentsEnemy, WinningGroupTakesOverTheHerosSoldiersUpToFour) {
    struct Case {
        int figures;
        int hero_soldiers;
        int expected;
    };
    for (const Case& c : {Case{3, 2, 4}, Case{3, 0, 3}, Case{4, 3, 4}, Case{1, 2, 3}, Case{1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.figures) + " figures beat " + std::to_string(c.hero_soldiers) +
                     " soldiers");
        OpponentScene scene;
        EnemyDefault& enemy = test_support::add_enemy(scene, 30, c.figures);
        scene.frame();
        enemy.active_attack_mode();
        // fight_failed reports the hero's failure, so here the enemy is the winner. The new layout
        // and the return to idle are checked with no frame in between, so both must happen inside
        // the call.
        enemy.fight_failed(c.hero_soldiers);
        expect_layout(enemy, c.expected);
        // show_num keeps the starting size while animation_player grows, so the two may differ
        // after a win. Code that needs the figures now on the map has to count animation_player.
        EXPECT_EQ(enemy.show_num, c.figures) << "the reward for beating it does not grow";
        EXPECT_EQ(enemy.combat_effectiveness, 30);
        for (const auto& figure : enemy.animation_player) {
            const std::string name = playing(*figure);
            EXPECT_TRUE(name == "enemy_idle_a" || name == "enemy_idle_b") << name;
        }
    }
}

TEST(OpponentsEnemy, BeatenEnemyCountsAsBeatenForTheRestOfTheFrameThenGoes) {
    OpponentScene scene;
    EnemyDefault& enemy = test_support::add_enemy(scene, 10, 3);
    scene.frame();
    // The container is fetched while the enemy is alive, since its child count is read again after
    // the enemy is gone. Beating the enemy removes only the enemy, not its parent.
    engine::SceneObject& container = *enemy.transform().parent();
    const engine::Ref<EnemyDefault> handle(&enemy);

    enemy.we_failed();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->we_have_failed);
    // The enemy stays attached until the frame ends. Code running later in the same frame can
    // still meet it and has to look at we_have_failed.
    EXPECT_EQ(container.transform().child_count(), 1);
    scene.frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(container.transform().child_count(), 0);
}

// Facings are sampled once a second for 20 s, because the turning has no fixed moment to wait for.
// The checks look only at what turned up somewhere in the samples.
TEST(OpponentsEnemy, IdleFiguresTurnEachOnItsOwnUntilTheAttack) {
    OpponentScene scene;
    EnemyDefault& enemy = test_support::add_enemy(scene, 10, 4);
    scene.frame();
    // Over many idle seconds every figure faces both ways, and not all in step.
    std::vector<std::vector<float>> seen;
    for (int second = 0; second < 20; ++second) {
        scene.frames(1.0f);
        seen.push_back(test_support::facings(enemy.animation_player));
    }
    bool any_split = false;
    for (std::size_t figure = 0; figure < 4; ++figure) {
        bool left = false, right = false;
        for (const auto& facing : seen) {
            // A turn may change only the sign of the x scale; its size stays kScale, so figures do
            // not grow or shrink.
            EXPECT_FLOAT_EQ(std::abs(facing[figure]), test_support::kScale);
            left = left || facing[figure] < 0;
            right = right || facing[figure] > 0;
        }
        EXPECT_TRUE(left && right) << "figure " << figure << " never turned";
    }
    // One sample with figures 0 and 1 facing opposite ways is enough, as a shared timer would keep
    // them equal throughout unless they started apart.
    for (const auto& facing : seen) any_split = any_split || (facing[0] > 0) != (facing[1] > 0);
    EXPECT_TRUE(any_split) << "figures turn independently";

    enemy.active_attack_mode();
    // The facings are taken after the attack has begun. Five seconds without a change show that
    // the idle turning stopped with it.
    const auto attacking = test_support::facings(enemy.animation_player);
    scene.frames(5.0f);
    EXPECT_EQ(test_support::facings(enemy.animation_player), attacking)
        << "an attacking group keeps its facing";
}

TEST(OpponentsEnemy, ColliderIsOffInTheDefaultModeAndOnInTheLineMode) {
    for (GameType mode : {GameType::DEFAULT, GameType::LINE}) {
        OpponentScene scene(mode);
        EnemyDefault& enemy = test_support::add_enemy(scene, 10, 1);
        scene.frame();
        EXPECT_EQ(enemy.m_box->enabled(), mode == GameType::LINE);
    }
}

// The calls go through BaseEnemy, so the kind of enemy has to be worked out behind that interface.
// The one-second wait lets the dragon finish its entrance and reach the hover that is expected
// below.
TEST(OpponentsEnemy, VerdictsRouteByKindAndIgnoreAMismatchedComponent) {
    OpponentScene scene;
    EnemyDefault& group = test_support::add_enemy(scene, 10, 1);
    Quillon::EnemyDragon& dragon = test_support::add_dragon(scene, 10, 1, true, {6.0f, 0.0f, 0.0f});
    scene.frames(1.0f);

    Quillon::BaseEnemy& as_group = group;
    as_group.fight_failed(2);
    // One figure plus two taken soldiers makes three, which shows that the verdict reached the
    // ordinary group's own code.
    EXPECT_EQ(group.animation_player.size(), 3u);
    as_group.fight_draw();
    EXPECT_EQ(playing(*group.animation_player[0]), "enemy_failed");

    Quillon::BaseEnemy& as_dragon = dragon;
    as_dragon.fight_failed(3);
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_hover") << "a dragon that wins is told nothing";
    as_dragon.fight_draw();
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_die");

    // A group whose settings claim it is the boss is a broken level: logged, not obeyed.
    const std::size_t lines = scene.log().size();
    // With the flag set the group is routed as a boss, which it is not. An obeyed verdict would
    // add a soldier and make 4 figures; the count must stay 3 and the log must grow.
    group.is_boss = true;
    as_group.fight_failed(1);
    EXPECT_EQ(group.animation_player.size(), 3u);
    EXPECT_GT(scene.log().size(), lines);
}

// A clone copies the state of a component whose idle routine is already running. If it also took
// over the original's handle to that routine, stopping its own would stop the original's too.
TEST(OpponentsEnemy, ACloneNeverStopsTheIdleTurningOfItsOriginal) {
    OpponentScene scene;
    EnemyDefault& original = test_support::add_enemy(scene, 10, 2);
    scene.frames(1.5f);
    // Cloned while the original's idle routine runs, and beaten before it even starts.
    auto& copy = *scene.world().instantiate(original.object()).get_component<EnemyDefault>();
    // The clone is beaten before its first frame and is not touched again, because it is gone once
    // the frames below run.
    copy.we_failed();

    bool original_turned = false;
    const auto before = test_support::facings(original.animation_player);
    for (int second = 0; second < 10; ++second) {
        scene.frames(1.0f);
        // Whole lists are compared, so a turn by either of the two figures counts. Ten samples
        // leave room for the irregular timing.
        original_turned = original_turned || test_support::facings(original.animation_player) != before;
    }
    EXPECT_TRUE(original_turned);
}

}  // namespace

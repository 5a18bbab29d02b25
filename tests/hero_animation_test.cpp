// The hero's animations drive its soldiers'; idle turning; the power label and its pop-ups.

#include <gtest/gtest.h>

#include "tests/support/hero_scene.h"

namespace {

using test_support::HeroScene;

// A started scene with the hero at one check point and some soldiers behind it. Member order
// matters: the scene is built first, then the check point it hands out, then the hero placed
// there. The soldiers are added before the start, and the references live as long as the scene.
struct StandingHero {
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::PlayerController& hero;

    explicit StandingHero(int soldiers = 2) : hero(scene.add_full_hero(a, 10)) {
        scene.add_scene_soldiers(soldiers);
        scene.start();
    }

    // One entry per soldier in squad order, so comparing with a list of n equal names also checks
    // that the squad has n members.
    std::vector<std::string> soldier_animations() {
        std::vector<std::string> out;
        for (Quillon::PlayerSoldier* s : scene.squad()) {
            out.emplace_back(s->animation_player->current_animation());
        }
        return out;
    }
};

struct DriveCase {
    const char* name;
    const char* hero_plays;
    bool looping;
    // The soldiers' clips are separate names, such as "s_swing" for the hero's "swing".
    const char* soldiers_play;  // nullptr: the soldiers keep what they play
};

class HeroDrivesTheSquad : public testing::TestWithParam<DriveCase> {};

TEST_P(HeroDrivesTheSquad, ByTheListTheNameIsIn) {
    const DriveCase& c = GetParam();
    StandingHero standing;
    // Starting from a run gives the soldiers a clip that no case expects as a result. A squad left
    // alone, still on "s_dash", can thus be told from one sent to idle, on "s_stand".
    standing.hero.play_animation_loop("dash");
    ASSERT_EQ(standing.soldier_animations(), (std::vector<std::string>{"s_dash", "s_dash"}));

    if (c.looping) {
        standing.hero.play_animation_loop(c.hero_plays);
    } else {
        standing.hero.play_animation(c.hero_plays, false);
    }
    EXPECT_EQ(standing.scene.hero_animation(), c.hero_plays);
    const std::string expected = c.soldiers_play != nullptr ? c.soldiers_play : "s_dash";
    EXPECT_EQ(standing.soldier_animations(), (std::vector<std::string>{expected, expected}));
}

// The single and looping calls are covered separately, "swing" and "slump" by both. The first
// field ends up in the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    HeroAnimation, HeroDrivesTheSquad,
    testing::Values(DriveCase{"get_item_leaves_the_soldiers", "grab", false, nullptr},
                    DriveCase{"attack", "swing", false, "s_swing"},
                    DriveCase{"cheer", "hurrah", false, "s_hurrah"},
                    DriveCase{"celebrate", "party", false, "s_party"},
                    DriveCase{"unlisted_once_makes_them_idle", "slump", false, "s_stand"},
                    DriveCase{"standby_loop", "stand", true, "s_stand"},
                    DriveCase{"attack_loop", "swing", true, "s_swing"},
                    DriveCase{"die_standby_leaves_the_soldiers", "lie", true, nullptr},
                    DriveCase{"unlisted_loop_makes_them_idle", "slump", true, "s_stand"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(HeroAnimation, DyingKillsEverySoldier) {
    StandingHero standing(3);
    standing.hero.play_animation("fall", false);
    EXPECT_EQ(standing.soldier_animations(), (std::vector<std::string>(3, "s_fall")));
    // The soldiers are inactive as soon as the hero's fall begins, without waiting for their own
    // fall to play out.
    for (Quillon::PlayerSoldier* s : standing.scene.squad()) EXPECT_FALSE(s->is_active);
    standing.scene.run(2.4f);
    // They lie where they fell and stay in the squad.
    EXPECT_EQ(standing.soldier_animations(), (std::vector<std::string>(3, "s_lie")));
}

TEST(HeroAnimation, AStandingHeroTurnsAtRandomAndStopsWhenItActs) {
    StandingHero standing(0);
    int turns = 0;
    bool facing = standing.scene.hero_faces_positive_x();
    for (int second = 0; second < 20; ++second) {
        standing.scene.run(1.0f);
        // Facing is sampled once a second, so two turns within one second cancel out and the count
        // is a lower bound. As the turns are random, the test asks only for at least one in 20 s.
        turns += standing.scene.hero_faces_positive_x() != facing ? 1 : 0;
        facing = standing.scene.hero_faces_positive_x();
    }
    EXPECT_GT(turns, 0);

    // A looping clip other than standing ends standby, and with it the turning. The facing is read
    // again afterwards, as the last sample may be out of date.
    standing.hero.play_animation_loop("lie");
    EXPECT_FALSE(standing.hero.standby);
    facing = standing.scene.hero_faces_positive_x();
    for (int second = 0; second < 10; ++second) {
        standing.scene.run(1.0f);
        EXPECT_EQ(standing.scene.hero_faces_positive_x(), facing);
    }
}

TEST(HeroAnimation, ANegativePowerShowsAndStaysZero) {
    StandingHero standing;
    standing.hero.combat_effectiveness = -3;
    // The update writes the clamped value back to the field as well as to the label, so -3 does
    // not linger and eat into a later gain.
    standing.hero.update_combat_effectiveness();
    EXPECT_EQ(standing.hero.combat_effectiveness, 0);
    EXPECT_EQ(standing.scene.power_label(), "0");
}

TEST(HeroAnimation, HidingThePowerLabelHidesItsPlate) {
    StandingHero standing;
    standing.hero.hide_com();
    // Asking for the state in the hierarchy also counts a parent that was switched off, not just
    // the label's own switch.
    EXPECT_FALSE(standing.hero.combat_text->object().active_in_hierarchy());
}

TEST(HeroPopUp, AQuickSecondPopUpGoesWithTheFirst) {
    StandingHero standing;
    Quillon::combatEffectivenessHelper& pop_up = *standing.hero.combatEffectivenessHelper;
    const float shown = pop_up.shown_seconds;
    pop_up.show_helper("+5");
    standing.scene.run(0.3f);
    pop_up.show_helper("X2");
    EXPECT_TRUE(pop_up.helper->object().active_self());
    EXPECT_EQ(pop_up.helper->text, "X2");
    // The second pop-up came at 0.3 s. This run ends 0.1 s before the first one's time is up and
    // the next 0.05 s after it. Had the second restarted the clock, the label would still show for
    // another 0.25 s.
    standing.scene.run(shown - 0.4f);
    EXPECT_TRUE(pop_up.helper->object().active_self());
    standing.scene.run(0.15f);
    EXPECT_FALSE(pop_up.helper->object().active_self());
}

// ---- Thorn traps on the way ----------------------------------------------------

struct ThornRoad {
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::CheckPoint& b = scene.add_check_point("B", {6, 0});
    Quillon::MachineThorn& thorn;
    Quillon::PlayerController& hero;

    // The trap is made before the hero because members are initialised in the order they are
    // declared. The zoom is the power the trap takes: 3 turns 10 into 7.
    ThornRoad(int power, int zoom, int soldiers)
        : thorn(scene.add_thorn(
              scene.add_road("AB", a, b, Quillon::LandRoadType::MACHINE, Quillon::MachineType::THORN), zoom)),
          hero(scene.add_full_hero(a, power)) {
        scene.add_scene_soldiers(soldiers);
        scene.start(Quillon::MissionType::SAVE, 0.5f);
    }
};

TEST(HeroThorn, HurtsOncePerCrossing) {
    ThornRoad road(10, 3, 1);
    // The sensor touches the trap over many physics steps on the way.
    road.scene.tap_and_walk(road.b);
    EXPECT_NEAR(road.scene.hero_position().x, 6.0f, 1e-3f);
    EXPECT_EQ(road.hero.combat_effectiveness, 7);
    EXPECT_EQ(road.scene.power_label(), "7");
    EXPECT_EQ(road.hero.combatEffectivenessHelper->helper->text, "-3");
    // The trap also costs the one soldier, who leaves the squad.
    EXPECT_EQ(road.scene.squad_size(), 0);
    // Cleared on leaving the trap, so that a later crossing hurts again.
    EXPECT_FALSE(road.thorn.passed);
}

TEST(HeroThorn, ThatTakesTheLastPowerKillsTheHeroOnTheSpot) {
    ThornRoad road(5, 5, 0);
    // The hero dies on the way, so the test taps the far check point and runs a fixed 3 s instead
    // of walking to an arrival.
    road.scene.tap({6, 0});
    road.scene.run(3.0f);
    EXPECT_EQ(road.hero.combat_effectiveness, 0);
    // Every tween stopped where the thorn struck.
    EXPECT_NEAR(road.scene.hero_position().x, 3.0f, 0.6f);
    EXPECT_TRUE(road.scene.failed());
    EXPECT_EQ(road.scene.hero_animation(), "lie");
}

}  // namespace

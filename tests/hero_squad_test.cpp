// The hero's squad: how soldiers join, follow, wear skins and fall.

#include <gtest/gtest.h>

#include "game/data/soldier_msg.h"
#include "game/hero/trail_follower.h"
#include "tests/support/hero_scene.h"

namespace {

using engine::Vec2;
using Quillon::follow_trail;
using Quillon::TrailRules;
using test_support::HeroScene;

// ---- The follower's rules -----------------------------------------------------

struct NumberCase {
    // Even and odd numbers walk side by side: they share a gap but take opposite offsets from the
    // trail and different depths.
    int index_id;
    // Grows by 0.15 with each pair: soldiers 0 and 1 keep 0.15, soldiers 2 and 3 keep 0.30.
    float gap;
    float trail_offset;
    float depth;
};

TEST(HeroSquadRules, GapOffsetAndDepthFollowTheSoldiersNumber) {
    for (const NumberCase& c : {NumberCase{0, 0.15f, 0.1f, -6.0f}, NumberCase{1, 0.15f, -0.1f, -8.0f},
                                NumberCase{2, 0.30f, 0.1f, -6.0f}, NumberCase{3, 0.30f, -0.1f, -8.0f}}) {
        // A bare soldier outside any world will do, as only its number is varied here.
        Quillon::PlayerSoldier soldier;
        soldier.index_id = c.index_id;
        EXPECT_FLOAT_EQ(soldier.gap(), c.gap) << "soldier " << c.index_id;
        EXPECT_FLOAT_EQ(soldier.trail_offset(), c.trail_offset) << "soldier " << c.index_id;
        EXPECT_FLOAT_EQ(soldier.depth(), c.depth) << "soldier " << c.index_id;
    }
}

struct TrailCase {
    const char* name;
    int pending;          // trail points ahead, one unit apart along +x
    float desired_speed;  // 0: stands
};

// The cases sit on both sides of each threshold: two points pending means stand, three to five
// walk at 2, and six run at 4.
TEST(HeroSquadRules, SpeedComesFromThePointsPending) {
    const TrailRules rules;  // the soldiers' defaults
    for (const TrailCase& c : {TrailCase{"at the stop count", 2, 0.0f}, TrailCase{"walking", 3, 2.0f},
                               TrailCase{"still walking", 5, 2.0f}, TrailCase{"running", 6, 4.0f}}) {
        std::vector<Vec2> trail;
        for (int i = 1; i <= c.pending; ++i) trail.push_back({static_cast<float>(i), 0.0f});
        // The target lies on the last point, so no new point is recorded. The first point, one
        // unit away, is beyond the gap and is not dropped either, which is why the count is
        // unchanged at the end.
        const Vec2 target = trail.back();
        // The follower eases a tenth of the way towards the desired velocity each step.
        const auto v = follow_trail(trail, {0, 0}, target, target, 0.15f, true, {0, 0}, rules);
        ASSERT_TRUE(v.has_value()) << c.name;
        // Starting from rest, one step gives a tenth of the desired speed: 0.2 when walking and
        // 0.4 when running.
        EXPECT_NEAR(v->x, 0.1f * c.desired_speed, 1e-5f) << c.name;
        EXPECT_NEAR(v->y, 0.0f, 1e-5f) << c.name;
        EXPECT_EQ(static_cast<int>(trail.size()), c.pending) << c.name;
    }
}

TEST(HeroSquadRules, ReachedPointsAreDroppedByTheGap) {
    const TrailRules rules;
    // The two gaps tried are those of the rear and the front pair, so the same point at 0.2 is
    // dropped for soldiers 2 and 3 but kept for 0 and 1.
    std::vector<Vec2> near_first{{0.2f, 0}, {1, 0}, {2, 0}};
    // Within 0.30 the first point counts as reached; within 0.15 it does not.
    follow_trail(near_first, {0, 0}, {2, 0}, {2, 0}, 0.30f, true, {}, rules);
    EXPECT_EQ(near_first.size(), 2u);
    std::vector<Vec2> kept{{0.2f, 0}, {1, 0}, {2, 0}};
    follow_trail(kept, {0, 0}, {2, 0}, {2, 0}, 0.15f, true, {}, rules);
    EXPECT_EQ(kept.size(), 3u);
}

TEST(HeroSquadRules, AnEmptyTrailKeepsTheVelocityForThatStep) {
    const TrailRules rules;
    // The only point is 0.1 away, inside the gap of 0.15, so it is dropped and nothing is left to
    // steer by. The empty result tells the caller to keep the velocity it has.
    std::vector<Vec2> trail{{0.1f, 0}};
    const auto v = follow_trail(trail, {0, 0}, {0.05f, 0}, {0.05f, 0.1f}, 0.15f, true, {1, 0}, rules);
    EXPECT_FALSE(v.has_value());
    // The target is within the gap: a soldier records nothing ...
    EXPECT_TRUE(trail.empty());
    // ... while the stand-alone follower always records it.
    follow_trail(trail, {0, 0}, {0.05f, 0}, {0.05f, 0}, 0.15f, false, {1, 0}, rules);
    EXPECT_EQ(trail.size(), 1u);
}

// ---- A standing hero with its squad ---------------------------------------------

struct Squad {
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::CheckPoint& b = scene.add_check_point("B", {6, 0});
    Quillon::PlayerController& hero;

    // The hero is created before the body runs, and the soldiers are placed before start(), which
    // is when they join.
    explicit Squad(int soldiers, int power = 10) : hero(scene.add_full_hero(a, power)) {
        scene.add_road("AB", a, b);
        scene.add_scene_soldiers(soldiers);
        scene.start();
    }

    // Lists the numbers in squad order, so one comparison checks both who is left and whether they
    // were renumbered.
    std::vector<int> numbers() {
        std::vector<int> out;
        for (Quillon::PlayerSoldier* s : scene.squad()) out.push_back(s->index_id);
        return out;
    }
};

TEST(HeroSquad, SoldiersPlacedInTheSceneJoinInOrderAtTheirPlaces) {
    Squad squad(3);
    EXPECT_EQ(squad.numbers(), (std::vector<int>{0, 1, 2}));
    const auto& formation = Quillon::soldier_msg::instance().msg;
    const std::vector<Quillon::PlayerSoldier*> soldiers = squad.scene.squad();
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        const engine::Vec3 at = soldiers[i]->transform().position();
        // The hero stands at the origin, so the expected place is the formation offset itself.
        EXPECT_NEAR(at.x, formation[i].x, 1e-4f) << "soldier " << i;
        EXPECT_NEAR(at.y, formation[i].y, 1e-4f) << "soldier " << i;
        EXPECT_FLOAT_EQ(at.z, soldiers[i]->depth()) << "soldier " << i;
    }
}

TEST(HeroSquad, SoldiersFollowTheWalkAndStopWithTheHero) {
    Squad squad(2);
    squad.scene.tap({6, 0});
    // Half a second into a walk of six units, the hero is still on its way and the soldiers must
    // be moving with it.
    squad.scene.run(0.5f);
    for (Quillon::PlayerSoldier* s : squad.scene.squad()) {
        EXPECT_TRUE(s->is_active);
        EXPECT_EQ(s->animation_player->current_animation(), "s_dash");
        EXPECT_GT(s->transform().position().x, 0.0f);
    }
    squad.scene.run(4.0f);
    // Slower than the hero, they stop where they are when it arrives, and stay.
    std::vector<engine::Vec3> stopped;
    for (Quillon::PlayerSoldier* s : squad.scene.squad()) {
        EXPECT_FALSE(s->is_active);
        EXPECT_GT(s->transform().position().x, 1.0f);
        stopped.push_back(s->transform().position());
    }
    // A further second with the hero at rest shows that the soldiers do not creep on along the
    // points left in their trails.
    squad.scene.run(1.0f);
    for (std::size_t i = 0; i < stopped.size(); ++i) {
        EXPECT_EQ(squad.scene.squad()[i]->transform().position(), stopped[i]) << "soldier " << i;
    }
}

TEST(HeroSquad, ATrapTakesTheFirstSoldierAndTheOthersKeepTheirNumbers) {
    Squad squad(4);
    Quillon::PlayerSoldier* first = squad.scene.squad().front();
    squad.hero.soldier_be_trap();
    EXPECT_EQ(squad.numbers(), (std::vector<int>{1, 2, 3}));
    // The soldier leaves the parent object at once, which takes it out of the squad, but its
    // object lives on to play the fall. That is why the pointer can still be used below.
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(first->animation_player->current_animation(), "s_fall");
    squad.scene.run(2.4f);
    EXPECT_EQ(first->animation_player->current_animation(), "s_lie");
}

TEST(HeroSquad, ATowerVolleyHitsTheFirstSoldiersAndTheRestCloseRanks) {
    Squad squad(3, 10);
    // The first argument is the number of soldiers hit and the second the power lost: 10 - 4 = 6.
    squad.hero.attacked_by_towers(1, 4);
    EXPECT_EQ(squad.hero.combat_effectiveness, 6);
    EXPECT_EQ(squad.scene.power_label(), "6");
    EXPECT_EQ(squad.hero.combatEffectivenessHelper->helper->text, "-4");
    // The front soldier is out at once, but the others keep their old numbers until its death has
    // played.
    EXPECT_EQ(squad.numbers(), (std::vector<int>{1, 2}));
    // Renumbered once the hit soldier's death has played.
    squad.scene.run(0.6f);
    EXPECT_EQ(squad.numbers(), (std::vector<int>{0, 1}));
}

TEST(HeroSquad, AVolleyLargerThanTheSquadStillCostsItsPower) {
    Squad squad(1, 10);
    // Two hits meet a squad of one, and a loss of 12 meets a power of 10, so both the squad and
    // the power must stop at zero.
    squad.hero.attacked_by_towers(2, 12);
    EXPECT_EQ(squad.scene.squad_size(), 0);
    // A tower never kills the hero: the power stops at 0.
    EXPECT_EQ(squad.hero.combat_effectiveness, 0);
    EXPECT_EQ(squad.scene.power_label(), "0");
}

TEST(HeroSquad, SkinsFollowTheHerosPower) {
    Squad squad(2);
    // One rank for each full hundred, up to rank3: 99 is still rank0, 250 gives rank2, and 5000
    // stays at rank3. The values sit at the edges where a wrong rounding or a missing cap would
    // show.
    for (const auto& [power, skin] : std::vector<std::pair<int, std::string>>{
             {0, "rank0"}, {99, "rank0"}, {100, "rank1"}, {250, "rank2"}, {399, "rank3"}, {5000, "rank3"}}) {
        squad.hero.combat_effectiveness = power;
        // Setting the field alone is not enough: this call brings the soldiers' skins into line
        // with the new power.
        squad.hero.update_combat_effectiveness();
        for (Quillon::PlayerSoldier* s : squad.scene.squad()) {
            // Both are checked, so the skin a soldier starts with cannot drift from the one it
            // wears.
            EXPECT_EQ(s->animation_player->initial_skin(), skin) << "power " << power;
            EXPECT_EQ(s->animation_player->skin(), skin) << "power " << power;
        }
    }
}

TEST(HeroSquad, NeverMoreThanFourSoldiers) {
    Squad squad(3);
    // The first call fills the last place with number 3, and the second finds the squad full and
    // changes nothing.
    squad.hero.increase_soldier();
    squad.hero.increase_soldier();
    EXPECT_EQ(squad.scene.squad_size(), 4);
    EXPECT_EQ(squad.numbers(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace

// The map and its checkpoints: what the map collects, the markers of an
// occupation, the ways lit from a point or the no-way notice, and the tips.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "tests/support/level_scene.h"

namespace {

using Quillon::CheckPoint;
using Quillon::CheckPointType;
using Quillon::LandRoad;
using test_support::LevelScene;
using test_support::shown;
using test_support::tip_text;

// Matches whole names only, so a sound whose name merely contains the wanted one is not counted.
int count_of(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(LevelMap, collectsTheActiveCheckpointsInSceneOrderAndShowsTheSeasonsBackground) {
    struct Case {
        Quillon::season season;
        const char* background;
    };
    // The season is an index into the four pictures of frams: SPRING takes the first and WINTER
    // the last. The value 4 is one past the end, and there the sprite must stay as it was instead
    // of being read from outside the list.
    const Case cases[] = {
        {Quillon::season::SPRING, "back/spring"},
        {Quillon::season::WINTER, "back/winter"},
        {static_cast<Quillon::season>(4), "back/as authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        LevelScene scene;
        CheckPoint& a = scene.add_check_point("A", {0, 0});
        // The inactive point is created between A and B. If it were collected, the list would hold
        // three entries and B would stand at index 2 instead of 1.
        scene.add_check_point("hidden", {4, 0}).object().set_active(false);
        CheckPoint& b = scene.add_check_point("B", {8, 0});
        scene.map_controller().frams = {"back/spring", "back/summer", "back/autumn", "back/winter"};
        auto* back = scene.map().transform().find("back")->get_component<engine::SpriteRenderer>();
        // A recognisable picture is set before the level exists, so the out-of-range case can tell
        // an untouched background from a replaced one.
        back->sprite = "back/as authored";
        scene.add_level(Quillon::MissionType::FIGHT, Quillon::GameType::DEFAULT, c.season);
        scene.finish();
        scene.run(0.1f);

        ASSERT_EQ(scene.map_controller().checkPoints.size(), 2u);
        EXPECT_EQ(scene.map_controller().checkPoints[0].get(), &a);
        EXPECT_EQ(scene.map_controller().checkPoints[1].get(), &b);
        EXPECT_EQ(scene.map_controller().marshalPoint.get(), scene.map().transform().find("marshalPoint"));
        // The instance is static and outlives a scene, while each round of the loop builds a new
        // one. A pointer left over from the round before would fail here.
        EXPECT_EQ(Quillon::GameMapController::instance.get(), &scene.map_controller());
        EXPECT_EQ(back->sprite, c.background);
    }
}

TEST(LevelMap, switchesTheMarshalPointCollidersOnAndOff) {
    LevelScene scene;
    engine::SceneObject* container = scene.map().transform().find("marshalPoint");
    std::vector<engine::BoxCollider*> colliders;
    // The colliders hang on children of the container, not on the container itself, and they are
    // created before the level so that they are in place when it starts.
    for (const char* name : {"m0", "m1"}) {
        colliders.push_back(
            &scene.world().create_object(name, container).add_component<engine::BoxCollider>());
    }
    scene.add_level();
    scene.finish();

    // Switching off comes first, so that the later switching on has a change to make. Both calls
    // take effect at once, with no frame run in between.
    scene.map_controller().cancel_point();
    for (const auto* c : colliders) EXPECT_FALSE(c->enabled());
    scene.map_controller().active_point();
    for (const auto* c : colliders) EXPECT_TRUE(c->enabled());
}

// A and B are joined by a road; the hero's start point is A.
struct LevelOccupation : ::testing::Test {
    // The scene has to stay the first member, because the references below are filled from it in
    // declaration order. The road needs both points and the hero needs A.
    LevelScene scene;
    CheckPoint& a = scene.add_check_point("A", {0, 0});
    CheckPoint& b = scene.add_check_point("B", {4, 0}, CheckPointType::PROPS);
    LandRoad& road = scene.add_road("AB", a, b);
    Quillon::PlayerController& hero = scene.add_hero(a);
    engine::SceneObject& no_way = scene.add_hud();

    // gtest builds a fresh fixture for each test, so flags changed in one do not reach the next.
    // Each test begins 0.2 s into play, with A already occupied as the start point and the way to
    // B lit.
    void SetUp() override {
        scene.add_level();
        scene.finish();
        scene.run(0.2f);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a hero
        // that has not found its start point.
        ASSERT_EQ(hero.start_point.get(), &a) << "the hero's sensor has met its start point";
    }
};

TEST_F(LevelOccupation, theStartPointShowsOnlyItsFlagAndLightsTheWayOn) {
    EXPECT_TRUE(shown(a.flag));
    EXPECT_FALSE(shown(a.passed));
    EXPECT_FALSE(a.animation_player->object().active_self());
    EXPECT_TRUE(a.is_active);
    EXPECT_TRUE(shown(b.aperture));
    EXPECT_TRUE(shown(road.indicator));
    // Being put on the start point is silent; the tests below rely on this when they count sounds
    // from zero.
    EXPECT_EQ(count_of(scene.sounds(), Quillon::Quillon::success), 0);
}

TEST_F(LevelOccupation, anotherPointShowsItsMarkersTakesTheStartPointAndPlaysTheSound) {
    a.is_active = false;  // as if the start point had never lit its ways
    // Occupying B also reaches back to A, the hero's start point: A gets its passed marker and
    // becomes active again. Since is_active was cleared by hand just above, the true value checked
    // below can only come from this step.
    b.occupy_check_point(false);
    scene.run(0.05f);

    EXPECT_TRUE(shown(b.flag));
    EXPECT_TRUE(shown(b.passed));
    EXPECT_TRUE(b.animation_player->object().active_self());
    EXPECT_TRUE(shown(a.passed));
    EXPECT_TRUE(a.is_passed);
    EXPECT_TRUE(a.is_active);
    EXPECT_EQ(count_of(scene.sounds(), Quillon::Quillon::success), 1);
}

TEST_F(LevelOccupation, theStartPointOccupiedAsAnyOtherShowsItsMarkersSilently) {
    a.is_active = false;
    a.occupy_check_point(false);
    scene.run(0.05f);

    EXPECT_TRUE(shown(a.passed));
    EXPECT_TRUE(a.animation_player->object().active_self());
    // The flag was cleared by hand, so this shows that occupying the start point in this way does
    // not set it again, unlike occupying B.
    EXPECT_FALSE(a.is_active);
    EXPECT_EQ(count_of(scene.sounds(), Quillon::Quillon::success), 0);
}

TEST_F(LevelOccupation, aPointWithNoWayOnShowsTheNoticeUnlessTheLevelIsWon) {
    CheckPoint& c = b;
    // Without roads there is nothing to light, so the count of ways is zero whatever state A is
    // in.
    c.road_list.clear();
    // The argument says whether the notice may appear. The point becomes active with either value,
    // but with false the missing way is kept quiet, as for a level already won.
    c.send_message_to_road_check_fx(false);
    EXPECT_TRUE(c.is_active);
    EXPECT_FALSE(no_way.active_self());

    c.send_message_to_road_check_fx(true);
    EXPECT_TRUE(no_way.active_self());
}

TEST_F(LevelOccupation, waysOnToAPointAlreadyHeldAreNoWay) {
    // From B the only road leads back to A, which the hero holds.
    b.send_message_to_road_check_fx(true);
    EXPECT_TRUE(no_way.active_self());
    EXPECT_FALSE(shown(a.aperture));
    // The indicator was lit from A during SetUp. No frame runs in this test, so it is the request
    // from B, whose far end A is active, that turned it off.
    EXPECT_FALSE(shown(road.indicator));
}

TEST_F(LevelOccupation, leavingThePointShowsItsFlagAndHidingTheRoadHintsHidesTheRings) {
    // This takes back exactly what SetUp lit from A: the ring at B and the road's indicator.
    a.send_message_to_road_hide_all_fx();
    EXPECT_FALSE(shown(b.aperture));
    EXPECT_FALSE(shown(road.indicator));

    // Anything whose collider is tagged "player" counts as the hero here.
    engine::SceneObject& probe = scene.world().create_object("probe");
    probe.set_tag("player");
    probe.transform().set_position({4, 0, 0});
    probe.add_component<engine::BoxCollider>(engine::Vec2{0.2f, 0.2f}, engine::Vec2{}, true);
    // The flag is hidden by hand to tell the two events apart: entering must leave it hidden, and
    // only leaving may show it again.
    b.flag->set_active(false);
    scene.run(0.1f);
    EXPECT_TRUE(b.player_on_my_point);
    EXPECT_TRUE(b.is_passed);
    EXPECT_FALSE(shown(b.flag));

    // Three units above B the 0.2 wide probe no longer touches the point, so the next physics
    // steps report the contact as ended.
    probe.transform().set_position({4, 3, 0});
    scene.run(0.1f);
    EXPECT_FALSE(b.player_on_my_point);
    EXPECT_TRUE(shown(b.flag));
}

TEST_F(LevelOccupation, tipsCountTheArrivalsLeftAndHideBehindTheHero) {
    // Tip path A, B: A has index 0, B index 1. The hero has entered A once.
    a.init_tips(0);
    // The numbers follow index + 1 - step. Before show_tips the text is just index + 1, so A reads
    // 1 and B reads 2. With step 1, A comes to 0 and stays hidden, while B comes to 1 and is
    // shown.
    b.init_tips(1);
    EXPECT_EQ(tip_text(a), "1");
    EXPECT_EQ(tip_text(b), "2");
    ASSERT_EQ(hero.step, 1);

    a.show_tips();
    b.show_tips();
    EXPECT_FALSE(shown(a.tips)) << "a point behind the hero never shows its tip";
    EXPECT_TRUE(shown(b.tips));
    EXPECT_EQ(tip_text(b), "1");

    // At step 2 the tip of B comes to 2 - 2 = 0, so the hero has reached it and update_tips hides
    // it.
    hero.step = 2;
    b.update_tips();
    EXPECT_FALSE(shown(b.tips));
}

TEST_F(LevelOccupation, markersPlayOnTheClickFigure) {
    // A plain function pointer is enough because the lambdas below capture nothing.
    struct Case {
        void (*show)(CheckPoint&);
        const char* animation;
    };
    const Case cases[] = {
        {[](CheckPoint& p) { p.show_click_me(); }, "click"},
        {[](CheckPoint& p) { p.show_click_success(); }, "burst"},
        {[](CheckPoint& p) { p.show_fight_smoke(); }, "smoke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // All three markers are played on the same B, so each has to replace the animation left by
        // the one before, and must do so without a frame being run.
        c.show(b);
        EXPECT_EQ(b.click_player->current_animation(0), c.animation);
    }
}

// The checkpoint tells its enemy, child 0 of "Enemy", that it is beaten:
// the boss first, then by kind; an enemy of any other kind hears nothing.
TEST(LevelMap, theBeatenEnemyIsToldByItsKind) {
    enum class BeatenKind { soldiers, dragon, boss, unknown };
    struct Case {
        const char* name;
        BeatenKind kind;
        bool told;
        bool removed;
    };
    // Told and removed are separate results: the boss hears of its defeat but its object stays in
    // the scene, while soldiers and dragon are also destroyed.
    const Case cases[] = {
        {"foot soldiers", BeatenKind::soldiers, true, true},
        {"dragon", BeatenKind::dragon, true, true},
        {"boss", BeatenKind::boss, true, false},
        {"a kind the game does not know", BeatenKind::unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene scene;
        CheckPoint& point = scene.add_check_point("E", {0, 0}, CheckPointType::ENEMY);
        engine::SceneObject& kind = scene.world().create_object("Enemy", &point.object());
        engine::SceneObject& enemy_object = scene.world().create_object("enemy", &kind);
        Quillon::BaseEnemy* enemy = nullptr;
        // The unknown kind shares the soldiers' component on purpose. Only its m_type differs, set
        // after the switch, so the outcome depends on that value and not on the class. The boss is
        // recognised by is_boss and keeps its default m_type.
        switch (c.kind) {
            case BeatenKind::soldiers:
            case BeatenKind::unknown:
                enemy = &enemy_object.add_component<Quillon::EnemyDefault>();
                break;
            case BeatenKind::dragon:
                enemy = &enemy_object.add_component<Quillon::EnemyDragon>();
                enemy->m_type = Quillon::EnemyType::Dragon;
                break;
            case BeatenKind::boss:
                enemy = &enemy_object.add_component<Quillon::EnemyBossDefault>();
                enemy->is_boss = true;
                break;
        }
        if (c.kind == BeatenKind::unknown) enemy->m_type = static_cast<Quillon::EnemyType>(5);
        scene.add_level();
        scene.finish();
        scene.run(0.05f);
        // The handle turns null when the object is destroyed, whereas the raw enemy pointer would
        // dangle.
        const engine::ObjectRef handle = &enemy_object;

        point.send_message_to_enemy_failed();
        // This has to be read before the next run, which may destroy the enemy together with its
        // component.
        EXPECT_EQ(enemy->we_have_failed, c.told);
        scene.run(0.05f);
        EXPECT_EQ(handle.get() == nullptr, c.removed);
    }
}

TEST(LevelMap, aFreedCaptiveLeavesItsCheckpointAtTheEndOfTheFrame) {
    LevelScene scene;
    CheckPoint& point = scene.add_check_point("S", {0, 0}, CheckPointType::SOLDIER);
    engine::SceneObject& kind = scene.world().create_object("Soldier", &point.object());
    const engine::ObjectRef captive = &scene.world().create_object("captive", &kind);
    scene.add_level();
    scene.finish();

    point.remove_soldier();
    // Removal is deferred, so code running later in the same frame still finds the captive. Only
    // after the frame does the handle turn null and thing() return null for the empty "Soldier"
    // object.
    EXPECT_EQ(point.thing("Soldier"), captive.get()) << "still there during the frame";
    scene.run(0.02f);
    EXPECT_EQ(captive.get(), nullptr);
    EXPECT_EQ(point.thing("Soldier"), nullptr);
}

}  // namespace

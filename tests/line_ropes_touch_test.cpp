// What the hero touches on its line-mode route: a prop reports it once per
// touch while it is active, a captive only the first time.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "game/data/quillon.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/marshal_point.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "tests/support/line_ropes_scene.h"

namespace {

constexpr engine::Vec2 kHome{-1.5f, 2.5f};
constexpr engine::Vec2 kThing{0.5f, 0.5f};

struct Route {
    test_support::RopeScene scene;
    Quillon::PlayerController& hero = scene.hero(kHome, 10);
    // Something the hero could still go for, so the level goes on.
    engine::SceneObject& far_enemy =
        scene.item_child("far_enemy", "enemy", Quillon::Indication_plate_type::ENEMY, {10.0f, 10.0f});

    // The hero steps onto the thing and off it again.
    void touch() {
        hero.transform().set_position(kThing);
        scene.physics_step();
        hero.transform().set_position(kHome);
        scene.physics_step();
    }
};

TEST(LineRopesTouch, AStakeTouchedTwiceCostsThePowerOnce) {
    Route route;
    engine::SceneObject& object =
        route.scene.item_child("stake", "prop", Quillon::Indication_plate_type::PROP, kThing);
    auto& prop = object.add_component<Quillon::Props>();
    prop.prop_type = Quillon::PropType::TRAPINCREASE;
    prop.trap_zoom = 3;
    prop.frams = {"stake/intact", "stake/broken"};
    prop.sprite = &object.add_component<engine::SpriteRenderer>();
    prop.text = &route.scene.scene.label(object);
    prop.m_box = object.get_component<engine::BoxCollider>();
    route.scene.begin();
    ASSERT_EQ(prop.sprite->sprite, "stake/intact");

    route.touch();
    EXPECT_EQ(route.hero.combat_effectiveness, 7);
    EXPECT_EQ(prop.sprite->sprite, "stake/broken");
    EXPECT_FALSE(prop.text->object().active_in_hierarchy());

    route.touch();
    route.scene.scene.frames(1.0f);
    EXPECT_EQ(route.hero.combat_effectiveness, 7);
    EXPECT_EQ(route.scene.sound_count(Quillon::Quillon::brock), 1);
}

TEST(LineRopesTouch, ACaptiveTouchedTwiceIsFreedOnce) {
    Route route;
    engine::SceneObject& object =
        route.scene.item_child("captive", "own", Quillon::Indication_plate_type::OWN, kThing);
    auto& captive = object.add_component<Quillon::OwnUnitHelper>();
    captive.own_type = Quillon::OwnUnitType::SOLDIER;
    captive.own_increase_zoom = 2;
    captive.animation_player = &route.scene.scene.figure(object);
    captive.text = &route.scene.scene.label(object);
    captive.m_box = object.get_component<engine::BoxCollider>();
    route.scene.begin();

    route.touch();
    route.touch();
    route.scene.scene.frames(3.0f);
    EXPECT_EQ(route.scene.sound_count(Quillon::Quillon::save), 1);
    EXPECT_EQ(route.hero.combat_effectiveness, 12);
}

// A rally point stops the hero that walks onto it and hands the puzzle back;
// an enemy running over it, or the hero while the points are switched off
// for planning, changes nothing.
TEST(LineRopesTouch, ARallyPointStopsOnlyTheHeroWhileSwitchedOn) {
    struct Case {
        const char* name;
        bool hero_walks_on;
        bool switched_on;
        bool stops;
    };
    for (const Case& c : {Case{"the hero", true, true, true}, Case{"an enemy", false, true, false},
                          Case{"switched off", true, false, false}}) {
        SCOPED_TRACE(c.name);
        Route route;
        engine::SceneObject& point = route.scene.scene.object("point", route.scene.marshal_points);
        point.transform().set_position(kThing);
        point.add_component<Quillon::MarshalPoint>();
        point.add_component<engine::BoxCollider>(engine::Vec2{0.4f, 0.4f}, engine::Vec2{}, true);
        engine::SceneObject& enemy = route.scene.scene.object("enemy");
        enemy.set_tag("enemy");
        enemy.transform().set_position(kHome + engine::Vec2{0.0f, -1.0f});
        enemy.add_component<engine::BoxCollider>(engine::Vec2{0.4f, 0.4f}, engine::Vec2{}, true);
        route.scene.begin();
        if (!c.switched_on) route.scene.map->cancel_point();
        // As on a route to the point: walking, and the puzzle not the player's.
        route.hero.standby = false;
        route.scene.level().can_touch = false;

        (c.hero_walks_on ? route.hero.object() : enemy).transform().set_position(kThing);
        route.scene.physics_step();

        EXPECT_EQ(route.scene.level().can_touch, c.stops);
        EXPECT_EQ(route.hero.standby, c.stops);
    }
}

}  // namespace

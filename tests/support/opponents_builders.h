#pragma once

// Builders of the opponents' tests on top of OpponentScene: an enemy group
// on a checkpoint, the boss, the dragon, a tower, a prop and a captive, laid
// out the way level scenes lay them out.

#include <string>

#include "engine/render/sprite_renderer.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "game/opponents/tower_archer.h"
#include "opponents_scene.h"

namespace test_support {

inline constexpr float kScale = 0.5f;

// An opponent of kind T named `name` on a new checkpoint "<name>_point" at
// `at`, as child 0 of its "Enemy" object, with its label and trigger.
template <class T>
T& add_opponent(OpponentScene& scene, const std::string& name, engine::Vec3 at, int power) {
    Quillon::CheckPoint& point = scene.checkpoint(name + "_point", at, "Enemy");
    engine::SceneObject& object = scene.object(name, &scene.kind_container(point, "Enemy"));
    auto& enemy = object.add_component<T>();
    enemy.combat_effectiveness = power;
    enemy.scale_zoom = kScale;
    enemy.combat_text = &scene.label(object);
    enemy.m_box = &scene.trigger(object);
    return enemy;
}

// An enemy group of `show_num` with its first figure and a hidden template figure to clone.
inline Quillon::EnemyDefault& add_enemy(OpponentScene& scene, int power, int show_num,
                                        engine::Vec3 at = {3.0f, 0.0f, 0.0f}) {
    auto& enemy = add_opponent<Quillon::EnemyDefault>(scene, "enemy", at, power);
    enemy.show_num = show_num;
    enemy.animation_player = {&scene.figure(enemy.object(), "soldier")};
    engine::SceneObject& figure_template = scene.object("soldier_template");
    scene.figure(figure_template, "soldier");
    figure_template.set_active(false);
    enemy.animation_gameobject = &figure_template;
    return enemy;
}

// The boss on checkpoint "boss_point".
inline Quillon::EnemyBossDefault& add_boss(OpponentScene& scene, int power, int use_skin = 1,
                                           engine::Vec3 at = {4.0f, 0.0f, 0.0f}) {
    auto& boss = add_opponent<Quillon::EnemyBossDefault>(scene, "boss", at, power);
    boss.is_boss = true;
    boss.use_skin = use_skin;
    boss.animation_player = &scene.figure(boss.object(), "boss_figure");
    return boss;
}

inline Quillon::EnemyDragon& add_dragon(OpponentScene& scene, int power, int kill_soldier_num,
                                        bool face_to_left, engine::Vec3 at = {3.0f, 0.0f, 0.0f}) {
    auto& dragon = add_opponent<Quillon::EnemyDragon>(scene, "dragon", at, power);
    dragon.m_type = Quillon::EnemyType::Dragon;
    dragon.kill_soldier_num = kill_soldier_num;
    dragon.face_to_left = face_to_left;
    dragon.animation_player = &scene.figure(dragon.object(), "dragon_figure");
    return dragon;
}

inline Quillon::TowerArcher& add_tower(OpponentScene& scene, int power, int archers, engine::Vec3 at,
                                       std::vector<Quillon::CheckPoint*> guarded) {
    engine::SceneObject& object = scene.object("tower");
    object.transform().set_position(at);
    auto& tower = object.add_component<Quillon::TowerArcher>();
    tower.combat_effectiveness = power;
    tower.show_num = archers;
    tower.scale_zoom = kScale;
    tower.animation_player = {&scene.figure(object, "archer")};
    for (Quillon::CheckPoint* point : guarded) tower.check_array.emplace_back(point);
    return tower;
}

// A prop of `type` on checkpoint "prop_point", with its label, picture and trigger.
inline Quillon::Props& add_prop(OpponentScene& scene, Quillon::PropType type, int amount) {
    Quillon::CheckPoint& point = scene.checkpoint("prop_point", {2.0f, 0.0f, 0.0f}, "Prop");
    engine::SceneObject& object = scene.object("prop", &scene.kind_container(point, "Prop"));
    auto& prop = object.add_component<Quillon::Props>();
    prop.prop_type = type;
    prop.double_zoom = amount;
    prop.increase_zoom = amount;
    prop.trap_zoom = amount;
    prop.weaken_zoom = amount;
    prop.text = &scene.object("label", &object).add_component<engine::TextLabel>();
    prop.text->text = "+" + std::to_string(amount);
    prop.sprite = &scene.object("picture", &object).add_component<engine::SpriteRenderer>();
    prop.frams = {"props/stake", "props/stake_broken"};
    prop.animation_player = &scene.figure(object, "prop_figure");
    prop.m_box = &scene.trigger(object);
    return prop;
}

inline Quillon::OwnUnitHelper& add_captive(OpponentScene& scene, Quillon::OwnUnitType type, int power,
                                           engine::Vec3 at = {2.0f, 0.0f, 0.0f}) {
    Quillon::CheckPoint& point = scene.checkpoint("captive_point", at, "Soldier");
    engine::SceneObject& object = scene.object("captive", &scene.kind_container(point, "Soldier"));
    auto& unit = object.add_component<Quillon::OwnUnitHelper>();
    unit.own_type = type;
    unit.own_increase_zoom = power;
    unit.text = &scene.label(object, "?");
    unit.animation_player = &scene.figure(object, "captive_figure");
    unit.m_box = &scene.trigger(object);
    return unit;
}

}  // namespace test_support

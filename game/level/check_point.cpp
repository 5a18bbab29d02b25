/*
 * Keeps the state of one map node and passes orders between the hero, the roads and whatever
 * stands on the node. Contacts fill road_list and record the hero's presence, so a road must have
 * touched the node before it can be shown as a way on. Calls meant for the occupant look it up
 * afresh and do nothing when it, or the component they need, is absent. Tip numbers are counted
 * against the hero's step and so shrink as he advances.
 */
#include "game/level/check_point.h"

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/land_road.h"
#include "game/level/level_context.h"
#include "game/level/machine_switch.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "game/opponents/props.h"
#include "game/screens/game_ui_controller.h"

namespace Quillon {

namespace {

// The hero's count of arrivals at a new checkpoint; 0 without a hero.
int hero_step() {
    const PlayerController* hero = level_context::hero();
    return hero != nullptr ? hero->step : 0;
}

}  // namespace

void CheckPoint::start() {
    start_routine(init_self());
}

engine::Routine CheckPoint::init_self() {
    co_await engine::next_physics_step();
    const std::string* picture = level_context::season_picture(season_frame);
    // Without a picture for the season, or without a renderer, the authored sprite stays.
    if (picture == nullptr) co_return;
    if (engine::SpriteRenderer* renderer = season.get()) renderer->sprite = *picture;
}

void CheckPoint::remap_references(const engine::CloneMap& map) {
    map.remap_all(road_list);
    map.remap(tips);
    map.remap(flag);
    map.remap(season);
    map.remap(passed);
    map.remap(aperture);
    map.remap(animation_player);
    map.remap(click_player);
}

// ---- Contacts ----------------------------------------------------------------

void CheckPoint::on_trigger_enter(const engine::Contact& contact) {
    // Trigger and solid contacts share one handler, so a point works the same with either kind of
    // collider.
    contact_began(contact);
}

void CheckPoint::on_collision_enter(const engine::Contact& contact) {
    contact_began(contact);
}

void CheckPoint::on_trigger_exit(const engine::Contact& contact) {
    contact_ended(contact);
}

void CheckPoint::on_collision_exit(const engine::Contact& contact) {
    contact_ended(contact);
}

void CheckPoint::contact_began(const engine::Contact& contact) {
    if (contact.other_tag == "LandRoad") {
        if (engine::SceneObject* other = contact.other_object.get()) {
            // Roads are added in contact order and are not taken out when a contact ends. The
            // hero's search for a passable road depends on this order.
            if (LandRoad* road = other->get_component<LandRoad>()) road_list.emplace_back(road);
        }
    } else if (contact.other_tag == "player") {
        // is_passed stays set after the hero leaves, while player_on_my_point is cleared by
        // contact_ended.
        is_passed = true;
        player_on_my_point = true;
    }
}

void CheckPoint::contact_ended(const engine::Contact& contact) {
    if (contact.other_tag != "player") return;
    player_on_my_point = false;
    engine::set_active(flag, true);
}

// ---- Tips --------------------------------------------------------------------

void CheckPoint::init_tips(int index) {
    _index = index;
    // The path is 0-based but the label counts from 1, so index 0 reads "1".
    set_tip_number(_index + 1);
}

void CheckPoint::show_tips() {
    // A point whose index is below the hero's step already lies behind him and gets no tip.
    if (_index < hero_step()) return;
    engine::set_active(tips, true);
    update_tips();
}

void CheckPoint::update_tips() {
    const int step = hero_step();
    if (_index < step) {
        engine::set_active(tips, false);
    } else {
        // With index 4 and step 2 the label reads 3; the point whose index equals the step reads
        // 1.
        set_tip_number(_index - step + 1);
    }
}

void CheckPoint::set_tip_number(int number) {
    const engine::SceneObject* marker = tips.get();
    if (marker == nullptr) return;
    // The number belongs to a child named "Text"; a marker without that child or its label is left
    // unchanged.
    const engine::SceneObject* text = marker->transform().find("Text");
    if (text == nullptr) return;
    if (auto* label = text->get_component<engine::TextLabel>()) label->text = std::to_string(number);
}

// ---- Occupation and the ways on ------------------------------------------------

void CheckPoint::occupy_check_point(bool is_start) {
    // The hero's first point only gets its flag; the figure, the passed marker and the sound are
    // kept for points reached later.
    if (!is_start) {
        if (engine::Figure* figure = animation_player.get()) figure->object().set_active(true);
        engine::set_active(passed, true);
        const PlayerController* hero = level_context::hero();
        CheckPoint* start_point = hero != nullptr ? hero->start_point.get() : nullptr;
        if (start_point != nullptr && start_point != this) {
            const engine::SceneObject* start_marker = start_point->passed.get();
            // The start point is taken along with the first point won from it.
            if (start_marker != nullptr && !start_marker->active_self()) {
                engine::set_active(start_point->passed, true);
                start_point->is_passed = true;
                start_point->is_active = true;
            }
        }
        // A missing start point also differs from this one, so the sound plays in that case too.
        if (start_point != this) level_context::play_sound(Quillon::success);
    }
    engine::set_active(flag, true);
}

void CheckPoint::send_message_to_road_check_fx(bool check) {
    // This frees the hero to leave a soldier, prop or enemy point, and also makes
    // go_to_next_check_point refuse the point as a target from now on.
    is_active = true;
    int ways = 0;
    // A road may destroy nothing here, but copying keeps the walk safe anyway.
    const std::vector<engine::Ref<LandRoad>> roads = road_list;
    for (const engine::Ref<LandRoad>& road : roads) {
        // Each road adds its count of ways to the total; handles whose road is gone add nothing.
        if (LandRoad* r = road.get()) ways += r->check_fx(*this);
    }
    // The notice needs a total of 0 and a caller that asked for the check. A point with an empty
    // road_list also comes to 0.
    if (ways != 0 || !check) return;
    if (GameUIController* hud = GameUIController::instance.get()) hud->show_no_way();
}

void CheckPoint::send_message_to_road_hide_all_fx() {
    // Walks a copy as above, so a change to road_list during the calls cannot invalidate the loop.
    const std::vector<engine::Ref<LandRoad>> roads = road_list;
    for (const engine::Ref<LandRoad>& road : roads) {
        if (LandRoad* r = road.get()) r->hide_fx();
    }
}

void CheckPoint::show_me_can_go() {
    engine::set_active(aperture, true);
}

void CheckPoint::hide_me_can_go() {
    engine::set_active(aperture, false);
}

// ---- What stands on the point ---------------------------------------------------

engine::SceneObject* CheckPoint::thing(std::string_view kind) const {
    // Looked up at each call and not stored, so a removed or replaced occupant is noticed. A
    // container without children counts the same as no container.
    const engine::SceneObject* container = transform().find(kind);
    if (container == nullptr || container->transform().child_count() == 0) return nullptr;
    return container->transform().child(0);
}

namespace {

// The enemy of a checkpoint, by its kind: the boss first, then by m_type.
// Other kinds get nothing.
template <class Boss, class Default, class Dragon>
void dispatch_to_enemy(engine::SceneObject* enemy, Boss boss_call, Default default_call, Dragon dragon_call) {
    if (enemy == nullptr) return;
    const BaseEnemy* base = enemy->get_component<BaseEnemy>();
    if (base == nullptr) return;
    // The return belongs to the whole boss branch: a boss without an EnemyBossDefault component
    // gets no call, and its m_type is not tried instead.
    if (base->is_boss) {
        if (auto* boss = enemy->get_component<EnemyBossDefault>()) boss_call(*boss);
        return;
    }
    switch (base->m_type) {
        case EnemyType::Default:
            if (auto* soldier = enemy->get_component<EnemyDefault>()) default_call(*soldier);
            break;
        case EnemyType::Dragon:
            if (auto* dragon = enemy->get_component<EnemyDragon>()) dragon_call(*dragon);
            break;
    }
}

}  // namespace

void CheckPoint::send_message_to_enemy_attack() {
    // The lambdas must stand in the order boss, default, dragon, since dispatch_to_enemy tells
    // them apart by position.
    dispatch_to_enemy(
        thing("Enemy"), [](EnemyBossDefault& e) { e.active_attack_mode(); },
        [](EnemyDefault& e) { e.active_attack_mode(); }, [](EnemyDragon& e) { e.active_attack_mode(); });
}

void CheckPoint::send_message_to_enemy_failed() {
    dispatch_to_enemy(
        thing("Enemy"), [](EnemyBossDefault& e) { e.we_failed(); }, [](EnemyDefault& e) { e.we_failed(); },
        [](EnemyDragon& e) { e.we_failed(); });
}

void CheckPoint::remove_prop() {
    engine::SceneObject* prop = thing("Prop");
    if (prop == nullptr) return;
    // The prop is not destroyed here but told to update itself, whereas remove_soldier destroys
    // the object directly.
    if (Props* props = prop->get_component<Props>()) props->update_m_sflf();
}

void CheckPoint::remove_soldier() {
    if (engine::SceneObject* soldier = thing("Soldier")) world().destroy(*soldier);
}

void CheckPoint::take_machine() {
    engine::SceneObject* lever = thing("Machine");
    MachineSwitch* machine_switch = lever != nullptr ? lever->get_component<MachineSwitch>() : nullptr;
    if (machine_switch == nullptr) return;
    machine_switch->take_machine_switch();
    // These roads come from the lever's own list and not from road_list, so a lever can open roads
    // that do not touch its point.
    const std::vector<engine::Ref<LandRoad>> roads = machine_switch->machine_road;
    for (const engine::Ref<LandRoad>& road : roads) {
        if (LandRoad* r = road.get()) r->take_machine_switch();
    }
}

void CheckPoint::delivery_boss(int _delivery) {
    engine::SceneObject* enemy = thing("Enemy");
    if (enemy == nullptr) return;
    // The component decides here, without a look at is_boss; an enemy that lacks it ignores the
    // call.
    if (auto* boss = enemy->get_component<EnemyBossDefault>()) boss->delivery_me(_delivery);
}

void CheckPoint::boss_look_at_me() {
    engine::SceneObject* enemy = thing("Enemy");
    if (enemy == nullptr) return;
    if (auto* boss = enemy->get_component<EnemyBossDefault>()) boss->look_at_player();
}

void CheckPoint::active_machine() {}

// ---- Markers -------------------------------------------------------------------

void CheckPoint::show_click_me() {
    play_marker(level_context::names().check_point_click_animation_name);
}

void CheckPoint::show_click_success() {
    play_marker(level_context::names().get_item_animation_name);
}

void CheckPoint::show_fight_smoke() {
    play_marker(level_context::names().fight_smoke_animation_name);
}

// The three markers share one figure, click_player, so a new marker takes the place of the one
// before it.
void CheckPoint::play_marker(const std::vector<std::string>& names) {
    engine::Figure* marker = click_player.get();
    if (marker == nullptr) return;
    // The marker plays with its own loop setting, as the figure's current animation.
    marker->set_animation_name(random_name(names, world().random()));
}

}  // namespace Quillon

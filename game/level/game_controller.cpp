/*
 * Drives a level from creation to removal: awake collects the scene's objects and publishes the
 * controller through instance, then start reports the level and launches init_scene, which
 * finishes the set-up after a physics step. Every frame, update passes control to the tap handler
 * or to the line-mode input, chosen by game_type. A tap becomes a world point, the colliders under
 * it are gathered, and the guide or the hero is told. The hero and the tips are held as references
 * and tested for null before use, so a scene without them skips those parts.
 */
#include "game/level/game_controller.h"

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_map_controller.h"
#include "game/level/level_context.h"
#include "game/opponents/tower_archer.h"
#include "game/screens/guide_controller.h"
#include "game/services/ads_and_analytics.h"

namespace Quillon {

engine::Ref<GameController> GameController::instance;

namespace {

// The saved mode: 0 the default mode, anything else the line mode. A scene
// without a holder plays as on a first launch.
int saved_chapter_type() {
    const Holder* holder = Holder::instance.get();
    return holder != nullptr ? holder->player_data.chapter_type : 0;
}

// Without a holder this answers false, so start shows the banner.
bool adverts_removed() {
    const Holder* holder = Holder::instance.get();
    return holder != nullptr && holder->player_data.remove_ads;
}

// The level number the player reads: the 0-based index plus one.
std::string level_number() {
    return std::to_string(Quillon::instance().choice_chapter_id + 1);
}

}  // namespace

void GameController::awake() {
    Quillon::instance().game_num += 1;
    instance = this;
    if (engine::SceneObject* map_object = world().find("map")) {
        map = map_object->get_component<GameMapController>();
        eff = map_object->transform().find("eff");
    }
    if (engine::SceneObject* hero = world().find("player")) player = hero->get_component<PlayerController>();
    // Emptied first so that the list holds just the towers found now, without entries left from
    // before.
    towers.clear();
    for (TowerArcher* tower : world().find_components<TowerArcher>()) towers.emplace_back(tower);
}

void GameController::start() {
    ads_and_analytics(world()).event_lv(AdsAndAnalytics::kLevelBegin, mission_name(), "");
    if (!adverts_removed()) ads_and_analytics(world()).bannerVisible(true);
    start_routine(init_scene());
}

void GameController::on_destroy() {
    // Cleared only while it still names this controller: if the next level's controller has
    // already awoken, its registration must survive the removal of this one.
    if (instance == this) instance = nullptr;
}

void GameController::remap_references(const engine::CloneMap& clone_map) {
    clone_map.remap(player);
    clone_map.remap(map);
    clone_map.remap_all(game_tips);
    clone_map.remap(boss_point);
    clone_map.remap(boss_line);
    clone_map.remap_all(towers);
    // choice_line, choice_light and start_light are the state of a drag in
    // progress, which a copy does not take over.
    choice_line = nullptr;
    choice_light = nullptr;
    start_light = nullptr;
    clone_map.remap(tile_map_papa);
    clone_map.remap(a_star);
    clone_map.remap(eff);
    clone_map.remap(light_eff);
}

// Goes by the saved mode, whereas update and init_scene go by the scene's own game_type.
std::string GameController::mission_name() const {
    if (saved_chapter_type() != 0) return "连线模式第" + level_number() + "关";
    return "默认模式";
}

engine::Routine GameController::init_scene() {
    // Checkpoints and roads learn their neighbours from the first physics
    // step's contacts; the hero's set-up reads them.
    co_await engine::next_physics_step();
    // The line mode needs the hero's set-up alone; the boss sound and the numbering of tips belong
    // to the default mode.
    if (game_type == GameType::LINE) {
        if (PlayerController* hero = player.get()) hero->init_self();
        co_return;
    }
    if (mission_type == MissionType::BOSS) level_context::play_sound(Quillon::boss_show);
    if (PlayerController* hero = player.get()) hero->init_self();
    for (std::size_t i = 0; i < game_tips.size(); ++i) {
        // A tip keeps its place in the list as its number even when an earlier entry is gone: with
        // entries A, empty, C, the checkpoint C still receives 2.
        engine::SceneObject* tip = game_tips[i].get();
        if (tip == nullptr) continue;
        if (CheckPoint* point = tip->get_component<CheckPoint>()) point->init_tips(static_cast<int>(i));
    }
}

void GameController::show_tips() {
    ads_and_analytics(world()).event_custom("使用关卡提示", "第" + level_number() + "关", "1");
    if (Holder* holder = Holder::instance.get()) holder->player_data.sub_tips();
    // Raised before the checkpoints are told, so whatever their show_tips runs already sees the
    // flag set.
    is_show_tips = true;
    for (const engine::ObjectRef& tip : game_tips) {
        if (tip.get() == nullptr) continue;
        if (CheckPoint* point = tip->get_component<CheckPoint>()) point->show_tips();
    }
}

void GameController::update_tips() {
    for (const engine::ObjectRef& tip : game_tips) {
        if (tip.get() == nullptr) continue;
        if (CheckPoint* point = tip->get_component<CheckPoint>()) point->update_tips();
    }
}

void GameController::show_eff(engine::Vec3 position) {
    const engine::SceneObject* original = light_eff.get();
    if (original == nullptr) return;
    engine::SceneObject& effect = world().instantiate(*original, eff.get());
    // Positioned after being placed under eff; the caller's z is dropped in favour of the fixed
    // depth.
    effect.transform().set_position({position.x, position.y, -5.0f});
}

void GameController::update() {
    if (game_type == GameType::DEFAULT) {
        take_default_mode_tap();
    } else {
        take_line_mode_input();
    }
}

void GameController::take_default_mode_tap() {
    engine::Input& input = world().input();
    // Acts on the frame of the press only, so holding the finger down does not repeat the tap.
    if (!input.pointer_down()) return;
    const engine::Camera* camera = world().main_camera();
    if (camera == nullptr) return;
    const engine::Vec3 point = camera->screen_to_world_point(input.pointer_position());

    // Handlers below may hide or destroy what was hit, so keep handles only.
    std::vector<engine::ObjectRef> hits;
    // The whole hit list is read before anything is handled, so a guide mark wins wherever it
    // stands in the list.
    bool guide_hit = false;
    for (const engine::BoxCollider* collider : world().physics().overlap_point(point.xy())) {
        const engine::SceneObject& hit = collider->object();
        guide_hit = guide_hit || hit.compare_tag("guide");
        hits.emplace_back(&hit);
    }
    if (guide_hit) {
        if (GuideController* guide = GuideController::instance.get()) guide->on_guide_step_add(false);
        // A guide mark uses up the tap even when no GuideController exists: with a checkpoint
        // under the same finger, the hero is not asked to move.
        return;
    }
    for (const engine::ObjectRef& hit : hits) {
        // Looked up again on each pass, because handling an earlier hit may have removed this
        // object.
        engine::SceneObject* object = hit.get();
        if (object == nullptr || !object->compare_tag("checkPoint")) continue;
        CheckPoint* point_hit = object->get_component<CheckPoint>();
        if (point_hit == nullptr) continue;
        // The loop does not stop at the first checkpoint; if two overlap under the finger, the
        // hero is asked about both, in hit order.
        if (PlayerController* hero = player.get()) hero->go_to_next_check_point(*point_hit);
        // The hero decides on its own whether it can go; the tutorial moves on after every checkpoint hit.
        if (GuideController* guide = GuideController::instance.get()) {
            // Set before the step is added, so the guide handles that step with touch already
            // allowed.
            guide->can_touch = true;
            guide->on_guide_step_add(false);
        }
    }
}

}  // namespace Quillon

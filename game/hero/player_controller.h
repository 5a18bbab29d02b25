#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/hero/base_player.h"
#include "game/hero/boss_duel.h"
#include "game/hero/hero_animation.h"
#include "game/hero/hero_encounters.h"
#include "game/hero/hero_pickups.h"
#include "game/hero/hero_power_label.h"
#include "game/hero/hero_squad.h"
#include "game/hero/hero_walk.h"
#include "game/hero/line_fight.h"
#include "game/hero/line_pickups.h"
#include "game/hero/line_planner.h"

namespace engine {
class BoxCollider;
class TextLabel;
class SceneObject;
struct Contact;
struct Path;
}  // namespace engine

namespace Quillon {

class BaseEnemy;
class CheckPoint;
class Props;
class PlayerSoldier;
class combatEffectivenessHelper;

// The hero: its power, its place on the map and the bookkeeping of its walk,
// boss duel and line mode. Reached by everyone else as
// GameController::instance->player.
//
// Its jobs are parts of their own, each with the state only it needs (see
// hero_part.h): the walk (HeroWalk), the encounters and fights
// (HeroEncounters), pickups and rescues (HeroPickups, LinePickups), the boss
// duel (BossDuel), the squad (HeroSquad), the line mode's planning and group
// fight (LinePlanner, LineFight), and the figure and power label
// (HeroAnimation, HeroPowerLabel). The operations below hand each call to
// its part.
class PlayerController : public engine::ComponentOf<PlayerController, BasePlayer> {
  public:
    PlayerController() { bind_parts(); }

    // ---- Fields, in the game's declaration order ----------------------------
    engine::Ref<CheckPoint> stand_check_point;
    std::int32_t combat_effectiveness = 0;
    std::int32_t delivery_num = 0;
    float moving_speed = 5.0f;
    std::int32_t boss_fight_attack_num = 0;
    engine::Ref<engine::TextLabel> combat_text;  // the world label above the hero
    engine::Ref<engine::BoxCollider> check;
    engine::ObjectRef soldier_papa;  // the squad is its children, in order
    engine::ObjectRef soldier_fabs;  // template of a new soldier
    engine::Ref<CheckPoint> next_point;
    std::int32_t m_delivery_num = 0;
    std::int32_t step = 0;
    bool on_my_way = false;
    std::array<std::vector<std::int32_t>, 3> all_target;
    std::array<std::vector<std::int32_t>, 3> path_target;
    bool fight_in_line = false;
    std::int32_t line_fight_num = 0;
    std::int32_t boss_attack_num = 0;
    engine::Ref<CheckPoint> start_point;
    bool check_fx_with_line = false;
    engine::Ref<::Quillon::combatEffectivenessHelper> combatEffectivenessHelper;
    std::int32_t save_soldier_with_line_mode = 0;

    // The authored fields, for the content pipeline.
    template <class V>
    void visit_fields(V& v) {
        BasePlayer::visit_fields(v);
        v("combat_effectiveness", combat_effectiveness);
        v("delivery_num", delivery_num);
        v("moving_speed", moving_speed);
        v("boss_fight_attack_num", boss_fight_attack_num);
        v("combat_text", combat_text);
        v("check", check);
        v("soldier_fabs", soldier_fabs);
        v("combatEffectivenessHelper", combatEffectivenessHelper);
    }

    // ---- The walk (default mode) ------------------------------------------
    void init_self() override;
    void go_to_next_check_point(CheckPoint& next);
    float moving_time(engine::Vec3 start, engine::Vec3 target) const;
    void active_collision();
    void active_m_collision();
    void cancel_collision();
    void active_camera(float time);
    void active_camera(float time, engine::Vec3 location);
    void on_out_check_point();

    // What the sensor reports: a 2D collision (which is also the engine's
    // collision hook, should the hero's own object carry a collider) ...
    void on_collision_enter(const engine::Contact& collision) override;
    // ... and a 2D trigger contact with `collider`: the encounter dispatcher.
    void on_collision_enter(engine::BoxCollider& collider);

    // ---- Encounters and combat ---------------------------------------------
    void player_attack_finished();
    void increase_soldier(BaseEnemy& enemy);
    void soldier_be_trap();
    void occupy_check_point(bool is_start);
    void celebrate();
    void on_celebrate_finished();
    void we_mission_success();
    void on_failed_finished();
    void we_mission_failed();

    // ---- Pickups and rescues (default mode) --------------------------------
    void on_get_item_success();
    void save_soldier_finished();
    void celebrate_save_soldier();
    void on_celebrate_save_soldier_finished();
    void look_at_princess();
    void save_princess_ass();
    void save_princess_ass_finished();
    void increase_soldier();

    // ---- Boss encounter -----------------------------------------------------
    void on_boss_chekc_point(CheckPoint& next);
    void on_boss_side_reached();  // first approach tween done
    void on_boss_duel_reached();  // second approach tween done: the duel starts
    void on_attack_boss();
    void delivery_to_boss();
    void on_jump_finished();
    void on_delivery_boss_finished();
    void on_dowm_the_ground();

    // ---- The squad ----------------------------------------------------------
    int squad_size() const;
    PlayerSoldier* soldier(int index) const;
    void active_soldiere();
    void cancel_soldier();
    void synchronization_soldier_standby();
    void synchronization_soldier_fx_with_run();
    void synchronization_soldier_fx();
    void synchronization_soldier_anima(const std::string& name);
    void synchronization_soldier_animation_loop(const std::string& name);
    void update_soldier_skin();
    void rearrange_soldier();
    void attacked_by_towers(std::int32_t remove_num, std::int32_t com);

    // ---- Animation and power label -----------------------------------------
    void play_animation(const std::string& animation_name, bool game) override;
    void play_animation_loop(const std::string& animation_name) override;
    engine::Routine random_fx();
    void update_skin() override;
    void update_combat_effectiveness();
    void hide_com();

    // ---- Line mode ------------------------------------------------------------
    // The player moves ropes; the hero plans its own routes on the level's
    // grid, fights the enemies that run to it as one group, and picks up and
    // frees what it touches on the way.
    void get_item(Props& prop);
    void save_soldier_ass(std::int32_t add, engine::SceneObject& target);
    void on_pick_up_prop_finished();
    void on_save_soldier_ass_finished();
    void on_save_soldier_add_success_finished();
    void increase_soldier_in_line_mode();
    void increase_soldier_in_line_mode(BaseEnemy& enemy);
    void update_line_mode_target_message();
    bool check_path();
    // Completion of every reachability probe: probing never moves the hero.
    void on_check_finished(const engine::Path& path);
    void start_fight();
    void add_complete();
    void look_at_enemy_with_line_mode(engine::Vec3 target);
    void on_line_mode_attack_finished();
    void on_line_mode_failed_finished();
    bool check_marshal_point();
    void click_marshal();

    // ---- The parts, as they reach each other --------------------------------
    // The squad keeps nothing of its own: it is made from soldier_papa,
    // soldier_fabs and the hero's object whenever it is asked for.
    HeroSquad squad() const { return HeroSquad(soldier_papa, soldier_fabs, object()); }
    HeroAnimation& animation() { return animation_; }
    HeroPowerLabel& power_label() { return power_label_; }
    HeroWalk& walk() { return walk_; }
    HeroPickups& pickups() { return pickups_; }
    LinePlanner& line_planner() { return line_planner_; }

  private:
    friend class HeroAnimation;  // turns the figure

    void on_attached() override;
    void start() override;
    void update() override;
    void remap_references(const engine::CloneMap& map) override;

    void face(bool positive_x) { BasePlayer::face(positive_x); }
    // Points every part at this hero: a copy's parts start out pointing at
    // the original.
    void bind_parts();

    HeroAnimation animation_;
    HeroPowerLabel power_label_;
    HeroWalk walk_;
    HeroEncounters encounters_;
    HeroPickups pickups_;
    BossDuel boss_duel_;
    LinePlanner line_planner_;
    LineFight line_fight_;
    LinePickups line_pickups_;
};

}  // namespace Quillon

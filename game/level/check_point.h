#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/data/enums.h"

namespace engine {
class Figure;
class SpriteRenderer;
}  // namespace engine

namespace Quillon {

class LandRoad;
class MachineSwitch;

// A node of the default-mode map. It learns its roads from contacts, carries
// at most one thing (child 0 of its child "Enemy", "Prop", "Soldier" or
// "Machine"), shows the map's markers and relays the hero's actions to what
// stands on it. The hero drives all of it.
class CheckPoint : public engine::ComponentOf<CheckPoint> {
  public:
    bool is_passed = false;
    bool player_on_my_point = false;
    // The roads touching the point, in the order their contacts began.
    std::vector<engine::Ref<LandRoad>> road_list;
    CheckPointType check_point_type = CheckPointType::NULL_;
    // Held by the hero: its content is dealt with and the ways on were shown.
    bool is_active = false;
    engine::ObjectRef tips;
    // Position on the level's tip path (0-based).
    int _index = 0;
    engine::ObjectRef flag;
    std::array<std::string, 4> season_frame;
    engine::Ref<engine::SpriteRenderer> season;
    engine::ObjectRef passed;
    engine::ObjectRef aperture;
    engine::Ref<engine::Figure> animation_player;
    engine::Ref<engine::Figure> click_player;
    bool is_take_machine = false;

    template <class V>
    void visit_fields(V& v) {
        v("check_point_type", check_point_type);
        v("tips", tips);
        v("flag", flag);
        v("season_frame", season_frame);
        v("season", season);
        v("passed", passed);
        v("aperture", aperture);
        v("animation_player", animation_player);
        v("click_player", click_player);
    }

    // The set-up one physics step after the start: the season's picture.
    engine::Routine init_self();

    void init_tips(int index);
    void show_tips();
    void update_tips();

    void occupy_check_point(bool is_start);
    void send_message_to_road_check_fx(bool check);
    void send_message_to_road_hide_all_fx();

    void send_message_to_enemy_attack();
    void send_message_to_enemy_failed();
    void remove_prop();
    void remove_soldier();

    void show_me_can_go();
    void hide_me_can_go();

    void take_machine();
    void delivery_boss(int _delivery);
    void boss_look_at_me();
    // A switch-lever prop was stepped on; deliberately does nothing.
    void active_machine();

    void show_click_me();
    void show_click_success();
    void show_fight_smoke();

    // Child 0 of the kind container ("Enemy", "Prop", "Soldier", "Machine"), if any.
    engine::SceneObject* thing(std::string_view kind) const;

  private:
    void start() override;
    void on_trigger_enter(const engine::Contact& contact) override;
    void on_collision_enter(const engine::Contact& contact) override;
    void on_trigger_exit(const engine::Contact& contact) override;
    void on_collision_exit(const engine::Contact& contact) override;
    void remap_references(const engine::CloneMap& map) override;

    void contact_began(const engine::Contact& contact);
    void contact_ended(const engine::Contact& contact);
    void set_tip_number(int number);
    void play_marker(const std::vector<std::string>& names);
};

}  // namespace Quillon

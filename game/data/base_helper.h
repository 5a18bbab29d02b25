/*
 * Holds the table of animation and skin names as plain lists of text. The lists start empty and
 * stay so until a visitor or a user of the public members fills them. visit_fields hands every
 * list to a visitor under its own name, and empty() uses it to tell whether any list has an entry.
 * random_name is the draw that goes with the lists, for those not picked by index.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/data_model.h"

namespace engine {
// A declaration is enough here, as random_name takes the generator by reference.
class Random;
}

namespace Quillon {

// The animation (and skin) names of the characters and objects. Whoever plays
// one of these animations picks a name of its list uniformly at random, except
// where a comment says otherwise. Design data: read only, never saved.
class BaseHelper : public DataModelOf<BaseHelper> {
  public:
    // The hero.
    std::vector<std::string> player_standby_animation_name;
    std::vector<std::string> player_attack_animation_name;
    std::vector<std::string> player_run_animation_name;
    std::vector<std::string> player_celebrate_animation_name;
    std::vector<std::string> player_failed_animation_name;
    std::vector<std::string> player_die_animation_name;
    std::vector<std::string> player_get_item_animation_name;
    // Apart from player_celebrate_animation_name: filling one list leaves the other empty, and
    // random_name on an empty list gives the empty text.
    std::vector<std::string> player_war_success_or_get_item_celebrate_animation_name;
    std::vector<std::string> player_jump_animation_name;
    std::vector<std::string> player_land_animation_name;
    std::vector<std::string> player_delivery_attack_animation_name;
    std::vector<std::string> player_die_standby_animation_name;

    // A following soldier.
    std::vector<std::string> entourage_standby_animation_name;
    // The soldier has no counterpart to the hero's jump, land, get_item and delivery_attack lists.
    std::vector<std::string> entourage_attack_animation_name;
    std::vector<std::string> entourage_run_animation_name;
    std::vector<std::string> entourage_celebrate_animation_name;
    std::vector<std::string> entourage_failed_animation_name;
    std::vector<std::string> entourage_die_animation_name;
    std::vector<std::string> entourage_war_success_or_get_item_celebrate_animation_name;
    std::vector<std::string> entourage_die_standby_animation_name;

    // An ordinary enemy.
    std::vector<std::string> enemy_standby_animation_name;
    std::vector<std::string> enemy_attack_animation_name;
    std::vector<std::string> enemy_run_animation_name;
    std::vector<std::string> enemy_celebrate_animation_name;
    std::vector<std::string> enemy_failed_animation_name;
    // The enemy has this list but no enemy_die_animation_name, unlike the hero and the soldier,
    // which have both.
    std::vector<std::string> enemy_die_standby_animation_name;

    // The boss.
    std::vector<std::string> walk_boss_standby_animation_name;
    std::vector<std::string> walk_boss_attack_animation_name;
    std::vector<std::string> walk_boss_beeattack_animation_name;
    // The other way round from the enemy: a die list and no die_standby one. The boss has no
    // celebrate or failed list either.
    std::vector<std::string> walk_boss_die_animation_name;
    std::vector<std::string> walk_boss_run_animation_name;

    // Props, switches and captives.
    std::vector<std::string>
        double_prop_animation_name;  // entry 0 for a factor of 2, entry 1 for any other (not random)
    std::vector<std::string> gain_prop_animation_name;
    std::vector<std::string> debuff_animation_name;
    // The switch has lists for open standby, close and close standby, but none for open alone,
    // while the thorn traps below have all four.
    std::vector<std::string> machine_switch_open_standby_animation_name;
    std::vector<std::string> machine_switch_close_animation_name;
    std::vector<std::string> machine_switch_close_standby_animation_name;
    std::vector<std::string> kidnapped_soldier_animation_name;
    std::vector<std::string> kidnapped_princess_animation_name;
    // A list of its own, not a part of debuff_animation_name; the two keys differ only in the word
    // active.
    std::vector<std::string> debuff_active_animation_name;
    std::vector<std::string> kidnapped_princess_saved_animation_name;

    // Skins.
    std::vector<std::string> player_skin_name;  // unused: hero skins come from the skin catalogue
    // By the rule noted here, a power of 250 takes entry 2, while 300 and 950 both take entry 3,
    // so the list needs four entries and their order matters.
    std::vector<std::string>
        entourage_skin_name;  // the entry at the hero's power / 100, at most entry 3 (not random)
    // Entries are found by index, so inserting or reordering names changes the skin of bosses that
    // carry a number.
    std::vector<std::string> walk_boss_skin_name;  // the entry whose index the boss carries (not random)

    // Checkpoint markers and thorn traps.
    std::vector<std::string> check_point_click_animation_name;
    // Not the hero's list: that is player_get_item_animation_name, whose key differs only by its
    // prefix.
    std::vector<std::string> get_item_animation_name;
    std::vector<std::string> fight_smoke_animation_name;
    std::vector<std::string> machine_thorn_close_animation_name;
    std::vector<std::string> machine_thorn_close_standby_animation_name;
    std::vector<std::string> machine_thorn_open_animation_name;
    std::vector<std::string> machine_thorn_open_standby_animation_name;

    // Archer towers and the dragon.
    std::vector<std::string> archer_standby_animation_name;
    std::vector<std::string> archer_attack_animation_name;
    std::vector<std::string> dragon_standby_animation_name;
    std::vector<std::string> dragon_show_animation_name;
    std::vector<std::string> dragon_attack_animation_name;
    std::vector<std::string> dragon_up_animation_name;
    std::vector<std::string> dragon_die_animation_name;

    // Nothing to set up: the table is design data.
    void init_with_first_time() override {}
    // Both calls leave the lists alone, so a table already filled keeps its names.
    void init_with_fire_base() override {}
    void check_date_matching_degree() override;
    // A view of a literal, so it stays valid without the object.
    std::string_view record_name() const override { return "BaseHelper"; }

    // Every list empty: the scene did not provide the table.
    bool empty() const;

    // Calls v once for each list, in the order of declaration, with the member's name as text and
    // the list itself by reference, so that one visitor can fill the table and another can read
    // it. It is a template, and so stays in the header, where each visitor type gets its own copy
    // of the calls. It is not const, which is why empty() casts its const away before visiting.
    template <class V>
    void visit_fields(V& v) {
        // The text must stay equal to the member's spelling if a visitor looks the list up by it;
        // the compiler does not compare the two.
        v("player_standby_animation_name", player_standby_animation_name);
        v("player_attack_animation_name", player_attack_animation_name);
        v("player_run_animation_name", player_run_animation_name);
        v("player_celebrate_animation_name", player_celebrate_animation_name);
        v("player_failed_animation_name", player_failed_animation_name);
        v("player_die_animation_name", player_die_animation_name);
        v("player_get_item_animation_name", player_get_item_animation_name);
        v("player_war_success_or_get_item_celebrate_animation_name",
          player_war_success_or_get_item_celebrate_animation_name);
        v("player_jump_animation_name", player_jump_animation_name);
        v("player_land_animation_name", player_land_animation_name);
        v("player_delivery_attack_animation_name", player_delivery_attack_animation_name);
        v("player_die_standby_animation_name", player_die_standby_animation_name);
        v("entourage_standby_animation_name", entourage_standby_animation_name);
        v("entourage_attack_animation_name", entourage_attack_animation_name);
        v("entourage_run_animation_name", entourage_run_animation_name);
        v("entourage_celebrate_animation_name", entourage_celebrate_animation_name);
        v("entourage_failed_animation_name", entourage_failed_animation_name);
        v("entourage_die_animation_name", entourage_die_animation_name);
        v("entourage_war_success_or_get_item_celebrate_animation_name",
          entourage_war_success_or_get_item_celebrate_animation_name);
        v("entourage_die_standby_animation_name", entourage_die_standby_animation_name);
        v("enemy_standby_animation_name", enemy_standby_animation_name);
        v("enemy_attack_animation_name", enemy_attack_animation_name);
        v("enemy_run_animation_name", enemy_run_animation_name);
        v("enemy_celebrate_animation_name", enemy_celebrate_animation_name);
        v("enemy_failed_animation_name", enemy_failed_animation_name);
        v("enemy_die_standby_animation_name", enemy_die_standby_animation_name);
        v("walk_boss_standby_animation_name", walk_boss_standby_animation_name);
        v("walk_boss_attack_animation_name", walk_boss_attack_animation_name);
        v("walk_boss_beeattack_animation_name", walk_boss_beeattack_animation_name);
        v("walk_boss_die_animation_name", walk_boss_die_animation_name);
        v("walk_boss_run_animation_name", walk_boss_run_animation_name);
        // Entries of this list are picked by position, so a visitor that fills it must keep their
        // order, as it must for entourage_skin_name and walk_boss_skin_name below.
        v("double_prop_animation_name", double_prop_animation_name);
        v("gain_prop_animation_name", gain_prop_animation_name);
        v("debuff_animation_name", debuff_animation_name);
        v("machine_switch_open_standby_animation_name", machine_switch_open_standby_animation_name);
        v("machine_switch_close_animation_name", machine_switch_close_animation_name);
        v("machine_switch_close_standby_animation_name", machine_switch_close_standby_animation_name);
        v("kidnapped_soldier_animation_name", kidnapped_soldier_animation_name);
        v("kidnapped_princess_animation_name", kidnapped_princess_animation_name);
        v("debuff_active_animation_name", debuff_active_animation_name);
        v("kidnapped_princess_saved_animation_name", kidnapped_princess_saved_animation_name);
        // Visited although it is unused, so a table holding only this list does not count as
        // empty.
        v("player_skin_name", player_skin_name);
        v("entourage_skin_name", entourage_skin_name);
        v("walk_boss_skin_name", walk_boss_skin_name);
        v("check_point_click_animation_name", check_point_click_animation_name);
        v("get_item_animation_name", get_item_animation_name);
        v("fight_smoke_animation_name", fight_smoke_animation_name);
        v("machine_thorn_close_animation_name", machine_thorn_close_animation_name);
        v("machine_thorn_close_standby_animation_name", machine_thorn_close_standby_animation_name);
        v("machine_thorn_open_animation_name", machine_thorn_open_animation_name);
        v("machine_thorn_open_standby_animation_name", machine_thorn_open_standby_animation_name);
        v("archer_standby_animation_name", archer_standby_animation_name);
        v("archer_attack_animation_name", archer_attack_animation_name);
        v("dragon_standby_animation_name", dragon_standby_animation_name);
        v("dragon_show_animation_name", dragon_show_animation_name);
        v("dragon_attack_animation_name", dragon_attack_animation_name);
        v("dragon_up_animation_name", dragon_up_animation_name);
        // A list added to the class needs a line here as well. Without this last one, a table with
        // only dragon_die_animation_name filled would pass for empty, since the probe sees nothing
        // but what is passed to it.
        v("dragon_die_animation_name", dragon_die_animation_name);
    }
};

// A name drawn uniformly from `names` with the shared generator; the empty
// text for an empty list, which names no animation.
std::string random_name(const std::vector<std::string>& names, engine::Random& random);

}  // namespace Quillon

/*
 * Extends the hand-built level with its own animation rig and helpers that place opponents, props
 * and captives on checkpoints. The constructor swaps the world's content folder and the holder's
 * animation names, so that objects added later can play the hero rig. A test adds checkpoints and
 * roads, then add_full_hero(), then what the hero meets, and calls start(), which ends the build
 * and runs the first frames. After that tap_and_walk() drives the hero and the small queries read
 * labels, animations, squad and sounds. add_full_hero() stores the pointer that those hero queries
 * and tap_and_walk() use, so it has to come before them.
 */
#pragma once

// A small default-mode level for the hero's tests: LevelScene's map, roads and
// hero, plus one rig with every animation the hero, its soldiers and what
// they meet play, the animation-name table naming them, the hero's power
// label and pop-up, a soldier template, enemies, props, captives and a boss.

#include <fstream>
#include <string>
#include <vector>

#include "engine/figures/figure.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/text_label.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "tests/support/level_scene.h"

namespace test_support {

// Names both the rig file written under figures/ and the rig requested by the figures below; the
// two uses have to stay equal for the lookup to work.
inline constexpr const char* kHeroRigName = "hero_test";

// Durations are what the tests count with: a swing lasts 0.5 s, a strike 0.25 s.
inline constexpr const char* kHeroRig = R"({
  "bones": [{"name": "root"}],
  "skins": {"knight": {}, "ninja": {}, "rank0": {}, "rank1": {}, "rank2": {}, "rank3": {}, "boss_a": {}},
  "animations": {
    "stand": {"duration": 1.0}, "dash": {"duration": 0.5}, "swing": {"duration": 0.5},
    "slump": {"duration": 0.5}, "fall": {"duration": 0.5}, "grab": {"duration": 0.4},
    "hurrah": {"duration": 0.5}, "party": {"duration": 0.5}, "leap": {"duration": 0.3},
    "land": {"duration": 0.3}, "strike": {"duration": 0.25}, "lie": {"duration": 1.0},
    "s_stand": {"duration": 1.0}, "s_dash": {"duration": 0.5}, "s_swing": {"duration": 0.5},
    "s_party": {"duration": 0.5}, "s_fall": {"duration": 0.5}, "s_hurrah": {"duration": 0.5},
    "s_lie": {"duration": 1.0},
    "foe_stand": {"duration": 1.0}, "foe_swing": {"duration": 0.5}, "foe_slump": {"duration": 0.5},
    "boss_stand": {"duration": 1.0}, "boss_swing": {"duration": 0.5}, "boss_hit": {"duration": 0.5},
    "boss_fall": {"duration": 0.5}, "boss_walk": {"duration": 0.5},
    "dragon_show": {"duration": 0.3}, "dragon_hover": {"duration": 1.0}, "dragon_swing": {"duration": 0.5},
    "dragon_fall": {"duration": 0.5},
    "x2": {"duration": 1.0}, "x3": {"duration": 1.0}, "sword": {"duration": 1.0}, "bomb": {"duration": 1.0},
    "boom": {"duration": 0.3}, "caged": {"duration": 1.0}, "captive": {"duration": 1.0}, "freed": {"duration": 0.6}
  }
})";

// The base constructor has already made the world, run a frame and opened the build when this
// class's constructor body starts, so the add_ methods here put their objects in the same batch as
// the map.
class HeroScene : public LevelScene {
  public:
    // `seed` goes straight to the world's options, so a test that needs another random sequence
    // passes its own.
    explicit HeroScene(std::uint64_t seed = 7) : LevelScene(seed) {
        // Both rigs in one content folder of our own; no figure has loaded a rig yet.
        std::filesystem::create_directories(rigs_.path() / "figures");
        // The level rig is written again because moving the root leaves the base class's folder
        // behind, while checkpoints, thorns and levers still ask for it by kRigName. Each stream
        // is a temporary that closes at the end of its statement, so both files are complete
        // before set_root().
        std::ofstream(rigs_.path() / "figures" / (std::string(kRigName) + ".json")) << kLevelRig;
        std::ofstream(rigs_.path() / "figures" / (std::string(kHeroRigName) + ".json")) << kHeroRig;
        world().resources().set_root(rigs_.path());
        // Has to follow the base constructor, which fills the same holder with the level rig's
        // names. Standby, for example, goes from "idle" to "stand".
        name_the_animations(holder().base_helper);
    }

    // Each assignment replaces a whole list. Names not assigned here, such as the checkpoint click
    // and the thorn and lever animations, keep the values from LevelScene and still play from the
    // level rig. Every animation or skin named here must also appear in kHeroRig.
    static void name_the_animations(Quillon::BaseHelper& n) {
        n.player_standby_animation_name = {"stand"};
        n.player_run_animation_name = {"dash"};
        n.player_attack_animation_name = {"swing"};
        n.player_failed_animation_name = {"slump"};
        n.player_die_animation_name = {"fall"};
        n.player_get_item_animation_name = {"grab"};
        // The level rig uses "cheer" for both this list and the plain celebration. Here they
        // differ, "hurrah" and "party", so hero_animation() can tell which one is playing.
        n.player_war_success_or_get_item_celebrate_animation_name = {"hurrah"};
        n.player_celebrate_animation_name = {"party"};
        n.player_jump_animation_name = {"leap"};
        n.player_land_animation_name = {"land"};
        n.player_delivery_attack_animation_name = {"strike"};
        n.player_die_standby_animation_name = {"lie"};
        n.entourage_standby_animation_name = {"s_stand"};
        n.entourage_run_animation_name = {"s_dash"};
        n.entourage_attack_animation_name = {"s_swing"};
        n.entourage_celebrate_animation_name = {"s_party"};
        n.entourage_die_animation_name = {"s_fall"};
        n.entourage_war_success_or_get_item_celebrate_animation_name = {"s_hurrah"};
        n.entourage_die_standby_animation_name = {"s_lie"};
        // Four skins, in index order from rank0 to rank3, matching the skin entries of the rig.
        n.entourage_skin_name = {"rank0", "rank1", "rank2", "rank3"};
        n.enemy_standby_animation_name = {"foe_stand"};
        n.enemy_attack_animation_name = {"foe_swing"};
        n.enemy_failed_animation_name = {"foe_slump"};
        n.walk_boss_standby_animation_name = {"boss_stand"};
        n.walk_boss_attack_animation_name = {"boss_swing"};
        n.walk_boss_beeattack_animation_name = {"boss_hit"};
        n.walk_boss_die_animation_name = {"boss_fall"};
        n.walk_boss_run_animation_name = {"boss_walk"};
        n.walk_boss_skin_name = {"boss_a"};
        n.dragon_show_animation_name = {"dragon_show"};
        n.dragon_standby_animation_name = {"dragon_hover"};
        n.dragon_attack_animation_name = {"dragon_swing"};
        n.dragon_die_animation_name = {"dragon_fall"};
        // The one animation list here with two entries; order matters to code that picks by index:
        // 0 gives "x2" and 1 gives "x3".
        n.double_prop_animation_name = {"x2", "x3"};
        n.gain_prop_animation_name = {"sword"};
        n.debuff_animation_name = {"bomb"};
        n.debuff_active_animation_name = {"boom"};
        n.kidnapped_soldier_animation_name = {"caged"};
        n.kidnapped_princess_animation_name = {"captive"};
        n.kidnapped_princess_saved_animation_name = {"freed"};
    }

    // ---- The hero and its squad ------------------------------------------

    // The hero with its power label on a plate, its pop-up and a soldier template.
    Quillon::PlayerController& add_full_hero(const Quillon::CheckPoint& at, int power = 10) {
        Quillon::PlayerController& h = add_hero(at, power);
        // add_hero() gives the figure the level rig, which has no "stand" or "dash". The switch is
        // needed because the holder's names now refer to the hero rig.
        h.animation_player->set_rig(kHeroRigName);
        engine::SceneObject& plate = world().create_object("plate", &h.object());
        h.combat_text = &world().create_object("combat_text", &plate).add_component<engine::TextLabel>();
        engine::SceneObject& pop_up = world().create_object("pop_up", &h.object());
        auto& helper = pop_up.add_component<Quillon::combatEffectivenessHelper>();
        engine::SceneObject& label = world().create_object("label", &pop_up);
        helper.helper = &label.add_component<engine::TextLabel>();
        // Only the label is hidden. The pop-up object that carries the helper component stays
        // active.
        label.set_active(false);
        h.combatEffectivenessHelper = &helper;
        // The hero gets the same template that add_scene_soldiers() copies, so soldiers from
        // either source share one setup.
        h.soldier_fabs = &soldier_template();
        // Remembered for hero(), the queries and tap_and_walk(). A second call would make these
        // follow the newer hero.
        hero_ = &h;
        return h;
    }

    // Valid after add_full_hero(). Calling the inherited add_hero() directly does not set the
    // pointer.
    Quillon::PlayerController& hero() { return *hero_; }
    // The object is made by the LevelScene constructor as a child of the map, so it can be looked
    // up as soon as the scene exists.
    engine::SceneObject& soldier_papa() { return *map().transform().find("soldierPapa"); }

    // A hidden soldier template, as the pipeline keeps prefabs.
    engine::SceneObject& soldier_template() {
        // Built on the first request and returned unchanged afterwards, so the hero and the scene
        // soldiers refer to one object however often this is called.
        if (soldier_template_ != nullptr) return *soldier_template_;
        engine::SceneObject& o = world().create_object("soldier");
        o.add_component<engine::RigidBody>();
        auto& s = o.add_component<Quillon::PlayerSoldier>();
        s.animation_player = &o.add_component<engine::Figure>(kHeroRigName);
        o.set_active(false);
        soldier_template_ = &o;
        return o;
    }

    // `count` soldiers placed in the scene under map/soldierPapa.
    void add_scene_soldiers(int count) {
        // A count of zero adds nothing, and repeated calls add up: 2 and then 3 leave five more
        // children.
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = world().instantiate(soldier_template(), &soldier_papa());
            // The template is inactive, so each copy is switched on explicitly.
            o.set_active(true);
        }
    }

    // Walks the children as they are at the moment of the call and skips references whose object
    // is gone. The pointers are not owned, so take a fresh list after soldiers may have died or
    // joined.
    std::vector<Quillon::PlayerSoldier*> squad() {
        std::vector<Quillon::PlayerSoldier*> out;
        for (const engine::ObjectRef& child : soldier_papa().transform().children()) {
            if (engine::SceneObject* c = child.get())
                out.push_back(c->get_component<Quillon::PlayerSoldier>());
        }
        return out;
    }
    // Counts children directly, without looking for a soldier component as squad() does.
    int squad_size() { return soldier_papa().transform().child_count(); }

    std::string power_label() { return hero_->combat_text->text; }
    // Copied into a string so that a test can keep the value and compare it after further frames.
    std::string hero_animation() { return std::string(hero_->animation_player->current_animation()); }
    // Facing is read from the sign of the x scale. The figure sits on the hero's own object, so
    // this is the hero's scale; a scale of exactly zero would count as not facing right.
    bool hero_faces_positive_x() { return hero_->animation_player->transform().local_scale().x > 0.0f; }
    // The z value is part of the result, and add_hero() starts the hero at z = -7, so compare x
    // and y when checking against a checkpoint at z = 0.
    engine::Vec3 hero_position() { return hero_->transform().position(); }

    // ---- What the hero meets ---------------------------------------------

    Quillon::EnemyDefault& add_enemy(Quillon::CheckPoint& point, int power, int show_num = 1) {
        // Enemies, dragons and bosses all go under the point's "Enemy" container, while props use
        // "Prop" and captives "Soldier".
        engine::SceneObject& o = thing_holder(point, "Enemy", "enemy");
        auto& enemy = o.add_component<Quillon::EnemyDefault>();
        enemy.combat_effectiveness = power;
        enemy.show_num = show_num;
        enemy.combat_text = &label_on_plate(o);
        // Unlike the dragon and the boss, this component holds a list of figures, so the one
        // figure is appended rather than assigned.
        enemy.animation_player.emplace_back(&o.add_component<engine::Figure>(kHeroRigName));
        // A second figure on a child object of its own, hidden at first, so that it can be
        // switched on apart from the enemy's main figure.
        engine::SceneObject& figure = world().create_object("foe_figure", &o);
        figure.add_component<engine::Figure>(kHeroRigName);
        figure.set_active(false);
        enemy.animation_gameobject = &figure;
        return enemy;
    }

    Quillon::EnemyDragon& add_dragon(Quillon::CheckPoint& point, int power, int kill_soldier_num) {
        engine::SceneObject& o = thing_holder(point, "Enemy", "dragon");
        auto& dragon = o.add_component<Quillon::EnemyDragon>();
        // Set by hand because the type is a plain field here; adding the component is not relied
        // on to fill it in.
        dragon.m_type = Quillon::EnemyType::Dragon;
        dragon.combat_effectiveness = power;
        dragon.kill_soldier_num = kill_soldier_num;
        dragon.combat_text = &label_on_plate(o);
        dragon.animation_player = &o.add_component<engine::Figure>(kHeroRigName);
        return dragon;
    }

    Quillon::EnemyBossDefault& add_boss(Quillon::CheckPoint& point, int power) {
        engine::SceneObject& o = thing_holder(point, "Enemy", "boss");
        auto& boss = o.add_component<Quillon::EnemyBossDefault>();
        // Marks the opponent as a boss through the flag as well as through its component type.
        boss.is_boss = true;
        boss.combat_effectiveness = power;
        boss.combat_text = &label_on_plate(o);
        boss.animation_player = &o.add_component<engine::Figure>(kHeroRigName);
        return boss;
    }

    Quillon::Props& add_prop(Quillon::CheckPoint& point, Quillon::PropType type, int amount) {
        engine::SceneObject& o = thing_holder(point, "Prop", "prop");
        auto& prop = o.add_component<Quillon::Props>();
        prop.prop_type = type;
        // One amount fills all four fields, so the test need not know which field belongs to which
        // prop type. An amount of 3 gives 3 for whichever field `type` makes the prop read.
        prop.double_zoom = prop.increase_zoom = prop.trap_zoom = prop.weaken_zoom = amount;
        prop.text = &label_on_plate(o);
        prop.animation_player = &o.add_component<engine::Figure>(kHeroRigName);
        prop.sprite = &o.add_component<engine::SpriteRenderer>();
        // Two frame names in a fixed order, the whole stake first and the broken one second.
        prop.frams = {"stake", "stake_broken"};
        return prop;
    }

    Quillon::OwnUnitHelper& add_captive(Quillon::CheckPoint& point, Quillon::OwnUnitType type, int gain = 0) {
        engine::SceneObject& o = thing_holder(point, "Soldier", "captive");
        auto& unit = o.add_component<Quillon::OwnUnitHelper>();
        unit.own_type = type;
        unit.own_increase_zoom = gain;
        unit.text = &label_on_plate(o);
        unit.animation_player = &o.add_component<engine::Figure>(kHeroRigName);
        return unit;
    }

    // A HUD with the boss-fight meter as its helper.
    Quillon::bossFightHelper& add_hud_with_meter() {
        // The HUD has to exist first because it is found by name on the next line; add_hud()
        // itself returns the no-way notice. start() later sees this HUD and does not add another.
        add_hud();
        auto* hud = world().find("hud")->get_component<Quillon::GameUIController>();
        engine::SceneObject& o = world().create_object("meter", &hud->object());
        auto& meter = o.add_component<Quillon::bossFightHelper>();
        meter.own_slider = &world().create_object("own_slider", &o).add_component<engine::Slider>();
        meter.boss_slider = &world().create_object("boss_slider", &o).add_component<engine::Slider>();
        meter.own_com = &world().create_object("own_com", &o).add_component<engine::Text>();
        meter.boss_com = &world().create_object("boss_com", &o).add_component<engine::Text>();
        meter.own_head = &world().create_object("own_head", &o).add_component<engine::Image>();
        meter.boss_head = &world().create_object("boss_head", &o).add_component<engine::Image>();
        meter.boss_frame = {"boss_head_a"};
        meter.time = 0.5f;
        hud->helper = &meter;
        // Hides the meter with all its parts at once. The sliders, texts and heads keep their own
        // active flags and appear with their parent.
        o.set_active(false);
        return meter;
    }

    // ---- Playing ------------------------------------------------------------

    // Adds the level controller, a camera and a HUD (unless one was added),
    // ends the build and plays until the hero has taken its start point.
    void start(Quillon::MissionType mission = Quillon::MissionType::SAVE, float seconds = 0.2f) {
        // Level, camera and HUD are added before finish() so that they are created in the same
        // batch as the map and the hero. Call this once, after the last add_ call that belongs to
        // the loaded scene.
        add_level(mission);
        add_camera();
        if (world().find("hud") == nullptr) add_hud();
        finish();
        run(seconds);
    }

    // Taps `point` and plays until the hero has arrived and its sensor has
    // touched what it reached (or `seconds` pass).
    void tap_and_walk(const Quillon::CheckPoint& point, float seconds = 10.0f) {
        // tap() runs one frame, which lets the press be handled before the wait below looks at
        // on_my_way. Without that frame the flag could still be false from before the tap and the
        // wait could end too early. The position is copied first, so the point is not read again.
        const engine::Vec3 at = point.transform().position();
        tap(at.xy());
        run_until(
            world(), [this] { return !hero_->on_my_way; }, seconds);
        // Arrival is noticed between physics steps, while touches are found during one, so a
        // further step is needed before a test checks the outcome.
        run_physics_step();
    }

    // Compares whole names over all one-shot sounds reported so far, so the count never restarts
    // between taps. With "a", "b", "a" played, asking for "a" gives 2.
    int count_sound(std::string_view name) const {
        int n = 0;
        for (const std::string& s : sounds()) n += s == name ? 1 : 0;
        return n;
    }
    // The outcome is judged by the win sound having been played at some time, not by a state of
    // the level. It therefore stays true once it has become true; failed() works the same way.
    bool won() const { return count_sound(Quillon::Quillon::win) > 0; }
    bool failed() const { return count_sound(Quillon::Quillon::lose) > 0; }

  private:
    // Finds or makes the container, so two enemies on one point end up as two children of a single
    // "Enemy" object rather than in two containers of the same name.
    engine::SceneObject& thing_holder(Quillon::CheckPoint& point, const char* kind, const char* name) {
        engine::SceneObject* container = point.object().transform().find(kind);
        if (container == nullptr) container = &world().create_object(kind, &point.object());
        return world().create_object(name, container);
    }

    // Builds owner, then plate, then label, the same nesting that add_full_hero() gives the hero's
    // power text.
    engine::TextLabel& label_on_plate(engine::SceneObject& owner) {
        engine::SceneObject& plate = world().create_object("plate", &owner);
        return world().create_object("label", &plate).add_component<engine::TextLabel>();
    }

    // Kept as a member because the resource root points into this folder and rigs may be loaded
    // long after the constructor.
    TempFolder rigs_;
    // Neither this pointer nor the next one owns its object; the world does.
    Quillon::PlayerController* hero_ = nullptr;
    engine::SceneObject* soldier_template_ = nullptr;
};

}  // namespace test_support

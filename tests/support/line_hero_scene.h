/*
 * Keeps one world alive for a test and splits its life in two: objects are assembled first, then
 * played. The constructor loads the holder, opens a build scope and lays out the empty map; the
 * add_ methods fill that map while the scope is open. start() adds the level controller, camera
 * and HUD, closes the scope, scans the grid and plays the first moments. After that a test drives
 * the world through plan(), run() and run_until() and reads the outcome from the hero, the log and
 * the sounds played. The hero has to be added before the other items, and the boss meter before
 * start().
 */
#pragma once

// A small line-mode level built by hand for the hero's route planning and
// group fights: the map with its "Item" children (the hero first, then what
// the test adds), marshal points, walls on the obstacle layer and a
// path-finding grid of 0.25 nodes over x in [-5, 5] and y in [-3, 3]. The
// figures use the game's own rigs and the holder loads the game's own
// animation table, so every animation lasts as long as in the game.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/marshal_point.h"
#include "game/opponents/opponent_context.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "game/opponents/type_indication_plate.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/services/ads_and_analytics.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"
#include "tests/support/level_scene.h"

namespace test_support {

// Where the line-hero tests stand their hero.
inline constexpr engine::Vec2 kHeroAt{-3.0f, 0.125f};

// A layer index, not a mask: walls take it as it is, while the grid needs the bit 1u << 8 = 256.
// Both come from this constant, so walls and grid stay in agreement when it changes.
inline constexpr int kLineObstacleLayer = 8;
// How fast the enemies run to the hero (the scene's chase speed).
inline constexpr float kChaseSpeed = 1.5f;

// Owns the world; the references handed out and the raw pointers kept below point into it and end
// with it.
class LineHeroScene {
  public:
    // The mission is only stored here and reaches the level controller in start(). The fixed
    // default seed gives tests that pass none the same world options.
    explicit LineHeroScene(Quillon::MissionType mission = Quillon::MissionType::FIGHT,
                           std::uint64_t seed = 7) {
        // Done before the world exists, and again after it is gone in the destructor, so static
        // state does not pass from one scene to the next.
        Quillon::reset_static_entry_points();
        engine::WorldOptions options;
        options.seed = seed;  // the content folder is the game's own
        world_ = std::make_unique<engine::World>(std::move(options));
        // Attached before the holder is created, so lines written while it loads are captured too.
        log_.emplace(world_->log());
        world_->service<Quillon::ScreenServices>().install(
            std::make_unique<RecordedServices>(service_calls_));
        // The holder comes from the start scene; left without tables, it loads the game's.
        engine::SceneObject& holder_object = world_->create_object("holder");
        holder_ = &holder_object.add_component<Quillon::Holder>();
        add_sound_player(holder_object, *holder_);
        // The holder gets its first frame before the build scope opens, so it is loaded by the
        // time level objects are made.
        world_->run_frame(kFrame);
        // Written after that frame, so that the holder's loading does not replace it. The value 1
        // makes line mode the saved mode.
        holder_->player_data.chapter_type = 1;

        // Kept in a member rather than a local because the scope has to stay open across the
        // separate add_ calls until start() resets it.
        build_.emplace(*world_);
        mission_ = mission;
        map_ = &world_->create_object("map");
        world_->create_object("back", map_).add_component<engine::SpriteRenderer>();
        // child() finds these objects by name, so a renamed entry has to be changed at its lookups
        // as well.
        for (const char* child : {"eff", "soldierPapa", "marshalPoint", "Item", "walls", "grid"})
            world_->create_object(child, map_);
        map_->add_component<Quillon::GameMapController>();
        // 40 nodes of 0.25 make 10 units across and 24 make 6 units up. The centre is left at its
        // default, and walls beyond this area have no effect on planning.
        engine::GridSettings grid;
        grid.width = 40;
        grid.depth = 24;
        grid.node_size = 0.25f;
        grid.obstacle_layers = 1u << kLineObstacleLayer;
        child("grid").add_component<engine::PathGrid>(grid);
    }
    // The build scope and the log capture refer to the world, so they go first. The resets are
    // spelled out because members are destroyed only after this body ends; without them the static
    // reset would run while the world was still alive.
    ~LineHeroScene() {
        build_.reset();
        log_.reset();
        world_.reset();
        Quillon::reset_static_entry_points();
    }
    // Deleting the copy operations also keeps the compiler from adding moves, so a scene stays
    // where it was built, along with the call list its services were given.
    LineHeroScene(const LineHeroScene&) = delete;
    LineHeroScene& operator=(const LineHeroScene&) = delete;

    engine::World& world() { return *world_; }
    // The lookup result is dereferenced unchecked, so the name has to be a child the map really
    // has.
    engine::SceneObject& child(const char* name) { return *map_->transform().find(name); }
    engine::SceneObject& items() { return child("Item"); }

    // ---- Building (before start) -------------------------------------------

    // The hero, child 0 of "Item", with a trigger box tagged "player", its
    // path requester and follower, and `soldiers` in its squad.
    Quillon::PlayerController& add_hero(engine::Vec2 at, int power, int soldiers = 0) {
        // Items are appended in call order, so this has to be the first item added for the hero to
        // be child 0.
        engine::SceneObject& o = item("player", "player", Quillon::Indication_plate_type::PLAYER, at, 0.5f);
        // item() places everything at z 0; only the hero is then moved to z -7.
        o.transform().set_position({at.x, at.y, -7.0f});
        auto& h = o.add_component<Quillon::PlayerController>();
        h.combat_effectiveness = power;
        h.animation_player = &figure(o, "hero");
        h.combat_text = &label_on_plate(o);
        engine::SceneObject& pop_up = world_->create_object("pop_up", &o);
        auto& helper = pop_up.add_component<Quillon::combatEffectivenessHelper>();
        engine::SceneObject& pop_label = world_->create_object("label", &pop_up);
        helper.helper = &pop_label.add_component<engine::TextLabel>();
        pop_label.set_active(false);
        h.combatEffectivenessHelper = &helper;
        // The hero's own box is its sensor, as in a built line-mode level.
        h.check = o.get_component<engine::BoxCollider>();
        o.add_component<engine::PathRequester>();
        // The hero's follower starts at speed 0, whereas the chasers get kChaseSpeed at once.
        // hero_speed() shows what play has made of it.
        o.add_component<engine::PathFollower>(0.0f);
        h.soldier_fabs = &soldier_template();
        // The template is inactive, so each clone is switched on here. With soldiers = 3,
        // squad_size() is 3 before play begins; with 0 the squad stays empty.
        for (int i = 0; i < soldiers; ++i)
            world_->instantiate(soldier_template(), &child("soldierPapa")).set_active(true);
        // hero(), plan() and the hero getters dereference this pointer unchecked, so they need
        // add_hero() to have run.
        hero_ = &h;
        return h;
    }

    // One visible figure is built whatever show_num is; the number is only passed on. The inactive
    // second figure of the same rig is what the enemy receives as animation_gameobject.
    Quillon::EnemyDefault& add_enemy(engine::Vec2 at, int power, int show_num = 1) {
        auto& enemy = add_chaser<Quillon::EnemyDefault>("enemy", at, power);
        engine::SceneObject& o = enemy.object();
        enemy.show_num = show_num;
        enemy.animation_player.emplace_back(&figure(o, "enemy"));
        engine::SceneObject& spare = world_->create_object("figure_template", &o);
        spare.add_component<engine::Figure>("enemy");
        spare.set_active(false);
        enemy.animation_gameobject = &spare;
        return enemy;
    }

    // Shares its set-up, including the "enemy" tag, with ordinary enemies, so the tag alone does
    // not tell a boss apart; is_boss does. The meter is separate and comes from add_boss_meter().
    Quillon::EnemyBossDefault& add_boss(engine::Vec2 at, int power) {
        auto& boss = add_chaser<Quillon::EnemyBossDefault>("boss", at, power);
        boss.is_boss = true;
        boss.animation_player = &figure(boss.object(), "boss");
        return boss;
    }

    Quillon::Props& add_prop(engine::Vec2 at, Quillon::PropType type, int amount) {
        engine::SceneObject& o = item("prop", "prop", Quillon::Indication_plate_type::PROP, at, 0.6f);
        auto& prop = o.add_component<Quillon::Props>();
        prop.prop_type = type;
        // The amount goes into all four fields, so a caller need not know which one belongs to the
        // chosen type: an amount of 2 sets each of them to 2.
        prop.double_zoom = prop.increase_zoom = prop.trap_zoom = prop.weaken_zoom = amount;
        prop.m_box = o.get_component<engine::BoxCollider>();
        prop.text = &label_on_plate(o);
        prop.sprite = &o.add_component<engine::SpriteRenderer>();
        prop.frams = {"prop/stake", "prop/stake_broken"};
        // Only TRAPDOUBLE gets the bomb rig; every other type shares the "prop_double" one.
        prop.animation_player =
            &figure(o, type == Quillon::PropType::TRAPDOUBLE ? "prop_bomb" : "prop_double");
        return prop;
    }

    // The box is 0.8 wide and centred on the captive, so one standing at x = 2 is touched from 1.6
    // to 2.4.
    Quillon::OwnUnitHelper& add_captive(engine::Vec2 at, int gain) {
        engine::SceneObject& o = item("own", "own", Quillon::Indication_plate_type::OWN, at, 0.8f);
        auto& unit = o.add_component<Quillon::OwnUnitHelper>();
        unit.own_type = Quillon::OwnUnitType::SOLDIER;
        unit.own_increase_zoom = gain;
        unit.m_box = o.get_component<engine::BoxCollider>();
        unit.text = &label_on_plate(o);
        unit.animation_player = &figure(o, "captive");
        return unit;
    }

    // Hangs under "marshalPoint", not "Item", so it can be added before the hero without taking
    // child 0. Its box is a trigger and is not put on the obstacle layer.
    engine::SceneObject& add_marshal_point(engine::Vec2 at) {
        engine::SceneObject& o = world_->create_object("point", &child("marshalPoint"));
        o.transform().set_position({at.x, at.y, 0.0f});
        o.add_component<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, true);
        o.add_component<Quillon::MarshalPoint>();
        return o;
    }

    // A wall on the obstacle layer, from `low` to `high` (corners).
    void add_wall(engine::Vec2 low, engine::Vec2 high) {
        engine::SceneObject& o = world_->create_object("wall", &child("walls"));
        o.set_layer(kLineObstacleLayer);
        // Corners become centre and size: low (-1, 0) and high (1, 0.5) give a centre of (0, 0.25)
        // and a size of 2 by 0.5. Swapped corners would give negative sizes. The box is solid,
        // unlike the trigger boxes of the items.
        o.transform().set_position({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f});
        o.add_component<engine::BoxCollider>(engine::Vec2{high.x - low.x, high.y - low.y}, engine::Vec2{},
                                             false);
    }

    // An in-level tutorial of `all_guide` steps, at its first.
    Quillon::GuideController& add_guide(int all_guide) {
        auto& guide = world_->create_object("guide").add_component<Quillon::GuideController>();
        guide.all_guide = all_guide;
        // One name per step, so the list is as long as all_guide. The count must not be negative,
        // since the cast would turn it into a huge size.
        guide.animation_name.assign(static_cast<std::size_t>(all_guide), "hint");
        return guide;
    }

    // A HUD meter for boss fights.
    Quillon::bossFightHelper& add_boss_meter() {
        engine::SceneObject& o = world_->create_object("meter");
        auto& meter = o.add_component<Quillon::bossFightHelper>();
        meter.own_slider = &world_->create_object("own_slider", &o).add_component<engine::Slider>();
        meter.boss_slider = &world_->create_object("boss_slider", &o).add_component<engine::Slider>();
        meter.own_com = &world_->create_object("own_com", &o).add_component<engine::Text>();
        meter.boss_com = &world_->create_object("boss_com", &o).add_component<engine::Text>();
        meter.own_head = &world_->create_object("own_head", &o).add_component<engine::Image>();
        meter.boss_head = &world_->create_object("boss_head", &o).add_component<engine::Image>();
        meter.boss_frame = {"boss/head_0"};
        meter.time = 0.5f;
        o.set_active(false);
        // Remembered so that start() can hang the meter under the HUD; a meter added after start()
        // would not be connected.
        meter_ = &meter;
        return meter;
    }

    // Adds the level controller (line mode), a camera and the HUD, creates
    // everything together and plays until the hero's set-up has run.
    void start(Quillon::GameType mode = Quillon::GameType::LINE) {
        // Call this once, after all building: it ends the build scope, so later add_ calls would
        // run outside it.
        auto& level = world_->create_object("GameController").add_component<Quillon::GameController>();
        level.mission_type = mission_;
        level.game_type = mode;
        light_effect_ = &world_->create_object("light_eff");
        // Kept inactive as the source for clones; effects_shown() counts the clones under "eff",
        // not this object.
        light_effect_->set_active(false);
        level.light_eff = light_effect_;
        engine::SceneObject& camera = world_->create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.transform().set_position({0.0f, 0.0f, -10.0f});
        camera.add_component<engine::Camera>();
        engine::SceneObject& hud_object = world_->create_object("hud");
        auto& hud = hud_object.add_component<Quillon::GameUIController>();
        engine::SceneObject& no_way = world_->create_object("no_way", &hud_object);
        no_way.set_active(false);
        hud.no_way = &no_way;
        // The meter is optional. Without one the HUD's helper is left as the controller set it.
        if (meter_ != nullptr) {
            meter_->object().transform().set_parent(&hud_object);
            hud.helper = meter_;
        }
        level_ = &level;
        // The scope closes before the scan, so that the walls are in the world when the grid reads
        // them, and the scan comes before the first frames, so that nothing plans on an unread
        // grid.
        build_.reset();
        world_->service<engine::PathfindingSystem>().scan();
        run(0.1f);
    }

    // ---- Playing ---------------------------------------------------------

    Quillon::PlayerController& hero() { return *hero_; }
    // Valid only after start(), which sets the pointer.
    Quillon::GameController& level() { return *level_; }

    // The hero plans, as after a rope was moved.
    bool plan() { return hero_->check_path(); }

    void run(float seconds) { run_for(*world_, seconds); }
    // The qualified call is needed because this member hides the free function of the same name.
    // `seconds` limits the wait, and the helper's result is passed on.
    bool run_until(const std::function<bool()>& done, float seconds = 20.0f) {
        return test_support::run_until(*world_, done, seconds);
    }

    int power() const { return hero_->combat_effectiveness; }
    std::string power_label() const { return hero_->combat_text->text; }
    // Counts all children of "soldierPapa", active or not.
    int squad_size() { return child("soldierPapa").transform().child_count(); }
    engine::Vec3 hero_position() const { return hero_->transform().position(); }
    std::string hero_animation() const { return std::string(hero_->animation_player->current_animation()); }
    float hero_speed() const { return hero_->object().get_component<engine::PathFollower>()->max_speed(); }

    const engine::LogCapture& log() const { return *log_; }
    // A log line exactly as written.
    bool logged(std::string_view line) const {
        for (const std::string& each : log_->lines()) {
            if (each == line) return true;
        }
        return false;
    }
    // Counts exact name matches among the one-shot sounds. The cast is to a reference, so a world
    // with another audio device throws std::bad_cast instead of reporting zero.
    int count_sound(std::string_view name) const {
        int n = 0;
        for (const std::string& s :
             dynamic_cast<const engine::HeadlessAudioDevice&>(world_->audio()).one_shot_names())
            n += s == name ? 1 : 0;
        return n;
    }
    // Winning and losing are judged by the sound played, not by the level's state, so both are
    // false until one of the two is heard.
    bool won() const { return count_sound(Quillon::Quillon::win) > 0; }
    bool failed() const { return count_sound(Quillon::Quillon::lose) > 0; }
    // Light effects cloned by the level's show_eff.
    int effects_shown() { return child("eff").transform().child_count(); }

  private:
    // A child of "Item" with its plate and a trigger box with `tag`.
    engine::SceneObject& item(const char* name, const char* tag, Quillon::Indication_plate_type type,
                              engine::Vec2 at, float box) {
        engine::SceneObject& o = world_->create_object(name, &items());
        o.set_tag(tag);
        o.transform().set_position({at.x, at.y, 0.0f});
        o.add_component<Quillon::TypeIndicationPlate>().type = type;
        o.add_component<engine::BoxCollider>(engine::Vec2{box, box}, engine::Vec2{}, true);
        return o;
    }

    // An enemy of kind T with its label, its box and what it chases with.
    template <class T>
    T& add_chaser(const char* name, engine::Vec2 at, int power) {
        // T has to offer combat_effectiveness, combat_text and m_box. item() runs first because it
        // creates the box that m_box is then pointed at.
        engine::SceneObject& o = item(name, "enemy", Quillon::Indication_plate_type::ENEMY, at, 1.0f);
        auto& enemy = o.add_component<T>();
        enemy.combat_effectiveness = power;
        enemy.combat_text = &label_on_plate(o);
        enemy.m_box = o.get_component<engine::BoxCollider>();
        o.add_component<engine::PathRequester>();
        o.add_component<engine::PathFollower>(kChaseSpeed);
        return enemy;
    }

    engine::Figure& figure(engine::SceneObject& owner, const char* rig) {
        return world_->create_object("figure", &owner).add_component<engine::Figure>(rig);
    }

    // The label sits two levels down, as owner, plate, label. This plate is a plain object, apart
    // from the TypeIndicationPlate component that item() puts on the owner itself.
    engine::TextLabel& label_on_plate(engine::SceneObject& owner) {
        engine::SceneObject& plate = world_->create_object("plate", &owner);
        return world_->create_object("label", &plate).add_component<engine::TextLabel>();
    }

    // Built on first use and then reused: add_hero() with 3 soldiers asks for it four times and
    // gets the same object. It stands outside the map and inactive, so it is not counted in the
    // squad.
    engine::SceneObject& soldier_template() {
        if (soldier_template_ != nullptr) return *soldier_template_;
        engine::SceneObject& o = world_->create_object("soldier");
        o.add_component<engine::RigidBody>();
        auto& s = o.add_component<Quillon::PlayerSoldier>();
        s.scale_zoom = 0.8f;
        s.animation_player = &figure(o, "soldier");
        o.set_active(false);
        soldier_template_ = &o;
        return o;
    }

    // Declared before world_ and so destroyed after it, because the services installed in the
    // world were given this list.
    std::vector<std::string> service_calls_;
    std::unique_ptr<engine::World> world_;
    // Optional because it can only be made once the world exists; the same holds for build_, which
    // is empty again after start().
    std::optional<engine::LogCapture> log_;
    std::optional<engine::World::Build> build_;
    // The pointers from here down are borrowed from the world and are never deleted here. Null
    // means the object has not been made yet.
    Quillon::Holder* holder_ = nullptr;
    Quillon::MissionType mission_ = Quillon::MissionType::FIGHT;
    engine::SceneObject* map_ = nullptr;
    engine::SceneObject* light_effect_ = nullptr;
    Quillon::PlayerController* hero_ = nullptr;
    Quillon::GameController* level_ = nullptr;
    Quillon::bossFightHelper* meter_ = nullptr;
    engine::SceneObject* soldier_template_ = nullptr;
};

}  // namespace test_support

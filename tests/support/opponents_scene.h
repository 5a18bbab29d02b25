/*
 * Writes a one-figure content folder, starts a world on it and fills in the holder's animation
 * names, so opponent components run on data a test can predict. The names must agree in three
 * places: the animation list, the figure JSON made from it and the lists given to the holder.
 * Constructing OpponentScene does all this wiring; a test then adds checkpoints, things on them, a
 * hero and a squad, and only after that plays frames and reads back sounds, facings or the playing
 * animation. The world owns what the builders return, so those references last no longer than the
 * scene.
 */
#pragma once

// A small hand-built level for the opponents' tests: a holder whose table
// names one animation (or two) per list, a rig that has them all, a sound
// player, a level controller in the chosen mode and, on request, a hero.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "frames.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/services/audio_clips.h"
#include "tests/support/data_holder.h"

namespace test_support {

// Every animation of the test rig with its length in seconds.
inline const std::vector<std::pair<std::string, float>>& opponent_animations() {
    // Each animation named in give_opponent_names needs an entry here, because the rig is
    // generated from this list alone. The lengths decide how long a test must play before an
    // animation ends: "enemy_attack" takes 0.5 s, "boss_die" 0.8 s.
    static const std::vector<std::pair<std::string, float>> animations{
        {"enemy_idle_a", 1.0f},   {"enemy_idle_b", 1.0f},  {"enemy_attack", 0.5f}, {"enemy_run", 0.6f},
        {"enemy_failed", 0.4f},   {"boss_idle", 1.0f},     {"boss_attack", 0.5f},  {"boss_hit", 0.5f},
        {"boss_die", 0.8f},       {"boss_run", 0.6f},      {"double_two", 1.0f},   {"double_many", 1.0f},
        {"sword", 1.0f},          {"bomb_wait", 1.0f},     {"bomb_go", 0.3f},      {"lever_open", 1.0f},
        {"lever_pull", 0.4f},     {"lever_closed", 1.0f},  {"captive", 1.0f},      {"princess_wait", 1.0f},
        {"princess_saved", 0.8f}, {"archer_idle", 1.0f},   {"archer_shoot", 0.5f}, {"dragon_show", 0.5f},
        {"dragon_hover", 1.0f},   {"dragon_attack", 0.5f}, {"dragon_die", 0.6f},   {"hero_idle", 1.0f},
        {"hero_run", 0.6f},       {"hero_attack", 0.5f},   {"hero_cheer", 0.5f},   {"hero_die", 0.5f},
        {"hero_lying", 1.0f},     {"hero_failed", 0.5f},   {"hero_pick", 0.5f},    {"hero_celebrate", 0.5f},
    };
    return animations;
}

// Joins the JSON by hand, so a name must hold no quote or backslash. Each animation turns the
// single bone from 0 to 10, with the last key at its full length: "enemy_attack" becomes
// "enemy_attack":{"duration":0.500000,"bones":{"root":{"rotation":[[0,0],[0.500000,10]]}}}.
inline std::string opponent_rig_json() {
    std::string animations;
    for (const auto& [name, length] : opponent_animations()) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (!animations.empty()) animations += ",";
        animations += "\"" + name + "\":{\"duration\":" + std::to_string(length) +
                      ",\"bones\":{\"root\":{\"rotation\":[[0,0],[" + std::to_string(length) + ",10]]}}}";
    }
    // The skins differ only in the sprite they give "body", so that sprite tells which skin is on.
    return R"({"bones":[{"name":"root"}],"parts":[{"name":"body","bone":"root","sprite":"test/body"}],)"
           R"("skins":{"green":{"sprites":{"body":"test/green"}},"red":{"sprites":{"body":"test/red"}}},)"
           R"("animations":{)" +
           animations + "}}";
}

// Most lists hold a single name, which leaves nothing to choose and lets a test expect an exact
// animation. Where a list has two, their order matters to code that picks by index.
inline void give_opponent_names(Quillon::BaseHelper& names) {
    names.enemy_standby_animation_name = {"enemy_idle_a", "enemy_idle_b"};
    names.enemy_attack_animation_name = {"enemy_attack"};
    names.enemy_run_animation_name = {"enemy_run"};
    names.enemy_failed_animation_name = {"enemy_failed"};
    names.walk_boss_standby_animation_name = {"boss_idle"};
    names.walk_boss_attack_animation_name = {"boss_attack"};
    names.walk_boss_beeattack_animation_name = {"boss_hit"};
    names.walk_boss_die_animation_name = {"boss_die"};
    names.walk_boss_run_animation_name = {"boss_run"};
    // These are skins, not animations: they must match the keys under "skins" in the rig, with
    // "green" at index 0 and "red" at index 1.
    names.walk_boss_skin_name = {"green", "red"};
    names.double_prop_animation_name = {"double_two", "double_many"};
    names.gain_prop_animation_name = {"sword"};
    names.debuff_animation_name = {"bomb_wait"};
    names.debuff_active_animation_name = {"bomb_go"};
    names.machine_switch_open_standby_animation_name = {"lever_open"};
    names.machine_switch_close_animation_name = {"lever_pull"};
    names.machine_switch_close_standby_animation_name = {"lever_closed"};
    names.kidnapped_soldier_animation_name = {"captive"};
    names.kidnapped_princess_animation_name = {"princess_wait"};
    names.kidnapped_princess_saved_animation_name = {"princess_saved"};
    names.archer_standby_animation_name = {"archer_idle"};
    names.archer_attack_animation_name = {"archer_shoot"};
    names.dragon_show_animation_name = {"dragon_show"};
    names.dragon_standby_animation_name = {"dragon_hover"};
    names.dragon_attack_animation_name = {"dragon_attack"};
    names.dragon_die_animation_name = {"dragon_die"};
    names.player_standby_animation_name = {"hero_idle"};
    names.player_run_animation_name = {"hero_run"};
    names.player_attack_animation_name = {"hero_attack"};
    names.player_war_success_or_get_item_celebrate_animation_name = {"hero_cheer"};
    names.player_celebrate_animation_name = {"hero_celebrate"};
    names.player_die_animation_name = {"hero_die"};
    names.player_die_standby_animation_name = {"hero_lying"};
    names.player_failed_animation_name = {"hero_failed"};
    names.player_get_item_animation_name = {"hero_pick"};
}

class OpponentScene {
  public:
    // The process id and a running number keep the folders of parallel test processes, and of
    // several scenes in one process, apart: process 4242 gets "quillon_opponents_4242_0", then
    // "quillon_opponents_4242_1".
    explicit OpponentScene(Quillon::GameType mode = Quillon::GameType::DEFAULT, std::uint64_t seed = 7)
        : dir_(std::filesystem::temp_directory_path() /
               ("quillon_opponents_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++))) {
        // Done before the world exists and again after it is gone, so that one scene starts
        // without the statics of the last.
        Quillon::reset_static_entry_points();
        // An output stream creates no folders, so this must come before the figure is written.
        std::filesystem::create_directories(dir_ / "figures");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the world is created. Its name is the "opp" that figure() asks for.
        std::ofstream(dir_ / "figures/opp.json") << opponent_rig_json();
        engine::WorldOptions options;
        options.content_dir = dir_;
        options.seed = seed;
        world_ = std::make_unique<engine::World>(std::move(options));
        log_ = std::make_unique<engine::LogCapture>(world_->log());

        // The names go in before the constructor returns, so they are in place for the first frame
        // a test plays.
        holder = &add_holder(*world_);
        give_opponent_names(holder->base_helper);
        add_sound_player(world_->create_object("sound"), *holder);
        level = &world_->create_object("level").add_component<Quillon::GameController>();
        level->game_type = mode;
        level->mission_type = Quillon::MissionType::FIGHT;
    }
    ~OpponentScene() {
        // The order matters: the capture is attached to the world's log and goes first, then the
        // world, then the statics its objects may have set. The folder goes last, once no world is
        // using it. Left to the members' own destruction, the world would outlive its folder.
        log_.reset();
        world_.reset();
        Quillon::reset_static_entry_points();
        std::filesystem::remove_all(dir_);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it for
    // both.
    OpponentScene(const OpponentScene&) = delete;
    OpponentScene& operator=(const OpponentScene&) = delete;

    engine::World& world() { return *world_; }
    // What was written to the log so far (kept off the test output).
    const std::vector<std::string>& log() const { return log_->lines(); }

    // Names need not be unique: squad() calls each of its followers "soldier".
    engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr) {
        return world_->create_object(name, parent);
    }
    // A figure of the test rig on a new child of `parent`.
    engine::Figure& figure(engine::SceneObject& parent, const std::string& name = "figure") {
        return object(name, &parent).add_component<engine::Figure>("opp");
    }
    // A label on a plate: parent/plate/label.
    engine::TextLabel& label(engine::SceneObject& parent, const std::string& text = "") {
        engine::SceneObject& plate = object("plate", &parent);
        auto& label = object("label", &plate).add_component<engine::TextLabel>();
        label.text = text;
        return label;
    }
    // The box sits on `owner` itself, whereas figures and labels get child objects of their own.
    engine::BoxCollider& trigger(engine::SceneObject& owner) {
        return owner.add_component<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f}, engine::Vec2{}, true);
    }
    // A checkpoint; `kind` ("Enemy", "Prop", ...) adds the kind container that holds its thing.
    Quillon::CheckPoint& checkpoint(const std::string& name, engine::Vec3 position,
                                    const std::string& kind = "") {
        engine::SceneObject& point = object(name);
        point.set_tag("checkPoint");
        point.transform().set_position(position);
        auto& check_point = point.add_component<Quillon::CheckPoint>();
        if (!kind.empty()) object(kind, &point);
        return check_point;
    }
    // The point must have been made with this same `kind`, because the container found is
    // dereferenced at once.
    engine::SceneObject& kind_container(Quillon::CheckPoint& point, const std::string& kind) {
        return *point.object().transform().find(kind);
    }

    // The hero "player" at `position` with `power` and its label. The level
    // controller finds it on the next frame only if it exists by then, so
    // call this before the first frame.
    Quillon::PlayerController& hero(engine::Vec3 position, int power) {
        engine::SceneObject& player = object("player");
        player.set_tag("player");
        player.transform().set_position(position);
        auto& controller = player.add_component<Quillon::PlayerController>();
        controller.combat_effectiveness = power;
        controller.animation_player = &figure(player, "hero_figure");
        controller.combat_text = &label(player);
        // Set by hand too, so the controller has its hero even before a frame has run. A second
        // call would point it at the newer hero.
        level->player = &controller;
        return controller;
    }

    // `count` soldiers of the hero under "map/soldierPapa", where the hero
    // finds its squad when it starts.
    void squad(int count) {
        // Existing containers are reused, so calls add up: squad(2) and then squad(3) leave five
        // soldiers. squad(0) makes just the containers.
        engine::SceneObject* map = world_->find("map");
        if (map == nullptr) map = &object("map");
        engine::SceneObject* papa = map->transform().find("soldierPapa");
        if (papa == nullptr) papa = &object("soldierPapa", map);
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& soldier = object("soldier", papa);
            auto& follower = soldier.add_component<Quillon::PlayerSoldier>();
            follower.animation_player = &figure(soldier, "soldier_figure");
        }
    }
    // Gives 0 both when no squad was ever made and when its container is empty.
    int squad_size() {
        const engine::SceneObject* papa = world_->find("map/soldierPapa");
        return papa != nullptr ? papa->transform().child_count() : 0;
    }

    // Takes seconds of play, not a number of frames: frames(0.5f) plays half a second, while
    // frame() plays a single step.
    void frames(float seconds) { run_for(*world_, seconds); }
    void frame() { world_->run_frame(kFrame); }

    // The cast is to a reference, so a world with another kind of audio device throws
    // std::bad_cast here instead of returning an empty list.
    std::vector<std::string> sounds() {
        return dynamic_cast<engine::HeadlessAudioDevice&>(world_->audio()).one_shot_names();
    }

    // Set by the constructor and owned by the world, so they dangle once the scene is destroyed.
    Quillon::Holder* holder = nullptr;
    Quillon::GameController* level = nullptr;

  private:
    // A static inside a function is shared by all sources that include this header, and the atomic
    // increment gives each scene its own number, even across threads.
    static std::atomic<int>& counter() {
        static std::atomic<int> next{0};
        return next;
    }
    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LogCapture> log_;
};

// The x scales of the figures, in order: the sign is the facing.
inline std::vector<float> facings(const std::vector<engine::Ref<engine::Figure>>& figures) {
    // An empty reference counts as 0, which is neither facing, so positions still match the input:
    // scales 0.5 and -0.5 followed by an empty reference give {0.5, -0.5, 0}.
    std::vector<float> out;
    for (const auto& figure : figures) out.push_back(figure ? figure->transform().local_scale().x : 0.0f);
    return out;
}

// Returns a string of its own, so a test can keep it and compare it after further frames.
inline std::string playing(const engine::Figure& figure) {
    return std::string(figure.current_animation(0));
}

}  // namespace test_support

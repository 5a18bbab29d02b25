/*
 * Builds a complete engine world in memory and drives it frame by frame. The constructor writes
 * the rig file, creates the world, installs recording services, starts the holder and opens a
 * build; the add_ methods then hang checkpoints, roads and machines on the map. Checkpoints come
 * before the roads that join them, and roads before their rivers or thorns. finish() closes the
 * build, after which tap() and the run methods advance time, and log(), service_calls() and
 * sounds() show what happened. The references handed out point to objects that the world owns, so
 * they are good only while the scene lives.
 */
#pragma once

// A small default-mode level built by hand: checkpoints and roads laid so
// that each road's box touches exactly its two checkpoints, a hero with its
// sensor, machines, a camera and the holder with its sound player. Objects
// made between the constructor and finish() are created together, as a scene
// load creates them, so the level controller finds the map and the hero.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/hero/player_check_helper.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/level/land_road.h"
#include "game/level/machine_river.h"
#include "game/level/machine_switch.h"
#include "game/level/machine_thorn.h"
#include "game/opponents/tower_archer.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/services/ads_and_analytics.h"
#include "game/services/audio_clips.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"
#include "tests/support/prefs_temp_folder.h"

namespace test_support {

// One rig serves every figure of the test level; each animation lasts long
// enough to be seen half-way and short enough to finish quickly.
inline constexpr const char* kLevelRig = R"({
  "bones": [{"name": "root"}],
  "animations": {
    "idle": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 0], [1, 5]]}}},
    "run": {"duration": 0.5, "bones": {"root": {"rotation": [[0, 0], [0.5, 5]]}}},
    "cheer": {"duration": 0.5, "bones": {"root": {"rotation": [[0, 0], [0.5, 5]]}}},
    "click": {"duration": 0.4, "bones": {"root": {"scale": [[0, 1, 1], [0.4, 2, 2]]}}},
    "burst": {"duration": 0.4, "bones": {"root": {"scale": [[0, 1, 1], [0.4, 2, 2]]}}},
    "smoke": {"duration": 0.4, "bones": {"root": {"scale": [[0, 1, 1], [0.4, 2, 2]]}}},
    "thorn_open": {"duration": 0.3, "bones": {"root": {"offset": [[0, 0, 0], [0.3, 0, 1]]}}},
    "thorn_out": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 0], [1, 2]]}}},
    "thorn_close": {"duration": 0.3, "bones": {"root": {"offset": [[0, 0, 1], [0.3, 0, 0]]}}},
    "thorn_in": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 0], [1, 2]]}}},
    "lever_up": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 0], [1, 2]]}}},
    "lever_pull": {"duration": 0.3, "bones": {"root": {"rotation": [[0, 0], [0.3, 60]]}}},
    "lever_down": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 60], [1, 62]]}}}
  }
})";

// The file name without ".json" under figures/, and the rig name passed to the figures made below.
inline constexpr const char* kRigName = "level_test";

// Whether a marker object exists and is shown.
inline bool shown(const engine::ObjectRef& marker) {
    // Reads the object's own flag and not those of its parents, so a marker that is switched on
    // inside a hidden parent still counts as shown. An empty reference gives false.
    return marker.get() != nullptr && marker->active_self();
}

// The number on a checkpoint's tip marker.
inline std::string tip_text(const Quillon::CheckPoint& point) {
    // Expects the "tips" and "Text" objects that add_check_point() makes. The text is returned
    // even while the marker is hidden, so use shown() as well when visibility matters.
    return point.tips->transform().find("Text")->get_component<engine::TextLabel>()->text;
}

// Writes down every call to the advertising and analytics services, one line
// each: "event_lv 0 默认模式 ", "event_custom 使用关卡提示 第1关 1", "bannerVisible 1".
class RecordedServices : public Quillon::AdsAndAnalytics {
  public:
    // Keeps a reference to the caller's list, so the list has to outlive this object.
    explicit RecordedServices(std::vector<std::string>& calls) : calls_(calls) {}
    // The reward argument is dropped, so showing a video here only adds a line and gives the
    // player nothing.
    void showVideo(Reward) override { calls_.push_back("showVideo"); }
    void showChaping() override { calls_.push_back("showChaping"); }
    void bannerVisible(bool visible) override {
        // to_string() turns the bool into a number, so the line ends in 1 or 0, not in true or
        // false.
        calls_.push_back("bannerVisible " + std::to_string(visible));
    }
    void event_lv(int state, const std::string& missionId, const std::string& cause) override {
        // The separators are written even around empty parts. With an empty cause the line ends in
        // a blank, which an exact comparison has to include.
        calls_.push_back("event_lv " + std::to_string(state) + " " + missionId + " " + cause);
    }
    void event_custom(const std::string& id, const std::string& key, const std::string& value) override {
        calls_.push_back("event_custom " + id + " " + key + " " + value);
    }

  private:
    std::vector<std::string>& calls_;
};

// Owns the world, its content folder and the recorded calls. The constructor leaves a build open,
// and time should not be advanced by a test until finish() has closed it.
class LevelScene {
  public:
    explicit LevelScene(std::uint64_t seed = 7) {
        std::filesystem::create_directories(content_.path() / "figures");
        std::ofstream(content_.path() / "figures" / (std::string(kRigName) + ".json")) << kLevelRig;
        // Static state outlives a single test in the same process, so it is reset before the world
        // exists and again in the destructor. One scene then neither inherits from nor leaks into
        // another.
        Quillon::reset_static_entry_points();
        engine::WorldOptions options;
        options.seed = seed;
        options.content_dir = content_.path();
        world_ = std::make_unique<engine::World>(std::move(options));
        // Capture starts straight after the world is made, so lines written by the holder and by
        // the first frame are included.
        log_.emplace(world_->log());
        // Installed before the holder and the first frame, so a service call made by either
        // already lands in service_calls_.
        world_->service<Quillon::ScreenServices>().install(
            std::make_unique<RecordedServices>(service_calls_));
        add_sounding_holder();
        // The holder comes from the start scene: it has started before a level loads.
        world_->run_frame(kFrame);
        // Opened after the holder's frame, which keeps the holder out of the batch. The map below
        // is the first object in it.
        build_.emplace(*world_);
        map_ = &world_->create_object("map");
        // Fixed child names that other code looks up by string: HeroScene finds "soldierPapa" this
        // way, and "back" receives its sprite just below.
        for (const char* child : {"back", "eff", "marshalPoint", "soldierPapa"})
            world_->create_object(child, map_);
        map_->transform().find("back")->add_component<engine::SpriteRenderer>();
        map_controller_ = &map_->add_component<Quillon::GameMapController>();
    }
    // Tears down in the reverse order of construction. The build and the log capture both work on
    // the world and have to go first; the static reset comes last, when no object of this world is
    // left to touch that state. If finish() was already called, resetting the build does nothing.
    ~LevelScene() {
        build_.reset();
        log_.reset();
        world_.reset();
        Quillon::reset_static_entry_points();
    }
    // Copying is off because the scene holds raw pointers into its own world and the recorder
    // refers to its own list. Declaring these also leaves the class without implicit moves.
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    engine::World& world() { return *world_; }
    Quillon::Holder& holder() { return *holder_; }
    engine::SceneObject& map() { return *map_; }
    Quillon::GameMapController& map_controller() { return *map_controller_; }

    // ---- Building --------------------------------------------------------

    Quillon::CheckPoint& add_check_point(const std::string& name, engine::Vec2 at,
                                         Quillon::CheckPointType type = Quillon::CheckPointType::NULL_) {
        // A child of the map with the tag "checkPoint". The name also becomes the prefix of its
        // season frames, so distinct names give distinct frames.
        engine::SceneObject& o = world_->create_object(name, map_);
        o.set_tag("checkPoint");
        o.transform().set_position({at.x, at.y, 0.0f});
        // A box one unit on a side around the centre. add_road() relies on this size for its
        // overlap, so changing one means checking the other.
        o.add_component<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f}, engine::Vec2{}, true);
        auto& point = o.add_component<Quillon::CheckPoint>();
        point.check_point_type = type;
        // Flag, passed, aperture, tips and taken all start hidden, so a test that finds one shown
        // knows that the level switched it on. The click figure and the season sprite start
        // active.
        point.flag = &hidden_child(o, "flag");
        point.passed = &hidden_child(o, "passed");
        point.aperture = &hidden_child(o, "aperture");
        engine::SceneObject& tips = hidden_child(o, "tips");
        world_->create_object("Text", &tips).add_component<engine::TextLabel>();
        point.tips = &tips;
        point.season = &world_->create_object("season", &o).add_component<engine::SpriteRenderer>();
        // The order is spring, summer, autumn, winter. A point named "p1" gets "p1/spring" first
        // and "p1/winter" last; roads follow the same pattern.
        point.season_frame = {name + "/spring", name + "/summer", name + "/autumn", name + "/winter"};
        point.animation_player = &hidden_child(o, "taken").add_component<engine::Figure>(kRigName);
        point.click_player = &world_->create_object("click", &o).add_component<engine::Figure>(kRigName);
        return point;
    }

    // A road whose box reaches half a unit into each checkpoint's box.
    Quillon::LandRoad& add_road(const std::string& name, const Quillon::CheckPoint& a,
                                const Quillon::CheckPoint& b,
                                Quillon::LandRoadType type = Quillon::LandRoadType::DEFAULT,
                                Quillon::MachineType machine = Quillon::MachineType::RIVER) {
        const engine::Vec3 pa = a.transform().position();
        const engine::Vec3 pb = b.transform().position();
        engine::SceneObject& o = world_->create_object(name, map_);
        o.set_tag("LandRoad");
        // The centre lies midway between the two points, so together with the length below the box
        // runs from one checkpoint's centre to the other's.
        o.transform().set_position({(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, 0.0f});
        // atan2 gives radians and the transform takes degrees, hence the division. From (0, 0) to
        // (0, 3) the angle is 90 degrees. Swapping `a` and `b` turns the road by 180 degrees but
        // covers the same ground.
        o.transform().set_local_rotation(std::atan2(pb.y - pa.y, pb.x - pa.x) / engine::kDegreesToRadians);
        const float length = (pb.xy() - pa.xy()).length();
        // The box is as long as the distance between centres. For points at x = 0 and x = 4 it
        // covers 0 to 4, while the checkpoint boxes cover -0.5 to 0.5 and 3.5 to 4.5, so each
        // overlap is half a unit. Other checkpoints have to stay clear of that strip.
        o.add_component<engine::BoxCollider>(engine::Vec2{length, 0.4f}, engine::Vec2{}, true);
        auto& road = o.add_component<Quillon::LandRoad>();
        // These fields are independent of the machine objects. add_river() and add_thorn() do not
        // set them, so the caller passes the values that fit the machine added later.
        road.road_type = type;
        road.machine_type = machine;
        road.indicator = &hidden_child(o, "indicator");
        road.season = &world_->create_object("season", &o).add_component<engine::SpriteRenderer>();
        road.season_frame = {name + "/spring", name + "/summer", name + "/autumn", name + "/winter"};
        return road;
    }

    // Builds road, "machine", "river", and below that the water and a bridge with a left and a
    // right half. Each half hangs under a root of its own, so a half and its root can be moved or
    // scaled separately.
    Quillon::MachineRiver& add_river(Quillon::LandRoad& road, float bridge_offset = 0.25f) {
        engine::SceneObject& holder = world_->create_object("machine", &road.object());
        engine::SceneObject& o = world_->create_object("river", &holder);
        auto& river = o.add_component<Quillon::MachineRiver>();
        river.bridge_offset = bridge_offset;
        engine::SceneObject& water = world_->create_object("water", &o);
        water.add_component<engine::SpriteRenderer>();
        river.river = &water;
        engine::SceneObject& bridge = world_->create_object("bridge", &o);
        river.bridge = &bridge;
        engine::SceneObject& left_root = world_->create_object("left_root", &bridge);
        engine::SceneObject& left = world_->create_object("left_bridge", &left_root);
        // Both bridge halves use tiled drawing, so a change in the sprite's size repeats the
        // picture instead of stretching it.
        left.add_component<engine::SpriteRenderer>().draw_mode = engine::SpriteDrawMode::tiled;
        engine::SceneObject& right_root = world_->create_object("right_root", &bridge);
        engine::SceneObject& right = world_->create_object("right_bridge", &right_root);
        right.add_component<engine::SpriteRenderer>().draw_mode = engine::SpriteDrawMode::tiled;
        river.left_root = &left_root;
        river.left_bridge = &left;
        river.right_root = &right_root;
        river.right_bridge = &right;
        return river;
    }

    // Collider, figure and thorn component share one object tagged "thorn", so whatever touches
    // the box can reach the component directly. `zoom` is handed to the component unchanged.
    Quillon::MachineThorn& add_thorn(Quillon::LandRoad& road, int zoom) {
        engine::SceneObject& holder = world_->create_object("machine", &road.object());
        engine::SceneObject& o = world_->create_object("thorn", &holder);
        o.set_tag("thorn");
        o.add_component<engine::BoxCollider>(engine::Vec2{0.6f, 0.6f}, engine::Vec2{}, true);
        auto& thorn = o.add_component<Quillon::MachineThorn>();
        thorn.zoom = zoom;
        thorn.player = &o.add_component<engine::Figure>(kRigName);
        thorn.text = &world_->create_object("text", &o).add_component<engine::TextLabel>();
        return thorn;
    }

    Quillon::MachineSwitch& add_switch(Quillon::CheckPoint& point) {
        // The container under a checkpoint is "Machine" with a capital, unlike the "machine" under
        // a road. Keep the two spellings apart, since lookups by name compare the text.
        engine::SceneObject& kind = world_->create_object("Machine", &point.object());
        engine::SceneObject& lever = world_->create_object("lever", &kind);
        auto& machine_switch = lever.add_component<Quillon::MachineSwitch>();
        machine_switch.animation_player = &lever.add_component<engine::Figure>(kRigName);
        return machine_switch;
    }

    // The hero standing on `at`, with its sensor as a child.
    Quillon::PlayerController& add_hero(const Quillon::CheckPoint& at, int power = 10) {
        engine::SceneObject& o = world_->create_object("player");
        const engine::Vec3 p = at.transform().position();
        // The hero is placed at z = -7, between the camera at -10 and the level at 0.
        o.transform().set_position({p.x, p.y, -7.0f});
        auto& hero = o.add_component<Quillon::PlayerController>();
        hero.combat_effectiveness = power;
        hero.animation_player = &o.add_component<engine::Figure>(kRigName);
        engine::SceneObject& sensor = world_->create_object("check", &o);
        sensor.set_tag("player");
        auto& collider =
            sensor.add_component<engine::BoxCollider>(engine::Vec2{0.2f, 0.2f}, engine::Vec2{}, true);
        // The sensor starts switched off, so it does not report the starting checkpoint on its
        // own. The hero keeps the collider in `check` and can switch it on from there.
        collider.set_enabled(false);
        // The sensor's component sits on a child object, so it needs this link to find its hero.
        sensor.add_component<Quillon::PlayerCheckHelper>().papa = &hero;
        hero.check = &collider;
        return hero;
    }

    Quillon::GameController& add_level(Quillon::MissionType mission = Quillon::MissionType::FIGHT,
                                       Quillon::GameType mode = Quillon::GameType::DEFAULT,
                                       Quillon::season season = Quillon::season::SUMMER) {
        // Belongs between the map and the hero on one side and finish() on the other. The mission
        // defaults to FIGHT here, while HeroScene::start() passes SAVE unless told otherwise.
        auto& level = world_->create_object("GameController").add_component<Quillon::GameController>();
        level.mission_type = mission;
        level.game_type = mode;
        level.season_type = season;
        return level;
    }

    // A HUD that shows only what the level reaches on it: the no-way notice.
    engine::SceneObject& add_hud() {
        engine::SceneObject& o = world_->create_object("hud");
        auto& hud = o.add_component<Quillon::GameUIController>();
        hud.no_way = &hidden_child(o, "no_way");
        // Returns the notice, not the HUD, so a test can pass it on to check whether it appeared.
        // To reach the HUD itself, find "hud" by name.
        return *hud.no_way;
    }

    engine::Camera& add_camera() {
        engine::SceneObject& o = world_->create_object("Main Camera");
        // The tag is what marks this as the main camera, which tap() asks the world for.
        o.set_tag("MainCamera");
        o.transform().set_position({0.0f, 0.0f, -10.0f});
        return o.add_component<engine::Camera>();
    }

    // Ends the build: everything made so far is created together.
    void finish() { build_.reset(); }

    // ---- Playing ---------------------------------------------------------

    // A press and release on the screen point that shows `at`.
    void tap(engine::Vec2 at) {
        // Needs a camera in the world, so add_camera() and finish() come first. The position is
        // converted through the camera rather than used as pixels, so taps still land when the
        // camera has moved.
        const engine::Camera* camera = world_->main_camera();
        const engine::Vec2 screen = camera->world_to_screen_point({at.x, at.y, 0.0f});
        // Press and release are both queued before a single frame runs, so that frame handles the
        // whole tap.
        world_->input().press(screen);
        world_->input().release(screen);
        world_->run_frame(kFrame);
    }

    void run(float seconds) { run_for(*world_, seconds); }
    // Frames until the next physics step has run.
    void run_physics_step() {
        // The step count is read first and frames run until it differs. Frames and physics steps
        // need not match one to one, so a fixed number of frames could stop short of a step.
        const std::uint64_t steps = world_->clock().physics_steps();
        while (world_->clock().physics_steps() == steps) world_->run_frame(kFrame);
    }

    // What the level wrote to the developer log, analytics and adverts included.
    const engine::LogCapture& log() const { return *log_; }

    // The calls to the advertising and analytics services so far.
    const std::vector<std::string>& service_calls() const { return service_calls_; }

    // Returns a copy of the names, so a list taken before an action can be compared with a later
    // one. The cast is to a reference and throws if the world's audio device is not the headless
    // one.
    std::vector<std::string> sounds() const {
        return dynamic_cast<const engine::HeadlessAudioDevice&>(world_->audio()).one_shot_names();
    }

  private:
    engine::SceneObject& hidden_child(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& o = world_->create_object(name, &parent);
        // Switches off just this object. Children added later, such as "Text" under "tips", keep
        // their own flag on and show up as soon as the parent is shown.
        o.set_active(false);
        return o;
    }

    // Runs before the first frame, so the holder already has its names and its sound player when
    // it starts. Each list gets a single name, so there is nothing to choose between and the
    // animation played is predictable.
    void add_sounding_holder() {
        holder_ = &add_holder(*world_);
        Quillon::BaseHelper& names = holder_->base_helper;
        names.player_standby_animation_name = {"idle"};
        names.player_run_animation_name = {"run"};
        // This list and the next share "cheer", so a test on the level rig cannot tell the two
        // celebrations apart by animation name.
        names.player_war_success_or_get_item_celebrate_animation_name = {"cheer"};
        names.player_celebrate_animation_name = {"cheer"};
        names.check_point_click_animation_name = {"click"};
        names.get_item_animation_name = {"burst"};
        names.fight_smoke_animation_name = {"smoke"};
        // Thorn and lever names come in pairs: a short move, 0.3 s in the rig, and a one-second
        // standby for the state it leads to. "thorn_open" goes with "thorn_out" and "thorn_close"
        // with "thorn_in".
        names.machine_thorn_open_animation_name = {"thorn_open"};
        names.machine_thorn_open_standby_animation_name = {"thorn_out"};
        names.machine_thorn_close_animation_name = {"thorn_close"};
        names.machine_thorn_close_standby_animation_name = {"thorn_in"};
        names.machine_switch_open_standby_animation_name = {"lever_up"};
        names.machine_switch_close_animation_name = {"lever_pull"};
        names.machine_switch_close_standby_animation_name = {"lever_down"};
        add_sound_player(holder_->object(), *holder_);
    }

    // Declared before world_ so that it is destroyed after it; the world reads its content from
    // this folder. service_calls_ precedes world_ for the same reason, since the recorder inside
    // the world writes to it.
    TempFolder content_;
    std::vector<std::string> service_calls_;
    std::unique_ptr<engine::World> world_;
    // Optional because the capture and the build need a finished world and are therefore created
    // in the constructor's body. For the build, being empty also means that finish() has run.
    std::optional<engine::LogCapture> log_;
    std::optional<engine::World::Build> build_;
    // This pointer and the two below are set once in the constructor and refer to objects owned by
    // the world.
    Quillon::Holder* holder_ = nullptr;
    engine::SceneObject* map_ = nullptr;
    Quillon::GameMapController* map_controller_ = nullptr;
};

}  // namespace test_support

#pragma once

// A small hand-built line-mode level for the rope tests: the map with its
// "Item", "lights", "ropes" and "marshalPoint" children, a camera to touch
// through, lights, ropes between them, the hero and what a rope may not lie
// across, and the path-finding grid with ropes on its obstacle layer.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/line_controller.h"
#include "game/opponents/type_indication_plate.h"
#include "tests/support/opponents_scene.h"

namespace test_support {

inline constexpr int kObstacleLayer = 8;
inline constexpr float kRopeThickness = 0.2f;

// The pictures of a light by state, named for what they show.
inline const std::array<std::string, 4>& light_pictures() {
    static const std::array<std::string, 4> pictures{"light/held", "light/refused", "light/empty",
                                                     "light/selected"};
    return pictures;
}

class RopeScene {
  public:
    RopeScene() : scene(Quillon::GameType::LINE) {
        engine::World::Build build(world());
        engine::SceneObject& camera_object = scene.object("Main Camera");
        camera_object.set_tag("MainCamera");
        camera_object.transform().set_position({0.0f, 1.0f, -10.0f});
        camera_object.add_component<engine::Camera>();

        map_object = &scene.object("map");
        map = &map_object->add_component<Quillon::GameMapController>();
        scene.object("eff", map_object);
        scene.object("soldierPapa", map_object);
        marshal_points = &scene.object("marshalPoint", map_object);
        item = &scene.object("Item", map_object);
        lights = &scene.object("lights", map_object);
        ropes = &scene.object("ropes", map_object);
        scene.level->map = map;
        scene.level->eff = map_object->transform().find("eff");
    }

    engine::World& world() { return scene.world(); }
    Quillon::GameController& level() { return *scene.level; }

    // ---- Building (before the first frame) --------------------------------

    Quillon::IndicatorLightController& light(const std::string& name, engine::Vec2 at) {
        engine::World::Build build(world());
        engine::SceneObject& object = scene.object(name, lights);
        object.set_tag("indicatorLight");
        object.transform().set_position(at);
        auto& controller = object.add_component<Quillon::IndicatorLightController>();
        controller.frams = light_pictures();
        controller.sprite = &object.add_component<engine::SpriteRenderer>();
        object.add_component<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, true);
        engine::SceneObject& highlight = scene.object("highlight", &object);
        highlight.set_active(false);
        controller.ffffffffffffffffffffffffffffffffffffffffffffff = &highlight;
        return controller;
    }

    // A rope laid from `from` to `to`, both of which hold it.
    Quillon::LineController& rope(const std::string& name, Quillon::IndicatorLightController& from,
                                  Quillon::IndicatorLightController& to) {
        engine::World::Build build(world());
        const engine::Vec3 a = from.transform().position();
        const engine::Vec3 b = to.transform().position();
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        engine::SceneObject& object = scene.object(name, ropes);
        object.set_layer(kObstacleLayer);
        object.transform().set_position(a);
        object.transform().set_rotation(Quillon::rope_angle(a, b));
        auto& controller = object.add_component<Quillon::LineController>();
        auto& picture = object.add_component<engine::SpriteRenderer>();
        picture.size = {length, kRopeThickness};
        picture.pivot = {0.0f, 0.5f};
        controller.sprite = &picture;
        controller.colliders = &object.add_component<engine::BoxCollider>(
            engine::Vec2{length, kRopeThickness}, engine::Vec2{length * 0.5f, 0.0f}, true);
        for (Quillon::IndicatorLightController* end : {&from, &to}) {
            end->we_have_line = true;
            end->line = &controller;
        }
        return controller;
    }

    // The hero under "Item", with its plate, trigger box and path components.
    Quillon::PlayerController& hero(engine::Vec2 at, int power) {
        engine::World::Build build(world());
        engine::SceneObject& player =
            item_child("player", "player", Quillon::Indication_plate_type::PLAYER, at);
        auto& controller = player.add_component<Quillon::PlayerController>();
        controller.combat_effectiveness = power;
        controller.animation_player = &scene.figure(player, "hero_figure");
        controller.combat_text = &scene.label(player);
        player.add_component<engine::PathRequester>();
        player.add_component<engine::PathFollower>(0.0f);
        scene.level->player = &controller;
        return controller;
    }

    // A child of "Item" with its plate and a trigger box tagged `tag`.
    engine::SceneObject& item_child(const std::string& name, const std::string& tag,
                                    Quillon::Indication_plate_type plate, engine::Vec2 at) {
        engine::World::Build build(world());
        engine::SceneObject& object = scene.object(name, item);
        object.set_tag(tag);
        object.transform().set_position(at);
        object.add_component<Quillon::TypeIndicationPlate>().type = plate;
        object.add_component<engine::BoxCollider>(engine::Vec2{0.4f, 0.4f}, engine::Vec2{}, true);
        return object;
    }

    // The grid: 16 x 16 nodes of 0.25 around (0, 1), ropes on its obstacle
    // layer, scanned two rows per frame. Made after the ropes, so that its
    // first scan sees them.
    engine::GridGraph& grid() {
        engine::GridSettings settings;
        settings.center = {0.0f, 1.0f, 0.0f};
        settings.width = 16;
        settings.depth = 16;
        settings.node_size = 0.25f;
        settings.obstacle_layers = 1u << kObstacleLayer;
        settings.scan_rows_per_step = 2;
        engine::SceneObject& object = scene.object("grid", map_object);
        return *object.add_component<engine::PathGrid>(settings).graph();
    }
    engine::PathfindingSystem& paths() { return world().service<engine::PathfindingSystem>(); }
    bool walkable_at(engine::Vec2 at) {
        const engine::GridGraph* graph = paths().graph();
        return graph->walkable(graph->node_at(at));
    }

    // ---- Playing ------------------------------------------------------------

    // Runs until the first physics step has taught the ropes their ends. The
    // holder has loaded the player record by then; the line mode becomes the
    // saved mode, as it is when such a level is played.
    void begin() {
        physics_step();
        scene.holder->player_data.chapter_type = 1;
    }
    void physics_step() {
        const std::uint64_t steps = world().clock().physics_steps();
        while (world().clock().physics_steps() == steps) scene.frame();
    }

    void press(engine::Vec2 at) {
        world().input().press(screen(at));
        scene.frame();
    }
    // The finger moves to `at`; the rope's contacts follow at the next physics step.
    void drag(engine::Vec2 at) {
        world().input().move(screen(at));
        scene.frame();
        physics_step();
    }
    void release(engine::Vec2 at) {
        world().input().release(screen(at));
        scene.frame();
    }
    // A whole move: press on `from`, drag over `path`, release on the last point.
    void move_rope(engine::Vec2 from, const std::vector<engine::Vec2>& path) {
        press(from);
        for (engine::Vec2 at : path) drag(at);
        release(path.empty() ? from : path.back());
    }

    std::vector<std::string> sounds() { return scene.sounds(); }
    int sound_count(const std::string& name) {
        int count = 0;
        for (const std::string& played : sounds()) count += played == name ? 1 : 0;
        return count;
    }
    bool logged(const std::string& line) const {
        for (const std::string& written : scene.log()) {
            if (written == line) return true;
        }
        return false;
    }

    OpponentScene scene;
    engine::SceneObject* map_object = nullptr;
    Quillon::GameMapController* map = nullptr;
    engine::SceneObject* marshal_points = nullptr;
    engine::SceneObject* item = nullptr;
    engine::SceneObject* lights = nullptr;
    engine::SceneObject* ropes = nullptr;

  private:
    engine::Vec2 screen(engine::Vec2 at) {
        return world().main_camera()->world_to_screen_point({at.x, at.y, 0.0f});
    }
};

// Four lights on the corners of a square, a rope from A to B, and nothing
// else unless a test adds it.
struct RopeSquare {
    static constexpr engine::Vec2 kA{-1.0f, 0.0f};
    static constexpr engine::Vec2 kB{1.0f, 0.0f};
    static constexpr engine::Vec2 kC{1.0f, 2.0f};
    static constexpr engine::Vec2 kD{-1.0f, 2.0f};

    RopeScene scene;
    Quillon::IndicatorLightController& a = scene.light("A", kA);
    Quillon::IndicatorLightController& b = scene.light("B", kB);
    Quillon::IndicatorLightController& c = scene.light("C", kC);
    Quillon::IndicatorLightController& d = scene.light("D", kD);
    Quillon::LineController& rope = scene.rope("rope", a, b);
};

// The rope's ends are these two lights, in either slot.
inline bool ends_are(const Quillon::LineController& rope, const Quillon::IndicatorLightController& one,
                     const Quillon::IndicatorLightController& other) {
    return (rope.touch_collider[0] == &one && rope.touch_collider[1] == &other) ||
           (rope.touch_collider[0] == &other && rope.touch_collider[1] == &one);
}

// The picture a light shows.
inline std::string picture_of(const Quillon::IndicatorLightController& light) {
    return light.sprite ? light.sprite->sprite : std::string();
}

// The rope's far end: its origin pushed along its rotation by its length.
inline engine::Vec2 far_end(const Quillon::LineController& rope) {
    const engine::Vec3 origin = rope.transform().position();
    const float length = rope.colliders->size().x;
    const float turn = rope.transform().rotation() * engine::kDegreesToRadians;
    return {origin.x + length * std::cos(turn), origin.y + length * std::sin(turn)};
}

}  // namespace test_support

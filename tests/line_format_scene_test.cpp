// The line-mode level builder: the names, tags, components and children the
// game looks up, ropes hung between the right lights, and a grid that the
// ropes and walls close and nothing else does.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/world/world.h"
#include "game/content/line_level_file.h"
#include "game/content/line_level_geometry.h"
#include "game/content/line_level_scene.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/line_controller.h"
#include "game/opponents/marshal_point.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "game/opponents/type_indication_plate.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"
#include "tests/support/line_format_levels.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::Json;
using Plate = Quillon::Indication_plate_type;

// Builds the small line level into a world the way a scene file would be: the JSON is read into a
// LineLevelFile, turned into a scene document and built by the scene builder. The tests then look
// objects up by path and compare them with the level that was read. What the builder sets itself,
// such as names, tags, components and references, is checked at once; rope contacts and the grid
// need frames, so those checks come after settle(). The last test needs no world and checks the
// placing of a rope alone.
class LineLevelBuild : public ::testing::Test {
  protected:
    LineLevelBuild() : world(test_support::content_world()) {
        // Static state outlives a test, so it is cleared before the world is filled and again at
        // the end.
        Quillon::reset_static_entry_points();
        world->create_object("holder").add_component<Quillon::Holder>();
        // Gives the holder a frame of its own before any object of the level exists.
        world->run_frame(test_support::kFrame);
        // Kept as a member, so that the tests can take expected lengths, names and node counts
        // from it instead of repeating them.
        level = Quillon::read_line_level(test_support::small_line_level(), "levels/map_1_7.json");
        engine::build_scene_document(*world, Quillon::line_level_scene_document(level),
                                     "levels/map_1_7.json");
    }
    ~LineLevelBuild() override {
        // Members are destroyed only after this body has run, so the world is ended by hand here.
        // Otherwise the static entry points would be reset while its objects were still alive.
        world.reset();
        Quillon::reset_static_entry_points();
    }

    // Throws on a wrong path, so the test fails with that path in the message and callers can use
    // the result without a null check.
    engine::SceneObject& find(const std::string& path) {
        engine::SceneObject* o = world->find(path);
        if (o == nullptr) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Keeps the order of the children, which the tests compare as well as the names.
    static std::vector<std::string> child_names(const engine::SceneObject& o) {
        std::vector<std::string> names;
        for (const engine::ObjectRef& c : o.transform().children()) names.push_back(c->name());
        return names;
    }
    // Frames until the ropes have met their lights and the grid's first scan stands.
    void settle() { test_support::run_for(*world, 0.1f); }

    // The graph may not be there yet, so tests call settle() before they use this or the two
    // helpers below.
    engine::GridGraph& grid() {
        engine::GridGraph* graph = find("map/grid").get_component<engine::PathGrid>()->graph();
        if (graph == nullptr) throw std::runtime_error("no grid graph");
        return *graph;
    }
    bool walkable_at(engine::Vec2 at) {
        const int node = grid().node_at(at);
        // A point off the grid counts as closed. The node is tested first, so that kNoNode is
        // never passed on to walkable().
        return node != engine::GridGraph::kNoNode && grid().walkable(node);
    }
    // Two points with the same region can reach each other. The point has to lie on the grid, as
    // the node is not checked here.
    int region_at(engine::Vec2 at) { return grid().region(grid().node_at(at)); }

    // Held by pointer, so that the destructor can end it early.
    std::unique_ptr<engine::World> world;
    Quillon::LineLevelFile level;
};

TEST_F(LineLevelBuild, laysTheMapOutWithTheNamesTagsAndComponentsTheGameLooksUp) {
    std::vector<std::string> roots;
    for (const engine::ObjectRef& r : world->roots()) {
        // The holder comes from the fixture and not from the level, so it is left out of the
        // comparison.
        if (r && r->name() != "holder") roots.push_back(r->name());
    }
    EXPECT_EQ(roots,
              (std::vector<std::string>{"Main Camera", "map", "GameController", "Canvas", "templates"}));
    EXPECT_EQ(child_names(find("map")),
              (std::vector<std::string>{"back", "eff", "soldierPapa", "marshalPoint", "Item", "lights",
                                        "ropes", "walls", "grid"}));
    // The hero first, then enemies, props and captives, whatever the file's order.
    EXPECT_EQ(child_names(find("map/Item")), (std::vector<std::string>{"player", "guard", "stake", "cage"}));

    struct ExpectedObject {
        const char* name;
        const char* tag;
        Plate plate;
        // Whether the object carries the path requester and the path follower.
        bool walks;
    };
    for (const ExpectedObject& e : {ExpectedObject{"player", "player", Plate::PLAYER, true},
                                    ExpectedObject{"guard", "enemy", Plate::ENEMY, true},
                                    ExpectedObject{"stake", "prop", Plate::PROP, false},
                                    ExpectedObject{"cage", "own", Plate::OWN, false}}) {
        // Adds the item's name to each failure in the loop, as the checks are the same for all
        // four.
        SCOPED_TRACE(e.name);
        engine::SceneObject& item = find(std::string("map/Item/") + e.name);
        EXPECT_EQ(item.tag(), e.tag);
        const auto* plate = item.get_component<Quillon::TypeIndicationPlate>();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->type, e.plate);
        const auto* box = item.get_component<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->is_trigger());
        EXPECT_NE(item.transform().find("typePlate"), nullptr) << "the plate picture under it";
        // Comparing with the flag checks both ways: the player and the guard must have the
        // component, and the stake and the cage must not.
        EXPECT_EQ(item.get_component<engine::PathRequester>() != nullptr, e.walks);
        EXPECT_EQ(item.get_component<engine::PathFollower>() != nullptr, e.walks);
    }
    EXPECT_FLOAT_EQ(find("map/Item/guard").get_component<engine::PathFollower>()->max_speed(), 1.25f);
    EXPECT_FLOAT_EQ(find("map/Item/player").get_component<engine::PathFollower>()->max_speed(), 0.0f)
        << "the hero walks only when it has planned a route";
    // The numbers of the level file have to end up on the component that belongs to each kind of
    // item: 12 on the guard, 5 on the cage.
    EXPECT_EQ(find("map/Item/guard").get_component<Quillon::EnemyDefault>()->combat_effectiveness, 12);
    EXPECT_EQ(find("map/Item/cage").get_component<Quillon::OwnUnitHelper>()->own_increase_zoom, 5);
    EXPECT_EQ(find("map/Item/stake").get_component<Quillon::Props>()->prop_type,
              Quillon::PropType::TRAPINCREASE);

    // The level controller finds the hero by its name, under "Item" now.
    const auto& controller = *find("GameController").get_component<Quillon::GameController>();
    EXPECT_EQ(controller.game_type, Quillon::GameType::LINE);
    // Compares addresses, so it must be this very component and not just one with equal values.
    EXPECT_EQ(controller.player.get(), find("map/Item/player").get_component<Quillon::PlayerController>());
    const auto& hero = *controller.player;
    EXPECT_EQ(hero.combat_effectiveness, 10);
    EXPECT_EQ(hero.check.get(), find("map/Item/player").get_component<engine::BoxCollider>())
        << "the hero's own box is the one \"player\" that the rest of the map meets";

    engine::SceneObject& camp = find("map/marshalPoint/camp");
    EXPECT_NE(camp.get_component<Quillon::MarshalPoint>(), nullptr);
    ASSERT_NE(camp.get_component<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(camp.get_component<engine::BoxCollider>()->is_trigger());
}

TEST_F(LineLevelBuild, hangsEveryRopeBetweenItsTwoLights) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        SCOPED_TRACE(name);
        engine::SceneObject& light = find(std::string("map/lights/") + name);
        EXPECT_EQ(light.tag(), "indicatorLight");
        const auto& controller = *light.get_component<Quillon::IndicatorLightController>();
        // Null for a light without a rope; such a light must then say that it has no line.
        const Quillon::LineLevelRope* rope = level.rope_at(name);
        EXPECT_EQ(controller.we_have_line, rope != nullptr);
        if (rope != nullptr) {
            // Both lights of a rope have to refer to the same controller, the one on the rope
            // object itself.
            EXPECT_EQ(controller.line.get(),
                      find("map/ropes/" + rope->name).get_component<Quillon::LineController>());
        }
        const engine::SceneObject* highlight =
            controller.ffffffffffffffffffffffffffffffffffffffffffffff.get();
        ASSERT_NE(highlight, nullptr);
        // The highlight has to exist from the start but be switched off.
        EXPECT_FALSE(highlight->active_self());
    }
    // Everything above is set by the builder; the contacts read below come about only as frames
    // run.
    settle();
    for (const Quillon::LineLevelRope& r : level.ropes) {
        SCOPED_TRACE(r.name);
        engine::SceneObject& rope = find("map/ropes/" + r.name);
        EXPECT_EQ(rope.layer(), Quillon::line_level_geometry::kObstacleLayer);
        const auto& line = *rope.get_component<Quillon::LineController>();
        // Taken from the places of the lights in the file, so it does not depend on the code that
        // laid the rope.
        const float length = (*level.find_light(r.to)->at - *level.find_light(r.from)->at).length();
        const auto& picture = *line.sprite;
        EXPECT_NEAR(picture.size.x, length, 1e-4f);
        EXPECT_FLOAT_EQ(picture.size.y, Quillon::line_level_geometry::kRopeThickness);
        // The pivot in the middle of the left edge makes the picture grow from the rope's origin
        // along its own x axis.
        EXPECT_EQ(picture.pivot, (engine::Vec2{0.0f, 0.5f}));
        EXPECT_NEAR(line.colliders->size().x, length, 1e-4f);
        // The box is placed by its centre, so it is shifted by half the length: a rope of 4 units
        // has its centre at 2 and reaches from 0 to 4.
        EXPECT_NEAR(line.colliders->offset().x, length * 0.5f, 1e-4f);
        // The rope's box reaches from light to light: its far end lies on `to`.
        const engine::OrientedBox box = line.colliders->world_box();
        // half_x points from the centre along the rope and is half its length, so the sum is the
        // end away from the origin.
        const engine::Vec2 far_end = box.center + box.half_x;
        EXPECT_NEAR((far_end - *level.find_light(r.to)->at).length(), 0.0f, 1e-3f);
        // And it learnt from the first contacts which two lights it hangs from.
        std::set<std::string> ends;
        // Empty references are skipped, and a set is used because the order in which the two
        // lights were met does not matter.
        for (const auto& end : line.touch_collider) {
            if (end) ends.insert(end->object().name());
        }
        EXPECT_EQ(ends, (std::set<std::string>{r.from, r.to}));
        // Meeting its own two lights must not count as touching something.
        EXPECT_FALSE(line.touch_anything);
    }
}

TEST_F(LineLevelBuild, closesTheGridUnderRopesAndWallsOnly) {
    settle();
    std::vector<std::string> on_obstacle_layer;
    world->visit_objects([&](const engine::SceneObject& o) {
        // Searches the whole world and not just the map, so a stray object on this layer would
        // show up in the list.
        if (o.layer() == Quillon::line_level_geometry::kObstacleLayer) on_obstacle_layer.push_back(o.name());
        return true;
    });
    // The ropes come before the walls, as "ropes" stands before "walls" among the children of the
    // map.
    EXPECT_EQ(on_obstacle_layer,
              (std::vector<std::string>{"west_gate", "east_gate", "wall", "wall", "wall", "wall"}));

    EXPECT_EQ(grid().width(), level.grid.nodes_x);
    EXPECT_EQ(grid().depth(), level.grid.nodes_y);
    EXPECT_FALSE(walkable_at({-2.75f, -2.0f})) << "under the west gate";
    EXPECT_FALSE(walkable_at({2.75f, -2.0f})) << "under the east gate";
    EXPECT_FALSE(walkable_at({0.0f, 3.0f})) << "in the wall between the rooms";
    // The list includes the stake at (2, -7) and the camp at (-1.5, -4.2): having a box does not
    // close the grid, only the obstacle layer does.
    for (const engine::Vec2 free :
         {engine::Vec2{0, -6}, engine::Vec2{-2.75f, 2}, engine::Vec2{2.75f, 2}, engine::Vec2{2, -7},
          engine::Vec2{-1.5f, -4.2f}, engine::Vec2{-3.75f, -5}}) {
        EXPECT_TRUE(walkable_at(free)) << free.x << ", " << free.y;
    }
    // The gates shut both rooms; the stake and the camp lie open to the hero.
    EXPECT_NE(region_at({0, -6}), region_at({-2.75f, 2}));
    // Both points were found walkable above, so differing regions mean that the way is shut and
    // not that a point lies in an obstacle.
    EXPECT_NE(region_at({0, -6}), region_at({2.75f, 2}));
    EXPECT_NE(region_at({-2.75f, 2}), region_at({2.75f, 2}));
    EXPECT_EQ(region_at({0, -6}), region_at({2, -7}));
    EXPECT_EQ(region_at({0, -6}), region_at({-1.5f, -4.2f}));
}

TEST(LineLevelGeometry, laysARopeFromItsFirstLightTowardsTheOther) {
    using Quillon::line_level_geometry::place_rope;
    struct Case {
        // The offset from the first light, not a place on the map.
        engine::Vec2 to;
        float rotation;
    };
    // The angle runs counterclockwise from +x and is expected above 0 and up to 360: a rope to the
    // right gives 360, not 0, and one straight down gives 270, not -90.
    for (const Case& c : {Case{{3, 0}, 360.0f}, Case{{0, 2}, 90.0f}, Case{{-2, 0}, 180.0f},
                          Case{{0, -1}, 270.0f}, Case{{1, 1}, 45.0f}, Case{{-1, -1}, 225.0f}}) {
        // Starting at (1, 1) instead of the origin shows that the difference of the two lights is
        // used: the first case ends at (4, 1), yet must give length 3 and no tilt.
        const auto placed = place_rope({1, 1}, engine::Vec2{1, 1} + c.to);
        EXPECT_EQ(placed.origin, (engine::Vec2{1, 1}));
        EXPECT_NEAR(placed.rotation, c.rotation, 1e-3f) << c.to.x << ", " << c.to.y;
        EXPECT_NEAR(placed.length, c.to.length(), 1e-5f);
    }
}

}  // namespace

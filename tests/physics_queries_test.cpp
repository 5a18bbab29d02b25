// The point and box queries that taps and the grid scan use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace {

using engine::BoxCollider;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

std::vector<std::string> names(const std::vector<BoxCollider*>& found) {
    std::vector<std::string> out;
    for (const BoxCollider* c : found) out.push_back(c->object().name());
    return out;
}

SceneObject& box(World& world, const std::string& name, Vec2 position, Vec2 size, bool trigger = false) {
    SceneObject& o = world.create_object(name);
    o.transform().set_position(position);
    o.add_component<BoxCollider>(size, Vec2{}, trigger);
    return o;
}

struct QueryScene {
    World world;
    QueryScene() {
        // Made in this order on purpose: results come in creation order, not by size or place.
        box(world, "trigger", {1, 0}, {1, 1}, true);
        box(world, "disabled", {1, 0}, {1, 1}).get_component<BoxCollider>()->set_enabled(false);
        box(world, "hidden", {1, 0}, {1, 1}).set_active(false);
        box(world, "turned", {1, 0}, {2, 0.2f}).transform().set_local_rotation(90);
        box(world, "wide", {0, 0}, {10, 1});
        box(world, "far", {40, 0}, {1, 1});
    }
};

TEST(OverlapQueries, PointFindsEveryEnabledColliderInCreationOrder) {
    QueryScene s;
    struct Case {
        Vec2 point;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{1, 0}, {"trigger", "turned", "wide"}},
        {{1, 0.8f}, {"turned"}},              // above the others, inside the upright one
        {{1.4f, 0.4f}, {"trigger", "wide"}},  // beside the upright one
        {{5, 0.5f}, {"wide"}},                // on the edge
        {{5.1f, 0}, {}},
        {{40, 0}, {"far"}},
        {{std::nanf(""), 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(s.world.physics().overlap_point(c.point)), c.expected) << c.point.x;
}

TEST(OverlapQueries, BoxFindsWhatItOverlaps) {
    QueryScene s;
    EXPECT_EQ(names(s.world.physics().overlap_box({1, 2}, {0.5f, 2.5f})),
              (std::vector<std::string>{"turned"}));
    EXPECT_EQ(names(s.world.physics().overlap_box({39, 0}, {3, 0.1f}, 90)), (std::vector<std::string>{}));
    EXPECT_EQ(names(s.world.physics().overlap_box({39, 0}, {3, 0.1f})), (std::vector<std::string>{"far"}));
}

TEST(OverlapQueries, SeeTheSceneAsItStandsNotAsOfTheLastStep) {
    QueryScene s;
    s.world.run_frame(engine::Clock::kFixedStep);
    // Moved, made and disabled since the step, as a tap handler would find them.
    s.world.find("far")->transform().set_position({20, 0});
    box(s.world, "new", {20, 0.2f}, {1, 1});
    s.world.find("wide")->get_component<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(names(s.world.physics().overlap_point({20, 0})), (std::vector<std::string>{"far", "new"}));
    EXPECT_TRUE(s.world.physics().overlap_point({40, 0}).empty());
    EXPECT_EQ(names(s.world.physics().overlap_point({1, 0})),
              (std::vector<std::string>{"trigger", "turned"}));
    // A query in between does not make the next step miss the changes.
    s.world.run_frame(engine::Clock::kFixedStep);
    EXPECT_EQ(s.world.physics().contact_count(), 2u);  // far-new, trigger-turned
}

TEST(OverlapQueries, DestroyedCollidersAreNotFound) {
    QueryScene s;
    s.world.destroy_immediate(*s.world.find("trigger"));
    s.world.destroy(*s.world.find("turned"));  // still there until the end of the frame
    EXPECT_EQ(names(s.world.physics().overlap_point({1, 0})), (std::vector<std::string>{"turned", "wide"}));
    s.world.run_frame(engine::Clock::kFixedStep);
    EXPECT_EQ(names(s.world.physics().overlap_point({1, 0})), (std::vector<std::string>{"wide"}));
}

}  // namespace

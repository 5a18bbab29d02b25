// Whether two colliders' boxes overlap under rotation, scale and parents, and
// whether the boxes follow every kind of change of the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/oriented_box.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace {

using engine::BoxCollider;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

struct Placement {
    Vec2 position;
    float rotation = 0.0f;
    Vec2 scale{1, 1};
    Vec2 size{1, 1};
    // An optional parent with its own rotation and scale.
    float parent_rotation = 0.0f;
    Vec2 parent_scale{1, 1};
};

SceneObject& place(World& world, const std::string& name, const Placement& p) {
    SceneObject& parent = world.create_object(name + "-parent");
    parent.transform().set_local_rotation(p.parent_rotation);
    parent.transform().set_local_scale({p.parent_scale.x, p.parent_scale.y, 1});
    SceneObject& o = world.create_object(name, &parent);
    o.transform().set_local_rotation(p.rotation);
    o.transform().set_local_scale({p.scale.x, p.scale.y, 1});
    o.transform().set_position(p.position);
    o.add_component<BoxCollider>(p.size);
    return o;
}

TEST(BoxGeometry, OverlapUnderRotationScaleAndParents) {
    struct Case {
        const char* name;
        Placement a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"apart", {{0, 0}}, {{1.1f, 0}}, false},
        {"overlapping", {{0, 0}}, {{0.9f, 0}}, true},
        {"edges touching count", {{0, 0}}, {{1.0f, 0.5f}}, true},
        // Diamonds whose bounds overlap: 0.75 * sqrt 2 = 1.06 apart along the
        // diagonal needs more than the 1.0 that two faces can span.
        {"rotated near miss", {{0, 0}, 45}, {{0.75f, 0.75f}, 45}, false},
        {"rotated overlap", {{0, 0}, 45}, {{0.68f, 0.68f}, 45}, true},
        {"corner into a face", {{0, 0}, 45}, {{1.15f, 0}}, true},
        {"corner short of a face", {{0, 0}, 45}, {{1.25f, 0}}, false},
        // A road 4 long turned 30 degrees passes by a box that its bounds cover.
        {"turned road misses",
         {{0, 0}, 30, {1, 1}, {4, 0.2f}},
         {{1.5f, 0.3f}, 0, {1, 1}, {0.4f, 0.4f}},
         false},
        {"turned road hits", {{0, 0}, 30, {1, 1}, {4, 0.2f}}, {{1.5f, 0.8f}, 0, {1, 1}, {0.4f, 0.4f}}, true},
        {"scaled reaches", {{0, 0}, 0, {3, 1}}, {{1.9f, 0}}, true},
        {"scaled short", {{0, 0}, 0, {3, 1}}, {{2.1f, 0}}, false},
        {"negative scale still a box", {{0, 0}, 0, {-3, 1}}, {{1.9f, 0}}, true},
        // The parent turns the child's long axis upright.
        {"parent rotation up", {{0, 0}, 0, {3, 1}, {1, 1}, 90}, {{0, 1.9f}}, true},
        {"parent rotation side", {{0, 0}, 0, {3, 1}, {1, 1}, 90}, {{1.9f, 0}}, false},
        // A child turned 45 degrees under a parent stretched 2x in x is a
        // rhombus (|x| / 1.41 + |y| / 0.71 <= 1), not a turned rectangle.
        {"sheared outside",
         {{0, 0}, 45, {1, 1}, {1, 1}, 0, {2, 1}},
         {{1.0f, 0.3f}, 0, {1, 1}, {0.1f, 0.1f}},
         false},
        {"sheared inside",
         {{0, 0}, 45, {1, 1}, {1, 1}, 0, {2, 1}},
         {{0.8f, 0.1f}, 0, {1, 1}, {0.1f, 0.1f}},
         true},
        {"zero width is a segment", {{0, 0}, 0, {0, 1}}, {{0.45f, 0}}, true},
        {"zero width beside", {{0, 0}, 0, {0, 1}}, {{0.55f, 0}}, false},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            World world;
            place(world, "a", swapped ? c.b : c.a);
            place(world, "b", swapped ? c.a : c.b);
            world.run_frame(engine::Clock::kFixedStep);
            EXPECT_EQ(world.physics().contact_count(), c.overlap ? 1u : 0u)
                << c.name << (swapped ? " swapped" : "");
        }
    }
}

TEST(BoxGeometry, PointContainment) {
    // A 2 x 1 box turned 90 degrees about (5, 5): it spans x 4.5..5.5, y 4..6.
    const engine::OrientedBox box =
        engine::OrientedBox::from(engine::Affine::from_trs({5, 5, 0}, 90, {1, 1, 1}), {2, 1}, {});
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {{{5, 5}, true},
                          {{5.45f, 5.95f}, true},
                          {{5.6f, 5}, false},
                          {{5, 6.1f}, false},
                          {{std::nanf(""), 5}, false}};
    for (const Case& c : cases) EXPECT_EQ(box.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    const engine::OrientedBox square = engine::OrientedBox::from(engine::Affine{}, {2, 2}, {});
    EXPECT_TRUE(square.contains({1, 1})) << "corners count";
    EXPECT_TRUE(square.contains({-1, 0})) << "edges count";
    const engine::OrientedBox flat = engine::OrientedBox::from(engine::Affine{}, {0, 1}, {});
    EXPECT_FALSE(flat.contains({0, 0})) << "a box of no area contains nothing";
}

// The physics world rebuilds a box only when the transforms say it changed;
// every way of changing a placement must be seen.
TEST(BoxGeometry, BoxesFollowEveryChangeOfPlacement) {
    World world;
    world.create_object("target").add_component<BoxCollider>();
    SceneObject& grandparent = world.create_object("grandparent");
    grandparent.transform().set_position({10, 0});
    SceneObject& parent = world.create_object("parent", &grandparent);
    SceneObject& child = world.create_object("child", &parent);
    child.add_component<BoxCollider>();
    auto touching = [&] {
        world.run_frame(engine::Clock::kFixedStep);
        return world.physics().contact_count() == 1;
    };
    EXPECT_FALSE(touching());
    grandparent.transform().set_position({0, 0});
    EXPECT_TRUE(touching()) << "grandparent moved";
    parent.transform().set_local_position({0, 3});
    EXPECT_FALSE(touching()) << "parent moved";
    grandparent.transform().set_local_scale({1, 0.1f, 1});  // child at (0, 0.3), 0.1 high
    EXPECT_TRUE(touching()) << "grandparent squashed";
    grandparent.transform().set_local_scale({1, 1, 1});
    EXPECT_FALSE(touching()) << "grandparent back to size";
    child.transform().set_local_position({0, -3});
    EXPECT_TRUE(touching()) << "child moved";
    parent.transform().set_local_rotation(180);  // child at (0, 6)
    EXPECT_FALSE(touching()) << "parent turned";
    parent.transform().set_local_rotation(0);
    grandparent.transform().set_local_rotation(180);  // parent at (0, -3), child back at the origin
    EXPECT_TRUE(touching()) << "grandparent turned";
    child.transform().set_parent(nullptr);
    grandparent.transform().set_position({50, 0});
    EXPECT_TRUE(touching()) << "a reparented child no longer follows its old parent";
    child.transform().set_local_position({20, 0});
    child.transform().set_local_rotation(0);
    EXPECT_FALSE(touching()) << "moved at the root";
    child.transform().set_local_scale({45, 1, 1});
    EXPECT_TRUE(touching()) << "stretched along x only";
    child.transform().set_local_scale({1, 1, 1});
    EXPECT_FALSE(touching()) << "back to size";

    // A clone at the root takes its template's world rotation and scale.
    SceneObject& holder = world.create_object("holder");
    holder.transform().set_local_rotation(90);
    SceneObject& original = world.create_object("original", &holder);
    original.transform().set_local_position({0, 5});  // world (-5, 0)
    original.transform().set_local_scale({4, 1, 1});  // 4 long, upright in the world
    original.add_component<BoxCollider>();
    EXPECT_FALSE(touching()) << "template";
    SceneObject& copy = world.instantiate(original);
    copy.transform().set_position({0, 2.3f});  // upright it reaches down to 0.3
    EXPECT_TRUE(touching()) << "clone";
}

}  // namespace

// The requester and follower components: walking the last path at the set
// speed, replacing it, chasing, and staying safe while objects go away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/world/world.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::GridGraph;
using engine::GridPoint;
using engine::ObjectRef;
using engine::Path;
using engine::PathFollower;
using engine::PathRequester;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using pathfinding_test::Drawing;

constexpr float kFollowStep = 0.02f;

// An L-shaped corridor: a path from the lower left to the upper right bends.
// clang-format off
const Drawing kCorridor = {
    "......",
    "......",
    "..####",
    "..####",
    "......",
};
// clang-format on

struct CorridorLevel {
    World world;
    GridGraph& graph =
        world.service<engine::PathfindingSystem>().add_graph(pathfinding_test::settings_for(kCorridor));
    CorridorLevel() { pathfinding_test::paint(graph, kCorridor); }
    Vec3 at(GridPoint p) const { return pathfinding_test::centre(graph, p); }

    SceneObject& walker(Vec3 position, float speed) {
        SceneObject& o = world.create_object("walker");
        o.transform().set_position(position);
        o.add_component<PathRequester>();
        o.add_component<PathFollower>(speed);
        return o;
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) world.run_frame(kFollowStep);
    }
};

// How far along the polyline the point lies; -1 when it is off it.
float distance_along(const std::vector<Vec3>& points, Vec2 p) {
    float before = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1].xy(), b = points[i].xy();
        const float length = (b - a).length();
        const float t = std::clamp(engine::dot(p - a, b - a) / (length * length), 0.0f, 1.0f);
        if ((a + (b - a) * t - p).length() < 1e-4f) return before + t * length;
        before += length;
    }
    return -1.0f;
}

TEST(PathFollowing, WalksThePathAtItsSpeedAndStopsAtTheEnd) {
    CorridorLevel level;
    SceneObject& w = level.walker(level.at({0, 0}) + Vec3(0.0f, 0.0f, -6.0f), 2.0f);
    auto& follower = *w.get_component<PathFollower>();
    int ends = 0;
    follower.end_reached_listeners().add([&] { ++ends; });
    w.get_component<PathRequester>()->request_path(w.transform().position(), level.at({5, 4}));
    const std::vector<Vec3> points = w.get_component<PathRequester>()->last_path().points;
    ASSERT_EQ(follower.waypoints(), points);
    const float total = distance_along(points, points.back().xy());
    ASSERT_GT(total, 7.0f);

    const std::uint64_t first_step = level.world.clock().physics_steps();
    while (!follower.reached_end()) {
        level.steps(1);
        const auto steps = static_cast<float>(level.world.clock().physics_steps() - first_step);
        const Vec3 here = w.transform().position();
        ASSERT_NEAR(distance_along(points, here.xy()), std::min(total, 2.0f * kFollowStep * steps), 1e-3f);
        ASSERT_EQ(here.z, -6.0f);  // the walker keeps its depth
        ASSERT_LT(steps, 1000.0f);
    }
    EXPECT_EQ(ends, 1);
    level.steps(20);
    EXPECT_EQ(ends, 1);  // once per path
    EXPECT_EQ(w.transform().position().xy(), level.at({5, 4}).xy());
}

TEST(PathFollowing, SpeedZeroStopsItAndANewPathReplacesTheOldAtOnce) {
    CorridorLevel level;
    SceneObject& w = level.walker(level.at({0, 0}), 1.0f);
    auto& follower = *w.get_component<PathFollower>();
    auto& requester = *w.get_component<PathRequester>();
    requester.request_path(w.transform().position(), level.at({5, 0}));
    level.steps(10);
    EXPECT_NEAR(w.transform().position().x, level.at({0, 0}).x + 0.2f, 1e-4f);

    for (const float stop : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        follower.set_max_speed(stop);
        EXPECT_EQ(follower.max_speed(), 0.0f);
        const Vec3 held = w.transform().position();
        level.steps(10);
        EXPECT_EQ(w.transform().position(), held);
        EXPECT_TRUE(follower.has_path());
    }
    follower.set_max_speed(1.0f);
    level.steps(10);
    EXPECT_NEAR(w.transform().position().x, level.at({0, 0}).x + 0.4f, 1e-4f);

    // Sent up the corridor instead: at once it turns back to the centre of
    // its node (it has passed it), then goes up.
    requester.request_path(w.transform().position(), level.at({0, 4}));
    EXPECT_EQ(follower.waypoints(), requester.last_path().points);
    const Vec3 turned = w.transform().position();
    level.steps(5);
    EXPECT_NEAR(w.transform().position().x, turned.x - 0.1f, 1e-4f);
    EXPECT_EQ(w.transform().position().y, turned.y);
    level.steps(30);
    const Vec3 now = w.transform().position();
    EXPECT_EQ(now.x, level.at({0, 0}).x);
    EXPECT_NEAR(now.y, turned.y + 0.3f, 1e-4f);  // 0.3 of the 0.6 were left for going up

    // An empty path (from a point that is not finite) leaves it standing.
    requester.request_path({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}, level.at({0, 4}));
    EXPECT_FALSE(follower.has_path());
    level.steps(5);
    EXPECT_EQ(w.transform().position(), now);
}

// Asks for a new path to its target every physics step, as a chasing enemy does.
class Chaser : public engine::ComponentOf<Chaser> {
  public:
    ObjectRef target;

  private:
    void fixed_update() override {
        if (SceneObject* t = target.get())
            object().get_component<PathRequester>()->request_path(transform().position(),
                                                                  t->transform().position());
    }
};

TEST(PathFollowing, AChaserAskingEveryStepKeepsMovingAndStaysOnWalkableNodes) {
    CorridorLevel level;
    SceneObject& goal = level.world.create_object("goal");
    goal.transform().set_position(level.at({5, 4}));
    // Start off the node's centre, on the side away from the way on.
    SceneObject& w = level.walker(level.at({0, 0}) + Vec3(0.3f, -0.4f), 3.0f);
    w.add_component<Chaser>().target = goal.ref();
    level.steps(1);
    const float length =
        pathfinding_test::length_of(level.graph, w.get_component<PathRequester>()->last_path());
    const int enough = static_cast<int>(std::ceil((length + 1.0f) / (3.0f * kFollowStep)));
    // Each step's new path replaces the one just finished, so arrival is seen by place.
    int steps = 1;
    while (w.transform().position().xy() != level.at({5, 4}).xy()) {
        level.steps(1);
        const int node = level.graph.node_at(w.transform().position().xy());
        ASSERT_NE(node, GridGraph::kNoNode);
        ASSERT_TRUE(level.graph.walkable(node)) << "after " << steps << " steps";
        ASSERT_LE(++steps, enough) << "the chaser should have arrived";
    }
}

// Asks for a path while its object is being destroyed.
class RequestWhenDestroyed : public engine::ComponentOf<RequestWhenDestroyed> {
  public:
    Vec3 to;
    int* answers = nullptr;

  private:
    void on_destroy() override {
        if (auto* requester = object().get_component<PathRequester>()) {
            requester->request_path(transform().position(), to, [this](const Path& p) {
                if (!p.empty()) ++*answers;
            });
        }
    }
};

TEST(PathFollowing, ObjectsGoingAwayDuringRequestsAndWalksAreSafe) {
    CorridorLevel level;
    const Vec3 start = level.at({0, 0}), end = level.at({1, 0});

    // Destroyed at the end of the frame while walking.
    SceneObject& walking = level.walker(start, 1.0f);
    walking.get_component<PathRequester>()->request_path(start, level.at({5, 4}));
    level.world.destroy(walking);
    level.steps(3);
    EXPECT_EQ(level.world.find("walker"), nullptr);

    // A completion callback that destroys its own object at once.
    SceneObject& a = level.walker(start, 1.0f);
    int calls = 0;
    a.get_component<PathRequester>()->request_path(start, end, [&](const Path&) {
        ++calls;
        level.world.destroy_immediate(a);
    });
    EXPECT_EQ(calls, 1);
    level.steps(3);

    // An end-of-path listener that does the same.
    SceneObject& b = level.walker(start, 50.0f);
    const ObjectRef b_ref = b.ref();
    b.get_component<PathFollower>()->end_reached_listeners().add(
        [&] { level.world.destroy_immediate(*b_ref); });
    b.get_component<PathFollower>()->end_reached_listeners().add([&] { ++calls; });
    b.get_component<PathRequester>()->request_path(start, end);
    level.steps(3);
    EXPECT_FALSE(b_ref);
    EXPECT_EQ(calls, 1);  // the second listener went with the follower

    // Requests made while the object is destroyed, with the requester added
    // before the component that asks (it may be gone by then) and after it
    // (still there: the request is answered).
    for (const bool requester_first : {true, false}) {
        int answers = 0;
        SceneObject& c = level.world.create_object("asker");
        c.transform().set_position(start);
        if (requester_first) c.add_component<PathRequester>();
        auto& asker = c.add_component<RequestWhenDestroyed>();
        asker.to = end;
        asker.answers = &answers;
        if (!requester_first) c.add_component<PathRequester>();
        c.add_component<PathFollower>();
        level.world.destroy_immediate(c);
        if (!requester_first) {
            EXPECT_EQ(answers, 1);
        }
    }

    // A request after destruction was asked for still gets its answer.
    SceneObject& d = level.walker(start, 1.0f);
    level.world.destroy(d);
    int late = 0;
    d.get_component<PathRequester>()->request_path(start, end,
                                                   [&](const Path& p) { late += p.reached ? 1 : 0; });
    EXPECT_EQ(late, 1);
    level.steps(1);
}

TEST(PathFollowing, ACloneKeepsTheSpeedButNotThePath) {
    CorridorLevel level;
    SceneObject& w = level.walker(level.at({0, 0}), 2.5f);
    w.get_component<PathRequester>()->request_path(w.transform().position(), level.at({5, 4}));
    SceneObject& copy = level.world.instantiate(w);
    EXPECT_EQ(copy.get_component<PathFollower>()->max_speed(), 2.5f);
    EXPECT_FALSE(copy.get_component<PathFollower>()->has_path());
    EXPECT_TRUE(copy.get_component<PathRequester>()->last_path().empty());
    EXPECT_TRUE(w.get_component<PathFollower>()->has_path());
}

}  // namespace

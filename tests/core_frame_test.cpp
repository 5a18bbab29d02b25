// The frame order, the lifecycle and the clocks, seen from components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/world.h"

namespace {

using engine::Routine;
using engine::World;

// Drives a World frame by frame and checks which component hooks ran, in what order and at which
// moment. A Recorder writes "label.hook" into a Journal it does not own, and the tests compare the
// collected lines, clearing them between steps so that a comparison covers one stretch of time.
// Some hooks run inside the call that causes them (adding, showing, hiding, immediate
// destruction), others inside run_frame, and the tests tell the two apart by looking at the
// journal before the next frame. The remaining tests read handles, clocks and pointer state
// directly.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};

class Recorder : public engine::ComponentOf<Recorder> {
  public:
    // The journal may be left out, and log() then writes nothing; the handle test uses a Recorder
    // that way, purely as something to refer to.
    explicit Recorder(Journal* journal = nullptr, std::string label = "r")
        : journal_(journal), label_(label) {}
    Journal* journal_;
    std::string label_;
    // Read once, in start(), so it has to be set before the first frame that runs the component;
    // setting it later has no effect.
    bool routine_each_frame = false;

    void log(const std::string& what) {
        if (journal_ != nullptr) journal_->add(label_ + "." + what);
    }
    void awake() override { log("awake"); }
    void on_enable() override { log("enable"); }
    void on_disable() override { log("disable"); }
    void start() override {
        log("start");
        if (routine_each_frame) start_routine(each_frame());
    }
    void fixed_update() override { log("fixed"); }
    // The suffix records what the input says at the moment of the update, which proves that a
    // press was taken in before the hook ran.
    void update() override { log(std::string("update") + (world().input().pointer_down() ? "+down" : "")); }
    void animate() override { log("animate"); }
    void on_destroy() override { log("destroy"); }

    // Waits before it logs, so the first "routine" line comes one frame after start() launched it.
    // The loop has no exit of its own and goes on until the routine is ended from outside.
    Routine each_frame() {
        for (;;) {
            co_await engine::next_frame();
            log("routine");
        }
    }
};

TEST(Frame, RunsTheStepsInOrder) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    auto& recorder = world.create_object("a").add_component<Recorder>(&journal);
    recorder.routine_each_frame = true;
    // Both hooks ran inside add_component, before any frame. The start hook has not run yet, which
    // is why setting routine_each_frame after adding still works.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.awake", "r.enable"}));

    journal.lines.clear();
    world.input().press({10, 10});
    world.run_frame(0.02f);
    // start, physics step, pointer read before update, update, routines, animation.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.start", "r.fixed", "r.update+down", "r.animate"}));

    journal.lines.clear();
    // The start line and the "+down" are gone, since both belong to the first frame alone, and the
    // routine launched there now resumes between update and animate.
    world.run_frame(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.fixed", "r.update", "r.routine", "r.animate"}));
}

TEST(Frame, PhysicsStepsFollowScaledTime) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    world.create_object("a").add_component<Recorder>(&journal);
    // Counts the physics steps since the last call and empties the journal, so each check below
    // sees its own frames only.
    auto count_fixed = [&] {
        const auto n = std::count(journal.lines.begin(), journal.lines.end(), "r.fixed");
        journal.lines.clear();
        return n;
    };
    // Half a step is carried over: 0.01 runs none, the next 0.01 completes one step of 0.02, and
    // 0.1 then gives five.
    world.run_frame(0.01f);
    EXPECT_EQ(count_fixed(), 0);
    world.run_frame(0.01f);
    EXPECT_EQ(count_fixed(), 1);
    world.run_frame(0.1f);
    EXPECT_EQ(count_fixed(), 5);

    world.set_time_scale(0.0f);
    world.run_frame(0.1f);
    EXPECT_EQ(count_fixed(), 0);
    world.set_time_scale(2.0f);
    // 0.02 s at double speed is 0.04 s of scaled time, hence two steps.
    world.run_frame(0.02f);
    EXPECT_EQ(count_fixed(), 2);
    // A stall does not unleash a burst of steps.
    world.set_time_scale(1.0f);
    // Ten seconds would be 500 steps of 0.02 if they were all caught up.
    world.run_frame(10.0f);
    EXPECT_LE(count_fixed(), 17);
    // Real time is neither scaled nor cut short by the stall: 0.01 + 0.01 + 0.1 + 0.1 + 0.02 + 10
    // = 10.24.
    EXPECT_NEAR(world.clock().real_time(), 10.24, 1e-4);
}

TEST(Lifecycle, InactiveObjectsWaitUntilShown) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    auto& parent = world.create_object("parent");
    // Hidden before the child exists, so the child's component is added under an inactive parent
    // and even its awake has to wait.
    parent.set_active(false);
    auto& child = world.create_object("child", &parent);
    child.add_component<Recorder>(&journal);
    world.run_frame(0.02f);
    EXPECT_TRUE(journal.lines.empty());

    parent.set_active(true);
    // Showing the parent runs the delayed awake and the enable within the call; start still waits
    // for the next frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.awake", "r.enable"}));
    world.run_frame(0.02f);
    EXPECT_TRUE(journal.has("r.start"));

    journal.lines.clear();
    parent.set_active(false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.disable"}));
    world.run_frame(0.02f);
    EXPECT_EQ(journal.lines.size(), 1u);  // no update while hidden

    journal.lines.clear();
    parent.set_active(true);
    world.run_frame(0.02f);
    // Created and started once only.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.enable", "r.fixed", "r.update", "r.animate"}));
}

TEST(Lifecycle, ABuildCreatesEverythingTogether) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    struct Finder : engine::ComponentOf<Finder> {
        Journal* journal = nullptr;
        void awake() override {
            journal->add(world().find("late") != nullptr ? "found late" : "missed late");
        }
    };
    {
        World::Build build(world);
        // Setting the journal after add_component works only because the Build holds awake back
        // until its scope closes. Without it awake would run inside add_component and use a null
        // journal.
        world.create_object("early").add_component<Finder>().journal = &journal;
        world.create_object("late");
        EXPECT_TRUE(journal.lines.empty());
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"found late"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesButKeepsRoutines) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    auto& r = world.create_object("a").add_component<Recorder>(&journal);
    r.routine_each_frame = true;
    world.run_frame(0.02f);
    journal.lines.clear();
    // The disable line is written by this call. The frame that follows adds the routine's line but
    // no fixed, update or animate.
    r.set_enabled(false);
    world.run_frame(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.disable", "r.routine"}));
}

TEST(Destroy, AtTheEndOfTheFrameOrAtOnce) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    auto& a = world.create_object("a");
    a.add_component<Recorder>(&journal, "a");
    auto& b = world.create_object("b");
    b.add_component<Recorder>(&journal, "b");
    world.run_frame(0.02f);

    engine::ObjectRef ra = a.ref(), rb = b.ref();
    // Only marks the object: its handle, its name lookup and the object itself stay usable until
    // the coming frame has ended.
    world.destroy(a);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    EXPECT_TRUE(a.destroy_requested());
    EXPECT_EQ(world.find("a"), &a);
    world.run_frame(0.02f);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(journal.has("a.update"));
    EXPECT_TRUE(journal.has("a.destroy"));

    journal.lines.clear();
    world.destroy_immediate(b);
    EXPECT_FALSE(rb);
    // Both lines are there without another frame, and the disable comes before the destroy.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b.disable", "b.destroy"}));
    EXPECT_EQ(world.find("b"), nullptr);
}

TEST(Destroy, HandlesToADestroyedSubtreeReadEmpty) {
    World world;
    auto& root = world.create_object("root");
    auto& child = world.create_object("child", &root);
    auto& grandchild = world.create_object("grandchild", &child);
    // Sits two levels below the object that will be destroyed, so it shows that handles to
    // components deep in the subtree are emptied too.
    engine::Ref<Recorder> component(&grandchild.add_component<Recorder>());
    engine::ObjectRef child_ref = child.ref();
    world.destroy_immediate(child);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_EQ(root.transform().child_count(), 0);
    // New objects do not revive old handles.
    for (int i = 0; i < 3000; ++i) world.destroy_immediate(world.create_object("x"));
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(component);
}

TEST(Destroy, ADestroyHandlerMayDestroyOthers) {
    World world;
    struct Chain : engine::ComponentOf<Chain> {
        // Left empty on the last link, where get() returns null and the chain ends.
        engine::ObjectRef next;
        void on_destroy() override {
            if (auto* n = next.get()) world().destroy(*n);
        }
    };
    auto& a = world.create_object("a");
    auto& b = world.create_object("b");
    auto& c = world.create_object("c");
    a.add_component<Chain>().next = b.ref();
    b.add_component<Chain>().next = c.ref();
    engine::ObjectRef rc = c.ref();
    world.destroy(a);
    // One frame has to be enough: the destruction of a requests b and that of b requests c, so
    // requests made while the destroying is under way are still handled in the same frame.
    world.run_frame(0.02f);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(world.roots().empty());
}

TEST(Clock, RealAndScaledTime) {
    World world;
    world.set_time_scale(0.5f);
    world.run_frame(0.1f);
    // Half speed turns 0.1 s into 0.05 s for time() and delta(), while the real clock keeps the
    // full 0.1 s.
    EXPECT_NEAR(world.clock().time(), 0.05, 1e-6);
    EXPECT_NEAR(world.clock().real_time(), 0.1, 1e-6);
    EXPECT_NEAR(world.clock().delta(), 0.05f, 1e-6);
    EXPECT_NEAR(world.clock().real_delta(), 0.1f, 1e-6);
}

TEST(Input, APressAndReleaseInOneFrameAreBothSeen) {
    World world;
    world.input().press({1, 2});
    world.input().release({3, 4});
    // Both events came before this frame, so down and up are reported together, held is already
    // false and the position is that of the later event.
    world.run_frame(0.02f);
    EXPECT_TRUE(world.input().pointer_down());
    EXPECT_TRUE(world.input().pointer_up());
    EXPECT_FALSE(world.input().pointer_held());
    EXPECT_EQ(world.input().pointer_position(), (engine::Vec2{3, 4}));
    // Down and up last for a single frame and are cleared by the next one, even without new input.
    world.run_frame(0.02f);
    EXPECT_FALSE(world.input().pointer_down());
    EXPECT_FALSE(world.input().pointer_up());
}

}  // namespace

// Cloning, finding and scene loads, seen from game-like components.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/world/world.h"

namespace {

using engine::ObjectRef;
using engine::Ref;
using engine::SceneObject;
using engine::World;

// Exercises what games do with whole objects: cloning a hierarchy, looking objects up, replacing
// the scene and running routines. Linker and Counter make a template whose references point both
// into itself and outside, so a clone shows which ones were redirected. The scene tests register
// builders and step frames, since a requested load happens at the end of a frame and can be held
// back by a gate. Waiter writes to a journal once its wait is over, which lets the routine tests
// see when, or whether, it resumed.
struct Counter : engine::ComponentOf<Counter> {
    int value = 0;
};

// Holds references inside and outside its own hierarchy, as a checkpoint does.
struct Linker : engine::ComponentOf<Linker> {
    ObjectRef child;
    Ref<Counter> own_counter;
    ObjectRef outside;
    // Copied with the rest of the component when cloning, so a clone goes on counting from the
    // template's number.
    int awakened = 0;
    void awake() override {
        ++awakened;
        // A clone must see its own references by the time it awakes.
        if (own_counter) own_counter->value += 100;
    }
    // Every reference that may point inside the hierarchy has to be passed to the map here; one
    // left out would still lead to the template. Targets outside the cloned hierarchy stay as they
    // are, so passing those too does no harm.
    void remap_references(const engine::CloneMap& map) override {
        map.remap(child);
        map.remap(own_counter);
        map.remap(outside);
    }
};

TEST(Clone, InternalReferencesLeadIntoTheCloneAndOutsideOnesStay) {
    World world;
    SceneObject& elsewhere = world.create_object("elsewhere");
    SceneObject& original = world.create_object("checkpoint");
    original.set_tag("checkPoint");
    SceneObject& marker = world.create_object("marker", &original);
    marker.transform().set_local_position({1, 2, 0});
    auto& counter = marker.add_component<Counter>();
    auto& linker = original.add_component<Linker>();
    // Set after add_component, and so after the template's awake, which found own_counter empty
    // and added nothing. That is why the template's counter is still 0 at the end.
    linker.child = &marker;
    linker.own_counter = &counter;
    linker.outside = &elsewhere;

    SceneObject& copy = world.instantiate(original);
    auto* copy_linker = copy.get_component<Linker>();
    ASSERT_NE(copy_linker, nullptr);
    EXPECT_EQ(copy.name(), "checkpoint");
    EXPECT_EQ(copy.tag(), "checkPoint");
    ASSERT_EQ(copy.transform().child_count(), 1);
    SceneObject* copy_marker = copy.transform().child(0);
    // Compared by address: the reference must lead to the copy's own marker and not to the
    // template's, which has the same name.
    EXPECT_EQ(copy_linker->child.get(), copy_marker);
    EXPECT_EQ(copy_linker->own_counter.get(), copy_marker->get_component<Counter>());
    EXPECT_EQ(copy_linker->outside.get(), &elsewhere);
    EXPECT_FLOAT_EQ(copy_marker->transform().local_position().x, 1.0f);
    // Awake ran once more on the clone (the count is copied from the
    // template), after its references were re-pointed into the clone.
    EXPECT_EQ(copy_linker->awakened, 2);
    // The clone's counter started from the copied 0 and got 100 from the clone's awake. Had the
    // reference not been redirected in time, the 100 would have landed on the template's counter.
    EXPECT_EQ(copy_marker->get_component<Counter>()->value, 100);
    EXPECT_EQ(counter.value, 0);

    // The clone is independent: destroying the template leaves it whole,
    // and handles to the template read as empty.
    const Ref<Linker> template_linker(&linker);
    world.destroy_immediate(original);
    EXPECT_FALSE(template_linker);
    EXPECT_EQ(copy_linker->child.get(), copy_marker);
}

TEST(Find, ByNamePathTagAndTypeSeesOnlyActiveObjects) {
    World world;
    SceneObject& map = world.create_object("map");
    SceneObject& papa = world.create_object("soldierPapa", &map);
    SceneObject& first = world.create_object("a", &map);
    SceneObject& second = world.create_object("b", &map);
    first.set_tag("checkPoint");
    second.set_tag("checkPoint");
    second.add_component<Counter>().value = 2;
    papa.set_active(false);

    EXPECT_EQ(world.find("map"), &map);
    // A slash walks down through the children, so this finds the object a below map.
    EXPECT_EQ(world.find("map/a"), &first);
    EXPECT_EQ(world.find("map/soldierPapa"), nullptr);      // hidden
    EXPECT_EQ(map.transform().find("soldierPapa"), &papa);  // children: hidden ones too
    // Hidden children keep their place: soldierPapa is child 0, so the first tagged object is
    // child 1.
    EXPECT_EQ(map.transform().child(1), &first);
    // The result follows the order of creation, and the comparison of the vectors depends on it.
    EXPECT_EQ(world.find_all_with_tag("checkPoint"), (std::vector<SceneObject*>{&first, &second}));
    EXPECT_EQ(world.find_component<Counter>()->value, 2);
    second.set_active(false);
    EXPECT_EQ(world.find_with_tag("checkPoint"), &first);
    EXPECT_EQ(world.find_component<Counter>(), nullptr);
    EXPECT_NE(world.find_component<Counter>(/*include_inactive=*/true), nullptr);
}

TEST(Scenes, ALoadReplacesTheSceneButKeepsSurvivorsAndHappensAtTheEndOfTheFrame) {
    World world;
    int built_levels = 0;
    // Registration order gives the index: start is 0 and Main is 1, which load_scene(1) relies on.
    // The holder is marked to survive, so later loads must not remove it.
    world.scenes().add("start", [](World& w) { w.keep_across_scene_loads(w.create_object("holder")); });
    world.scenes().add("Main", [](World& w) { w.create_object("menu"); });
    // Asked for names that were not registered. A null builder means the name is not known here
    // either.
    world.scenes().set_fallback([&](std::string_view name) -> engine::SceneRegistry::Builder {
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        if (name.rfind("map_0_", 0) != 0) return nullptr;
        return [&](World& w) {
            ++built_levels;
            w.create_object("map");
        };
    });
    // Builds the scene within the call, unlike load_scene, which waits for the end of a frame.
    world.load_scene_now("start");
    SceneObject* holder = world.find("holder");
    ASSERT_NE(holder, nullptr);

    world.load_scene(1);
    EXPECT_EQ(world.scene_name(), "start");  // not before the frame ends
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "Main");
    EXPECT_EQ(world.scene_index(), 1);
    // The same address as before, so the holder was kept and not built anew.
    EXPECT_EQ(world.find("holder"), holder);
    ASSERT_NE(world.find("menu"), nullptr);

    // A handle and not a pointer, because it is read after the load has destroyed the menu.
    const ObjectRef menu = world.find("menu");
    world.load_scene("map_0_4");
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "map_0_4");
    EXPECT_EQ(built_levels, 1);
    EXPECT_FALSE(menu);
    EXPECT_NE(world.find("map"), nullptr);
    EXPECT_EQ(world.find("holder"), holder);
}

// A scene whose content has not arrived (the web page fetches a level's
// file and pictures) is not looked up until the gate lets it through: the
// current scene plays on meanwhile, and the last load asked for wins.
TEST(Scenes, ALoadWaitsAtTheGateUntilTheContentIsThere) {
    World world;
    // Stands for the content that has been fetched; the test adds names to it to let a waiting
    // load through.
    std::set<std::string> arrived{"start"};
    std::vector<std::string> asked;
    world.scenes().add("start", [](World& w) { w.create_object("title"); });
    world.scenes().add("Main", [](World& w) { w.create_object("menu"); });
    world.scenes().set_fallback([&](std::string_view name) -> engine::SceneRegistry::Builder {
        // A level resolves only once its file is there.
        if (name.rfind("map_0_", 0) != 0 || !arrived.contains(std::string(name))) return nullptr;
        return [](World& w) { w.create_object("map"); };
    });
    world.set_scene_gate([&](std::string_view name) {
        // Noted before answering, so refused questions are counted too.
        asked.emplace_back(name);
        return arrived.contains(std::string(name));
    });
    world.load_scene_now("start");

    // Main has a registered builder and could be built right away; the gate alone holds it back.
    world.load_scene(1);
    world.run_frame(0.02f);
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "start");
    // While the load waits, the current scene stays and the name asked for can be read here.
    EXPECT_EQ(world.scene_waiting(), "Main");
    arrived.insert("Main");
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "Main");
    EXPECT_FALSE(world.scene_waiting());

    world.load_scene("map_0_3");
    world.load_scene("map_0_4");  // asked for last: the one that loads
    for (int i = 0; i < 3; ++i) world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "Main");
    EXPECT_NE(world.find("menu"), nullptr);
    // The content of the replaced request arrives, but that request is gone, so the scene must not
    // change.
    arrived.insert("map_0_3");
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "Main");
    arrived.insert("map_0_4");
    world.run_frame(0.02f);
    EXPECT_EQ(world.scene_name(), "map_0_4");
    EXPECT_NE(world.find("map"), nullptr);
    // The replaced request was put to the gate once and then dropped. The one that won is asked
    // about again as frames pass, and five frames ran between its request and this check.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "map_0_3"), 1);
    EXPECT_GT(std::count(asked.begin(), asked.end(), "map_0_4"), 3);
}

struct Waiter : engine::ComponentOf<Waiter> {
    std::vector<std::string>* journal = nullptr;
    engine::RoutineHandle handle;
    // The wait and the label are taken by value, so the coroutine keeps its own copies. References
    // would dangle, since the caller's temporaries are gone by the time it resumes.
    engine::Routine after(engine::WaitAwaiter wait, std::string label) {
        co_await wait;
        journal->push_back(label);
    }
};

TEST(Routines, RealWaitsIgnoreTheTimeScaleAndScaledWaitsFollowIt) {
    std::vector<std::string> journal;
    World world;
    auto& waiter = world.create_object("w").add_component<Waiter>();
    waiter.journal = &journal;
    waiter.start_routine(waiter.after(engine::wait_real_seconds(1.0), "real"));
    waiter.start_routine(waiter.after(engine::wait_seconds(1.0), "scaled"));
    world.set_time_scale(0.0f);
    // 70 frames of 1/60 s are about 1.17 s of real time, enough for the real wait, while scaled
    // time stands still.
    for (int i = 0; i < 70; ++i) world.run_frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
    world.set_time_scale(2.0f);
    // At double speed 29 frames give 58/60 s, just short of the second. Two more make 62/60 s, and
    // the scaled wait is over.
    for (int i = 0; i < 29; ++i) world.run_frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
    for (int i = 0; i < 2; ++i) world.run_frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Routines, StopByHandleAndEndWithTheirOwner) {
    std::vector<std::string> journal;
    World world;
    auto& stopped = world.create_object("stopped").add_component<Waiter>();
    auto& hidden = world.create_object("hidden").add_component<Waiter>();
    auto& destroyed = world.create_object("destroyed").add_component<Waiter>();
    auto& kept = world.create_object("kept").add_component<Waiter>();
    // The journal has to be set before a routine resumes, because after() uses it unchecked.
    for (Waiter* w : {&stopped, &hidden, &destroyed, &kept}) w->journal = &journal;
    engine::RoutineHandle handle = stopped.start_routine(stopped.after(engine::next_frame(), "stopped"));
    const engine::RoutineHandle hidden_handle =
        hidden.start_routine(hidden.after(engine::next_frame(), "hidden"));
    const engine::RoutineHandle destroyed_handle =
        destroyed.start_routine(destroyed.after(engine::next_frame(), "destroyed"));
    kept.start_routine(kept.after(engine::next_frame(), "kept"));

    EXPECT_TRUE(handle.running());
    handle.stop();
    // Hiding the object ends its routines for good, unlike disabling the component, which lets
    // them run on.
    hidden.object().set_active(false);
    world.destroy_immediate(destroyed.object());
    // Two frames, so that a routine which was merely late would still be noticed.
    world.run_frame(0.02f);
    world.run_frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(handle.running());
    EXPECT_FALSE(hidden_handle.running());
    // The handle may be asked after its owner has been destroyed, and then reports that nothing is
    // running.
    EXPECT_FALSE(destroyed_handle.running());
    handle.stop();  // harmless once ended
}

TEST(Routines, ANextPhysicsStepWaitResumesOnlyWhenAStepRuns) {
    std::vector<std::string> journal;
    World world;
    auto& waiter = world.create_object("w").add_component<Waiter>();
    waiter.journal = &journal;
    waiter.start_routine(waiter.after(engine::next_physics_step(), "stepped"));
    world.run_frame(0.01f);  // half a step: no physics step yet
    EXPECT_TRUE(journal.empty());
    // The second 0.01 completes a step of 0.02, so the physics step runs and the routine resumes
    // in this same frame.
    world.run_frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"stepped"}));
}

}  // namespace

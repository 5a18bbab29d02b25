// Contacts seen from components: begin, stay and end across physics steps,
// trigger and collision kinds, and colliders that go away while touching.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/world/world.h"

namespace {

using engine::BoxCollider;
using engine::Contact;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec2;
using engine::World;
using Lines = std::vector<std::string>;

// Builds small scenes of boxes, runs them one fixed physics step at a time, and compares the text
// written by the contact hooks with an exact list. ContactScene owns the world and one line
// buffer; box() puts a collider and a recorder on each object, and the recorders append to that
// buffer as they are called. The expected lists therefore pin down who is told and in what order.
// Changes made between two steps show up in the lines of the next one.
constexpr float kStep = engine::Clock::kFixedStep;

// Writes "step object what other" for every contact hook, e.g. "3 b trigger+ a".
class ContactRecorder : public engine::ComponentOf<ContactRecorder> {
  public:
    explicit ContactRecorder(Lines* lines) : lines_(lines) {}
    std::function<void(const Contact&)> on_enter;  // runs after the line is written

  private:
    void record(const char* what, const Contact& c) {
        // The number is the count of physics steps in this world, so "3" marks what the third
        // step() of a scene delivered.
        std::string line = std::to_string(world().clock().physics_steps()) + " " + object().name() + " " +
                           what + " " + c.other_name;
        // This asks about the other collider, not its object: when just the collider of b is
        // destroyed, a gets "(gone)" although b lives on. The name is still readable then.
        if (!c.other) line += " (gone)";
        lines_->push_back(line);
    }
    void on_trigger_enter(const Contact& c) override {
        record("trigger+", c);
        // Calling an empty std::function throws, and recorders mostly have no handler, hence the
        // test.
        if (on_enter) on_enter(c);
    }
    void on_trigger_stay(const Contact& c) override { record("trigger=", c); }
    void on_trigger_exit(const Contact& c) override { record("trigger-", c); }
    void on_collision_enter(const Contact& c) override {
        record("collision+", c);
        if (on_enter) on_enter(c);
    }
    void on_collision_stay(const Contact& c) override { record("collision=", c); }
    void on_collision_exit(const Contact& c) override { record("collision-", c); }

    // Not owned. All recorders of a scene share this one list, which is what makes the order
    // between objects visible.
    Lines* lines_;
};

// Recorders keep the address of lines, so a scene must stay where it was built: a copy's recorders
// could still write into the first one's list.
struct ContactScene {
    World world;
    Lines lines;

    // The name is both what the lines print and what world.find() looks up. By default the box is
    // solid and 1 x 1, so two of them 0.5 apart overlap.
    SceneObject& box(const std::string& name, Vec2 position, bool trigger = false, Vec2 size = {1, 1}) {
        SceneObject& o = world.create_object(name);
        o.transform().set_position(position);
        o.add_component<BoxCollider>(size, Vec2{}, trigger);
        o.add_component<ContactRecorder>(&lines);
        return o;
    }
    // Boxes "a" and "b" in contact since a first step; returns b.
    SceneObject& touching_pair() {
        // This uses up step 1, so the first step() a test calls afterwards writes lines starting
        // with "2". a is made before b and is told first.
        box("a", {0, 0});
        SceneObject& b = box("b", {0.5f, 0});
        step();
        return b;
    }
    // Runs one physics step (one frame of exactly the fixed step) and returns its lines.
    Lines step() {
        // Emptying first leaves just this frame's lines in the result, and returning a copy lets a
        // caller keep it across later steps.
        lines.clear();
        world.run_frame(kStep);
        return lines;
    }
};

TEST(Contacts, BeginStayEndFollowAMovingBody) {
    ContactScene s;
    // The odd 0.05 keeps the centres half a step away from the limit of 1: x is -1.05 after step
    // 10 and -0.95 after step 11, so rounding cannot shift the begin or the end by a step.
    SceneObject& mover = s.box("a", {-2.05f, 0.0f}, true);
    mover.add_component<RigidBody>(Vec2{5.0f, 0.0f});  // 0.1 per step
    s.box("b", {0.0f, 0.0f});

    std::vector<int> begins, stays, ends;
    for (int step = 1; step <= 40; ++step) {
        for (const std::string& line : s.step()) {
            // The spaces on both sides pick lines where b is the listener: "11 b trigger+ a"
            // matches, while "11 a trigger+ b" ends in b without a space.
            if (line.find(" b ") == std::string::npos) continue;  // b's view is enough; a's is checked below
            if (line.find("trigger+") != std::string::npos) begins.push_back(step);
            if (line.find("trigger=") != std::string::npos) stays.push_back(step);
            if (line.find("trigger-") != std::string::npos) ends.push_back(step);
        }
    }
    // Boxes of width 1 touch while the centres are at most 1 apart: x from -0.95 (step 11) to 0.95 (step 30).
    EXPECT_EQ(begins, std::vector<int>{11});
    EXPECT_EQ(ends, std::vector<int>{31});
    // Steps 12 to 30 make 19. This must be an ASSERT, because front() and back() on an empty
    // vector are undefined.
    ASSERT_EQ(stays.size(), 19u);
    EXPECT_EQ(stays.front(), 12);
    EXPECT_EQ(stays.back(), 30);
}

TEST(Contacts, BothObjectsAndAllTheirComponentsHearIt) {
    ContactScene s;
    SceneObject& a = s.box("a", {0, 0});
    s.box("b", {0.5f, 0});
    // The second recorder writes the same text as the first, so a's line comes twice before b's.
    a.add_component<ContactRecorder>(&s.lines).set_enabled(false);  // disabled components hear contacts too
    EXPECT_EQ(s.step(), (Lines{"1 a collision+ b", "1 a collision+ b", "1 b collision+ a"}));
    EXPECT_EQ(s.step(), (Lines{"2 a collision= b", "2 a collision= b", "2 b collision= a"}));
}

TEST(Contacts, KindIsTriggerWhenEitherSideIsATrigger) {
    struct Case {
        bool a_trigger, b_trigger;
        const char* expected_b_line;
    };
    const Case cases[] = {
        {false, false, "1 b collision+ a"},
        {true, false, "1 b trigger+ a"},
        {false, true, "1 b trigger+ a"},
        {true, true, "1 b trigger+ a"},
    };
    for (const Case& c : cases) {
        ContactScene s;
        s.box("a", {0, 0}, c.a_trigger);
        s.box("b", {0.5f, 0}, c.b_trigger);
        const Lines lines = s.step();
        // Stops before lines[1] is read out of range. Index 1 is b's line, since a was made first
        // and is told first.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.expected_b_line) << c.a_trigger << c.b_trigger;
    }
}

TEST(Contacts, TurningIntoATriggerEndsOneKindAndBeginsTheOther) {
    ContactScene s;
    SceneObject& b = s.touching_pair();
    b.get_component<BoxCollider>()->set_is_trigger(true);
    // The boxes never part, yet one step reports an end and a begin. Both sides hear the end of
    // the old kind before either hears the new one, and no stay is sent.
    EXPECT_EQ(s.step(), (Lines{"2 a collision- b", "2 b collision- a", "2 a trigger+ b", "2 b trigger+ a"}));
}

TEST(Contacts, EndsThenBeginsThenStaysEachInCreationOrder) {
    ContactScene s;
    // Created in an order unlike their places from left to right.
    s.box("p", {10, 0});
    s.box("q", {0, 0});
    s.box("r", {10.5f, 0});
    s.box("s", {0.5f, 0});
    s.box("t", {20, 0});
    // From left to right q-s would come first, at 0 and 0.5. The pair p-r leads because p was made
    // before q, and within a pair the older object is told first.
    EXPECT_EQ(s.step(),
              (Lines{"1 p collision+ r", "1 r collision+ p", "1 q collision+ s", "1 s collision+ q"}));
    EXPECT_EQ(s.step(),
              (Lines{"2 p collision= r", "2 r collision= p", "2 q collision= s", "2 s collision= q"}));
    s.world.find("s")->transform().set_position({19.5f, 0});  // leaves q, meets t
    // Ends go before begins and begins before stays, across all pairs: p-r holds the oldest object
    // but comes last because it merely stays. Creation order decides only within one group.
    EXPECT_EQ(s.step(), (Lines{"3 q collision- s", "3 s collision- q", "3 s collision+ t", "3 t collision+ s",
                               "3 p collision= r", "3 r collision= p"}));
}

TEST(Contacts, OneColliderTouchingManyKeepsTrackOfEach) {
    ContactScene s;
    SceneObject& big = s.box("big", {0, 0}, false, {10, 1});
    // The centres run from -4 to 3.5 in steps of 1.5, so the small boxes of width 1 miss each
    // other while all six lie on big, which spans -5 to 5. Six pairs heard by two sides give 12
    // lines.
    for (int i = 0; i < 6; ++i) s.box("s" + std::to_string(i), {-4.0f + 1.5f * static_cast<float>(i), 0.5f});
    EXPECT_EQ(s.step().size(), 12u);
    s.world.find("s0")->get_component<BoxCollider>()->set_enabled(false);
    s.world.find("s1")->get_component<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(s.step().size(), 4u + 8u);  // two ends, four stays, heard by both sides
    // Moving the big box makes every pair of it be looked at again: the
    // ones it still touches must be known, not begun a second time.
    big.transform().set_position({0.1f, 0});
    // At 0.1 big spans -4.9 to 5.1 and still covers s2 to s5: four pairs, eight lines. The
    // disabled s0 and s1 must not come back.
    const Lines lines = s.step();
    EXPECT_EQ(lines.size(), 8u);
    for (const std::string& line : lines) EXPECT_NE(line.find("collision="), std::string::npos) << line;
}

TEST(Contacts, CollidersOnOneObjectNeverTouchEachOther) {
    ContactScene s;
    SceneObject& a = s.box("a", {0, 0});
    // The larger box covers the first one completely, so only their shared object keeps them from
    // being a pair. The count below also catches a pair that is stored but never reported.
    a.add_component<BoxCollider>(Vec2{2, 2});
    EXPECT_TRUE(s.step().empty());
    EXPECT_EQ(s.world.physics().contact_count(), 0u);
}

TEST(Contacts, DisablingAColliderEndsItsContactsAndEnablingBeginsThemAgain) {
    ContactScene s;
    SceneObject& b = s.touching_pair();
    BoxCollider& collider = *b.get_component<BoxCollider>();
    collider.set_enabled(false);
    EXPECT_EQ(s.step(), (Lines{"2 a collision- b", "2 b collision- a"}));
    // Step 3 is silent: an end is told once, not repeated while the collider stays off. It is also
    // why the new begin carries a 4.
    EXPECT_TRUE(s.step().empty());
    collider.set_enabled(true);
    EXPECT_EQ(s.step(), (Lines{"4 a collision+ b", "4 b collision+ a"}));
}

TEST(Contacts, HidingAnObjectOrItsParentEndsItsContacts) {
    ContactScene s;
    SceneObject& b = s.touching_pair();
    SceneObject& parent = s.world.create_object("parent");
    b.transform().set_parent(&parent);

    b.set_active(false);
    EXPECT_EQ(s.step(), (Lines{"2 a collision- b", "2 b collision- a"}));
    b.set_active(true);
    EXPECT_EQ(s.step(), (Lines{"3 a collision+ b", "3 b collision+ a"}));
    // b's own flag is on again by now, so this end comes from the parent alone.
    parent.set_active(false);
    EXPECT_EQ(s.step(), (Lines{"4 a collision- b", "4 b collision- a"}));
}

TEST(Contacts, ADestroyedSideEndsWithAnEmptyHandleAndItsNameAndTag) {
    for (bool at_once : {false, true}) {
        ContactScene s;
        SceneObject& b = s.touching_pair();
        b.set_tag("checkPoint");
        std::string tag_seen;
        // Starts as true so that the false expected below can only come from the exit hook having
        // run with an empty handle.
        bool object_seen = true;
        struct TagReader : engine::ComponentOf<TagReader> {
            std::string* tag;
            bool* object;
            TagReader(std::string* t, bool* o) : tag(t), object(o) {}
            void on_collision_exit(const Contact& c) override {
                *tag = c.other_tag;
                *object = static_cast<bool>(c.other_object);
            }
        };
        s.world.find("a")->add_component<TagReader>(&tag_seen, &object_seen);
        if (at_once) {
            s.world.destroy_immediate(b);
        } else {
            s.world.destroy(b);  // at the end of this frame, after its step
            EXPECT_EQ(s.step(), (Lines{"2 a collision= b", "2 b collision= a"}));
        }
        // One line only, because b's recorder went away with b. The immediate way skips the stay
        // at step 2, so its end comes at step 2 instead of 3.
        EXPECT_EQ(s.step(), Lines{(at_once ? "2" : "3") + std::string(" a collision- b (gone)")});
        EXPECT_EQ(tag_seen, "checkPoint");
        EXPECT_FALSE(object_seen);
        EXPECT_TRUE(s.step().empty());
        EXPECT_EQ(s.world.physics().contact_count(), 0u);
    }
}

TEST(Contacts, DestroyingOnlyTheColliderKeepsTheObjectInTheEnd) {
    ContactScene s;
    SceneObject& b = s.touching_pair();
    s.world.destroy_immediate(*b.get_component<BoxCollider>());
    // b's other components still hear the end; a learns that b itself is still there.
    EXPECT_EQ(s.step(), (Lines{"2 a collision- b (gone)", "2 b collision- a"}));
}

TEST(Contacts, AHandlerThatDestroysTheOtherObjectDuringDelivery) {
    ContactScene s;
    s.box("a", {0, 0});
    s.box("b", {0.5f, 0});
    s.box("c", {-0.6f, 0});  // touches a, not b
    // b hears its begin with a before c does (a and b came first) and destroys a on the spot.
    s.world.find("b")->get_component<ContactRecorder>()->on_enter = [&](const Contact& c) {
        if (SceneObject* other = c.other_object.get()) s.world.destroy_immediate(*other);
    };
    EXPECT_EQ(s.step(), (Lines{"1 a collision+ b", "1 b collision+ a"}));
    EXPECT_FALSE(s.world.find("a"));
    // Only b heard a begin, so only b hears the end; c never had a contact with a.
    EXPECT_EQ(s.step(), (Lines{"2 b collision- a (gone)"}));
    EXPECT_TRUE(s.step().empty());
}

TEST(Contacts, ASideThatMissedTheBeginHearsNoEnd) {
    ContactScene s;
    // Made in this order, c hears of b before a does, and destroys it.
    s.box("c", {0.6f, 0});
    // c and a are 1.2 apart and do not touch; each touches b. The pairs are c-b and then a-b.
    s.box("a", {-0.6f, 0});
    s.box("b", {0, 0});
    s.world.find("c")->get_component<ContactRecorder>()->on_enter = [&](const Contact& c) {
        if (SceneObject* other = c.other_object.get()) s.world.destroy_immediate(*other);
    };
    EXPECT_EQ(s.step(), (Lines{"1 c collision+ b"}));
    // b's recorder died with b, and a was never told of a begin, so c is the only one owed an end.
    EXPECT_EQ(s.step(), (Lines{"2 c collision- b (gone)"}));
}

TEST(Contacts, AColliderMadeDuringDeliveryJoinsAtTheNextStep) {
    ContactScene s;
    s.box("a", {0, 0});
    s.box("b", {0.5f, 0});
    s.world.find("b")->get_component<ContactRecorder>()->on_enter = [&](const Contact&) {
        // The handler runs for every begin b hears, including the one with "late" at step 2.
        // Without this check that call would make a second "late".
        if (!s.world.find("late")) s.box("late", {0, 0.5f});
    };
    EXPECT_EQ(s.step(), (Lines{"1 a collision+ b", "1 b collision+ a"}));
    // Both new pairs come before the older a-b, since begins precede stays.
    EXPECT_EQ(s.step(), (Lines{"2 a collision+ late", "2 late collision+ a", "2 b collision+ late",
                               "2 late collision+ b", "2 a collision= b", "2 b collision= a"}));
}

TEST(Contacts, ARoutineWaitingForThePhysicsStepResumesAfterItsContacts) {
    struct ContactWaiter : engine::ComponentOf<ContactWaiter> {
        Lines* lines;
        explicit ContactWaiter(Lines* l) : lines(l) {}
        void start() override { start_routine(wait()); }
        engine::Routine wait() {
            // start() has to run before the frame's physics step for this wait to end within step
            // 1. Sharing the scene's line list shows its place after both contact lines.
            co_await engine::next_physics_step();
            lines->push_back("routine");
        }
    };
    ContactScene s;
    s.box("a", {0, 0}).add_component<ContactWaiter>(&s.lines);
    s.box("b", {0.5f, 0});
    EXPECT_EQ(s.step(), (Lines{"1 a collision+ b", "1 b collision+ a", "routine"}));
}

TEST(Contacts, FollowTheParentSizeAndOffset) {
    ContactScene s;
    s.box("a", {0, 0});
    SceneObject& holder = s.world.create_object("holder");
    SceneObject& b = s.box("b", {3, 0});
    b.transform().set_parent(&holder);
    EXPECT_TRUE(s.step().empty());

    holder.transform().set_position({-2.5f, 0});  // b now at 0.5
    EXPECT_EQ(s.step(), (Lines{"2 a collision+ b", "2 b collision+ a"}));
    BoxCollider& collider = *b.get_component<BoxCollider>();
    // The box's centre goes to 3.5 while the object stays at 0.5, so its left edge at 3 is clear
    // of a's right edge at 0.5.
    collider.set_offset({3, 0});
    EXPECT_EQ(s.step(), (Lines{"3 a collision- b", "3 b collision- a"}));
    collider.set_size({6.4f, 1});  // reaches back: 0.3 .. 6.7
    EXPECT_EQ(s.step(), (Lines{"4 a collision+ b", "4 b collision+ a"}));
}

TEST(Contacts, ACloneHasAColliderOfItsOwn) {
    ContactScene s;
    SceneObject& original = s.box("template", {10, 0});
    s.box("target", {0, 0});
    EXPECT_TRUE(s.step().empty());
    SceneObject& copy = s.world.instantiate(original);
    copy.transform().set_position({0.5f, 0});
    // The copy keeps the name, so "template" here means the copy; the original is still at 10. The
    // copied recorder writes to the same list.
    EXPECT_EQ(s.step(), (Lines{"2 target collision+ template", "2 template collision+ target"}));
    s.world.destroy_immediate(original);
    EXPECT_EQ(s.step(), (Lines{"3 target collision= template", "3 template collision= target"}));
    copy.get_component<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(s.step(), (Lines{"4 target collision- template", "4 template collision- target"}));
}

TEST(Contacts, ABoxWithNoFinitePlaceTouchesNothing) {
    ContactScene s;
    SceneObject& b = s.touching_pair();
    SceneObject& c = s.box("c", {5, 0});
    b.transform().set_position({std::nanf(""), 0});
    c.transform().set_position({0.6f, 0});  // and the others still meet
    EXPECT_EQ(s.step(),
              (Lines{"2 a collision- b", "2 b collision- a", "2 a collision+ c", "2 c collision+ a"}));
    c.transform().set_position({5, 50});
    // Step 3 takes in the end of a-c, and its lines are dropped so that step 4 shows b alone.
    s.step();
    b.transform().set_position({1e30f, 0});
    // Huge but finite still counts: the box spans about -4e30 to 6e30 and so covers a.
    b.get_component<BoxCollider>()->set_size({1e31f, 1});
    EXPECT_EQ(s.step(), (Lines{"4 a collision+ b", "4 b collision+ a"}));
}

TEST(Contacts, ARigidBodyMovesInWorldSpaceWhateverItsParent) {
    World world;
    SceneObject& parent = world.create_object("parent");
    parent.transform().set_local_rotation(90);
    parent.transform().set_local_scale({2, 2, 1});
    SceneObject& child = world.create_object("child", &parent);
    child.transform().set_position({1, 1});
    child.add_component<RigidBody>(Vec2{5, 0});
    for (int i = 0; i < 10; ++i) world.run_frame(kStep);
    // Ten steps of 0.1 take x from 1 to 2. Were the velocity taken in the parent's space, the turn
    // and the doubling would send the child up to y = 3 instead.
    EXPECT_NEAR(child.transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child.transform().position().y, 1.0f, 1e-4f);
}

}  // namespace

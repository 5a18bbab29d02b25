// Who gets the per-frame hooks while hooks add, destroy, enable and disable
// components, and which classes count as having a hook of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/world/world.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;
using Lines = std::vector<std::string>;

// Writes "label.hook" for update and animate, and runs `meddle` (once)
// from the hook named in `meddle_in`.
class Player : public engine::ComponentOf<Player> {
  public:
    Player(Lines* lines, std::string label) : lines_(lines), label_(std::move(label)) {}
    // Compared with the name passed to hook(), so it has to be "update" or "animate"; with another
    // text the meddling does not run.
    std::string meddle_in;
    std::function<void()> meddle;

  private:
    void hook(const char* name) {
        // Written before the meddling, so a player that destroys itself still leaves the line of
        // the hook it was in.
        lines_->push_back(label_ + "." + name);
        // The exchange empties the member before the call. That makes the action run once, and it
        // keeps the callable in a temporary outside the player, so it survives when the action
        // destroys this very player. For the same reason nothing may touch the player's members
        // after the call.
        if (meddle && meddle_in == name) std::exchange(meddle, nullptr)();
    }
    void update() override { hook("update"); }
    void animate() override { hook("animate"); }

    Lines* lines_;
    std::string label_;
};

// A component with no frame hook of its own, between the players.
class Quiet : public engine::ComponentOf<Quiet> {};

struct Scene {
    // Declared before the lines and so destroyed after them: a Player hook that runs during
    // teardown must not write to the lines.
    World world;
    Lines lines;
    std::vector<Player*> players;

    // Players a, b, c, each on an object of its own, with quiet components
    // between them; started by one frame, and then b disabled when asked.
    explicit Scene(bool b_disabled = false) {
        for (const char* label : {"a", "b", "c"}) {
            SceneObject& o = world.create_object(label);
            o.add_component<Quiet>();
            // The pointers keep the order of creation, so players[0] is a, players[1] is b and
            // players[2] is c. They are not owned here and dangle once a case has destroyed the
            // player.
            players.push_back(&o.add_component<Player>(&lines, label));
        }
        // Gets the starts over with, so that the frames the tests look at begin with players
        // already taking part.
        frame();
        // Comes after the first frame, so b has already been started and enabling it again needs
        // no start.
        if (b_disabled) players[1]->set_enabled(false);
    }
    // Returns a copy of this frame's lines alone; what earlier frames wrote is dropped first.
    Lines frame() {
        lines.clear();
        world.run_frame(0.02f);
        return lines;
    }
};

TEST(HookLists, ChangesMadeByAHookTakeEffectInTheOrderOfCreation) {
    // One change made by a from inside a hook, with the lines expected in that same frame and in
    // the one after it. The second list shows whether the change lasts.
    struct Case {
        const char* name;
        bool b_disabled;
        const char* meddle_in;  // a's hook that meddles
        std::function<void(Scene&)> meddle;
        Lines this_frame;
        Lines next_frame;
    };
    // The updates of all players come before the first animate, and within both passes the order
    // is that of creation.
    const Lines everyone = {"a.update", "b.update", "c.update", "a.animate", "b.animate", "c.animate"};
    const Lines with_d = {"a.update",  "b.update",  "c.update",  "d.update",
                          "a.animate", "b.animate", "c.animate", "d.animate"};
    const Lines without_b = {"a.update", "c.update", "a.animate", "c.animate"};
    // Runs while a's hook is being called, so the new component arrives in the middle of a pass.
    // It must not appear in that frame, neither in the rest of the update pass nor in the animate
    // pass that follows.
    const auto add_d = [](Scene& s) {
        s.players.push_back(&s.world.create_object("d").add_component<Player>(&s.lines, "d"));
    };
    // The rows differ in when the change bites. With an immediate destroy of b, this frame already
    // lacks b.update; with a delayed one, b still gets update and animate and is missing from the
    // next frame on. When a destroys itself in update, its a.update stays but a.animate is gone,
    // and b must not be skipped because a's place became free.
    const Case cases[] = {
        {"destroying a later one at once skips it", false, "update",
         [](Scene& s) { s.world.destroy_immediate(s.players[1]->object()); }, without_b, without_b},
        {"destroying itself at once leaves the rest in turn",
         false,
         "update",
         [](Scene& s) { s.world.destroy_immediate(*s.players[0]); },
         {"a.update", "b.update", "c.update", "b.animate", "c.animate"},
         {"b.update", "c.update", "b.animate", "c.animate"}},
        {"a destroy at the end of the frame lets it finish the frame", false, "update",
         [](Scene& s) { s.world.destroy(*s.players[1]); }, everyone, without_b},
        {"disabling a later one skips it from then on", false, "update",
         [](Scene& s) { s.players[1]->set_enabled(false); }, without_b, without_b},
        {"enabling a later started one lets it in at once", true, "update",
         [](Scene& s) { s.players[1]->set_enabled(true); }, everyone, everyone},
        {"hiding a later one's object between update and animate skips its animate",
         false,
         "animate",
         [](Scene& s) { s.players[2]->object().set_active(false); },
         {"a.update", "b.update", "c.update", "a.animate", "b.animate"},
         {"a.update", "b.update", "a.animate", "b.animate"}},
        {"a component added in update starts next frame and comes last", false, "update", add_d, everyone,
         with_d},
        {"a component added in animate starts next frame too", false, "animate", add_d, everyone, with_d},
    };
    for (const Case& c : cases) {
        // A fresh world for every case, so no change carries over into the next row.
        Scene s(c.b_disabled);
        s.players[0]->meddle_in = c.meddle_in;
        // Captures by reference, which holds because the scene and the case both outlive the two
        // frames below.
        s.players[0]->meddle = [&s, &c] { c.meddle(s); };
        EXPECT_EQ(s.frame(), c.this_frame) << c.name;
        EXPECT_EQ(s.frame(), c.next_frame) << c.name;
    }
}

TEST(HookLists, ManyDestroyedComponentsLeaveTheOthersInOrder) {
    World world;
    Lines lines;
    std::vector<Player*> players;
    for (int i = 0; i < 200; ++i) {
        players.push_back(&world.create_object("o").add_component<Player>(&lines, std::to_string(i)));
    }
    // Lets everybody start first, so that the destruction hits components already in the hook
    // lists.
    world.run_frame(0.02f);
    Lines expected;
    for (int i = 0; i < 200; ++i) {
        // Keeps 3, 13, 23 and so on up to 193: 20 players stay and 180 go, leaving long gaps in
        // front of, between and behind the survivors.
        if (i % 10 == 3) {
            expected.push_back(std::to_string(i) + ".update");
        } else {
            world.destroy_immediate(players[static_cast<std::size_t>(i)]->object());
        }
    }
    // More than one frame, so that an order upset by a later tidying of the lists would show as
    // well.
    for (int frame = 0; frame < 3; ++frame) {
        lines.clear();
        world.run_frame(0.02f);
        // Each survivor writes one update and one animate, and the updates come first, so the
        // first half of the lines is the update pass: 20 of 40.
        const Lines updates(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2));
        EXPECT_EQ(updates, expected) << "frame " << frame;
    }
}

// Hooks that come from other places than the class itself.
class BaseWithUpdate : public engine::ComponentOf<BaseWithUpdate> {
  public:
    explicit BaseWithUpdate(Lines* into = nullptr) : lines(into) {}
    Lines* lines;

  private:
    // Private overrides count like public ones: the call goes through the virtual function of the
    // base class.
    void update() override { lines->push_back("base.update"); }
};

// Derives from a component class without a ComponentOf of its own.
class PlainSubclass : public BaseWithUpdate {
  public:
    using BaseWithUpdate::BaseWithUpdate;

  private:
    void animate() override { lines->push_back("plain.animate"); }
};

// Has its hooks from a class in between that is not a ComponentOf.
class Middle : public Component {
  public:
    // Has no constructor to take it, so it must be set after adding and before the first frame,
    // because the hook uses it unchecked.
    Lines* lines = nullptr;

  private:
    void fixed_update() override { lines->push_back("middle.fixed"); }
};
// Empty on purpose: its one hook is inherited from Middle, so looking at the class's own members
// alone would miss it.
class OnTopOfMiddle : public engine::ComponentOf<OnTopOfMiddle, Middle> {};

// Inherits its update from a ComponentOf class and adds animate.
class OnTopOfBase : public engine::ComponentOf<OnTopOfBase, BaseWithUpdate> {
  public:
    using ComponentOf::ComponentOf;

  private:
    void animate() override { lines->push_back("top.animate"); }
};

TEST(HookLists, HooksFromBaseClassesAndPlainSubclassesAreCalled) {
    World world;
    Lines lines;
    world.create_object("plain").add_component<PlainSubclass>(&lines);
    world.create_object("middle").add_component<OnTopOfMiddle>().lines = &lines;
    world.create_object("top").add_component<OnTopOfBase>(&lines);
    world.run_frame(0.02f);
    // The physics hook comes first, then the updates, then the animates. "base.update" appears
    // twice, once for the plain object and once for the top one, and the animates keep the order
    // of creation.
    EXPECT_EQ(lines, (Lines{"middle.fixed", "base.update", "base.update", "plain.animate", "top.animate"}));
}

TEST(ActiveInHierarchy, FollowsEveryChangeAboveTheObject) {
    World world;
    SceneObject& root = world.create_object("root");
    SceneObject& parent = world.create_object("parent", &root);
    SceneObject& child = world.create_object("child", &parent);
    SceneObject& elsewhere = world.create_object("elsewhere");
    EXPECT_TRUE(child.active_in_hierarchy());

    root.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_FALSE(parent.active_in_hierarchy());
    EXPECT_TRUE(elsewhere.active_in_hierarchy());

    // Moving the parent out from under the hidden root shows the child at once, though the child
    // itself was not touched.
    parent.transform().set_parent(&elsewhere);
    EXPECT_TRUE(child.active_in_hierarchy());

    elsewhere.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    // Without a parent, only the child's own flag counts, and that was never switched off.
    child.transform().set_parent(nullptr);
    EXPECT_TRUE(child.active_in_hierarchy());

    // A copy of a hidden template under a shown parent is hidden, and so are
    // the children made under it until it is shown.
    SceneObject& shown = world.create_object("shown");
    SceneObject& hidden = world.create_object("template", &shown);
    hidden.set_active(false);
    // The copy takes over the template's own inactive flag, so the shown parent does not make it
    // visible.
    SceneObject& copy = world.instantiate(hidden, &shown);
    SceneObject& grandchild = world.create_object("grandchild", &copy);
    EXPECT_FALSE(grandchild.active_in_hierarchy());
    copy.set_active(true);
    EXPECT_TRUE(grandchild.active_in_hierarchy());
    shown.set_active(false);
    EXPECT_FALSE(grandchild.active_in_hierarchy());
}

// Write "object what other" for the collision handlers they have: all three
// (protected and private ones, which both count), or those of begins and ends.
class Toucher : public engine::ComponentOf<Toucher> {
  public:
    explicit Toucher(Lines* lines) : lines_(lines) {}

  protected:
    // The object's own name comes first and the other one's last, so "full + edge" is what full
    // was told about edge.
    void record(const char* what, const engine::Contact& c) {
        lines_->push_back(object().name() + " " + what + " " + c.other_name);
    }
    void on_collision_enter(const engine::Contact& c) override { record("+", c); }
    void on_collision_exit(const engine::Contact& c) override { record("-", c); }

  private:
    void on_collision_stay(const engine::Contact& c) override { record("=", c); }

    Lines* lines_;
};
// Has no stay handler, so a lasting contact must leave no line from it.
class EdgeToucher : public engine::ComponentOf<EdgeToucher> {
  public:
    explicit EdgeToucher(Lines* lines) : lines_(lines) {}

  private:
    void on_collision_enter(const engine::Contact& c) override {
        lines_->push_back(object().name() + " + " + c.other_name);
    }
    void on_collision_exit(const engine::Contact& c) override {
        lines_->push_back(object().name() + " - " + c.other_name);
    }

    Lines* lines_;
};

struct TouchScene {
    World world;
    Lines lines;
    // Boxes are left where they are created, so two of them overlap from the start and touch in
    // the first step.
    SceneObject& box(const std::string& name) {
        SceneObject& o = world.create_object(name);
        o.add_component<engine::BoxCollider>();
        o.add_component<Quiet>();
        return o;
    }
    Lines step() {
        lines.clear();
        // The frame is exactly one physics step long, so every call to step() shows one round of
        // contact events.
        world.run_frame(engine::Clock::kFixedStep);
        return lines;
    }
};

TEST(HookLists, ContactsReachTheHandlersThereAreAndNoOthers) {
    TouchScene s;
    SceneObject& edge = s.box("edge");
    edge.add_component<EdgeToucher>(&s.lines);
    s.box("full").add_component<Toucher>(&s.lines);
    EXPECT_EQ(s.step(), (Lines{"edge + full", "full + edge"}));
    // The contact lasts for both boxes, but only full has a handler for it.
    EXPECT_EQ(s.step(), (Lines{"full = edge"}));
    // Moves the box clear of the other, which ends the contact in the next step.
    edge.transform().set_position({5, 0, 0});
    EXPECT_EQ(s.step(), (Lines{"edge - full", "full - edge"}));
}

TEST(HookLists, AnObjectWithoutContactHandlersStillTakesPartInTheContact) {
    TouchScene s;
    SceneObject& silent = s.box("silent");
    s.box("loud").add_component<Toucher>(&s.lines);
    EXPECT_EQ(s.step(), (Lines{"loud + silent"}));
    // A handler that joins while the contact lasts hears its stays and its end.
    silent.add_component<Toucher>(&s.lines);
    // The late handler gets a stay and no enter, because the contact began before it joined. Its
    // line comes first since its object was created first.
    EXPECT_EQ(s.step(), (Lines{"silent = loud", "loud = silent"}));
    // The exit reaches the late handler as well, although it was never told of the enter.
    silent.transform().set_position({5, 0, 0});
    EXPECT_EQ(s.step(), (Lines{"silent - loud", "loud - silent"}));
}

}  // namespace

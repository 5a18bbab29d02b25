/*
 * Checks that a button passes the argument of each of its calls to the right receiver: an animator
 * state, an object's active switch or a component's own handler. A click goes through the button's
 * list of calls, and the tests read the effect from the receivers. Another test loads such calls
 * from a scene document, where the argument may be left out. The last one covers the grid layout,
 * first arranged by hand and then by a world frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "tests/support/runner_content.h"

namespace {

// Writes down the calls with an argument it hears.
class ArgumentLog : public engine::ComponentOf<ArgumentLog> {
  public:
    // The list belongs to the test. It has to be set before the first "choose" call arrives,
    // because the handler uses the pointer without checking it, and it must live as long as such
    // calls can come.
    std::vector<std::string>* heard = nullptr;

  private:
    bool on_message_with(std::string_view name, std::string_view argument) override {
        // Other names are turned down with false, so a "play" meant for the animator on the same
        // object leaves no entry in the log.
        if (name != "choose") return false;
        heard->push_back(std::string(argument));
        return true;
    }
};

engine::AnimationClip clip(std::string name) {
    engine::AnimationClip c;
    c.name = std::move(name);
    c.length = 1.0f;
    return c;
}

// The world is declared first because the members after it are built from it in their
// initialisers, in order of declaration; moving it down would use it before it exists.
class ButtonCallsWithArguments : public ::testing::Test {
  protected:
    engine::World world_;
    engine::SceneObject& panel_ = world_.create_object("panel");
    engine::Animator& animator_ = panel_.add_component<engine::Animator>();
    engine::SceneObject& button_object_ = world_.create_object("button");
    engine::Button& button_ = button_object_.add_component<engine::Button>();
};

TEST_F(ButtonCallsWithArguments, reachTheAnimatorTheObjectAndComponents) {
    animator_.add_clip(clip("panelIn"));
    animator_.add_clip(clip("panelOut"));
    engine::SceneObject& hidden = world_.create_object("hidden");
    hidden.set_active(false);
    std::vector<std::string> heard;
    panel_.add_component<ArgumentLog>().heard = &heard;
    // One click sends all four calls, to two objects. "play" and "choose" go to the same panel but
    // are answered by different components, and "SetActive" works on the object itself, even while
    // it is inactive.
    button_.calls = {{panel_.ref(), "play", "panelOut"},
                     {hidden.ref(), "SetActive", "true"},
                     {panel_.ref(), "choose", "3"},
                     {panel_.ref(), "choose", ""}};
    world_.run_frame(0.02f);
    ASSERT_TRUE(button_.click());
    EXPECT_EQ(animator_.current_state(), "panelOut");
    EXPECT_TRUE(hidden.active_self());
    // An empty argument is a call without one, which ArgumentLog does not answer.
    EXPECT_EQ(heard, std::vector<std::string>{"3"});

    // The second list undoes the first, which shows that "false" is understood as well as "true"
    // and that a state can be left again.
    button_.calls = {{hidden.ref(), "SetActive", "false"}, {panel_.ref(), "play", "panelIn"}};
    button_.click();
    EXPECT_FALSE(hidden.active_self());
    EXPECT_EQ(animator_.current_state(), "panelIn");
}

TEST_F(ButtonCallsWithArguments, anUnknownStateOrSwitchChangesNothing) {
    animator_.add_clip(clip("panelIn"));
    animator_.play("panelIn");
    engine::SceneObject& target = world_.create_object("target");
    // The animator is already in a known state and the target starts active, so a jump to another
    // state or a "yes" taken for false would show.
    button_.calls = {{panel_.ref(), "play", "missing"}, {target.ref(), "SetActive", "yes"}};
    button_.click();
    EXPECT_EQ(animator_.current_state(), "panelIn");
    EXPECT_TRUE(target.active_self());
}

TEST(ButtonCallDocuments, readTheOptionalArgument) {
    auto world = test_support::content_world();
    // The second call has no argument field. It must load as an empty string, which a button
    // treats as a call without an argument.
    const auto document = test_support::Json::parse(R"({"objects": [
        {"name": "layer", "components": [{"type": "Animator"}]},
        {"name": "btn", "components": [{"type": "Button", "fields": {"calls": [
            {"target": {"ref": "layer"}, "handler": "play", "argument": "skinLayerIn"},
            {"target": {"ref": "layer"}, "handler": "on_click_close"}]}}]}]})");
    engine::build_scene_document(*world, document, "doc.json");
    const auto* button = world->find("btn")->get_component<engine::Button>();
    ASSERT_EQ(button->calls.size(), 2u);
    EXPECT_EQ(button->calls[0].argument, "skinLayerIn");
    EXPECT_EQ(button->calls[1].argument, "");
    EXPECT_EQ(button->calls[1].handler, "on_click_close");
}

TEST(GridLayout, placesShownChildrenRowByRowFromTheTop) {
    engine::World world;
    engine::SceneObject& grid_object = world.create_object("grid");
    // Three cells of 200 with two gaps of 50 make a row of 700, centred on the grid. Its left edge
    // is at -350, so the cell centres lie at -250, 0 and 250. The top edge is at 500, so the first
    // row's centre is at 450, and the next is 100 + 20 lower, at 330.
    grid_object.add_component<engine::RectTransform>().size = {900.0f, 1000.0f};
    auto& grid = grid_object.add_component<engine::GridLayout>();
    grid.columns = 3;
    grid.cell_size = {200.0f, 100.0f};
    grid.spacing = {50.0f, 20.0f};
    // The hidden template is the first child but takes no place, so the first shown cell still
    // gets the top left corner.
    world.create_object("template", &grid_object).set_active(false);
    std::vector<engine::SceneObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(&world.create_object("cell", &grid_object));
    grid.arrange();
    const std::vector<engine::Vec3> expected = {{-250, 450, 0}, {0, 450, 0}, {250, 450, 0}, {-250, 330, 0}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cells[i]->transform().local_position().x, expected[i].x);
        EXPECT_FLOAT_EQ(cells[i]->transform().local_position().y, expected[i].y);
    }
    // Hiding a cell closes the gap on the next frame.
    cells[1]->set_active(false);
    // No call to arrange is needed here. With the second cell gone, the third moves from 250 to 0,
    // and the fourth moves up from the second row to 250 in the first.
    world.run_frame(0.02f);
    EXPECT_FLOAT_EQ(cells[2]->transform().local_position().x, 0.0f);
    EXPECT_FLOAT_EQ(cells[3]->transform().local_position().x, 250.0f);
}

}  // namespace

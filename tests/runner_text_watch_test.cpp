// The runner's watch on texts: what it reports of texts and labels that
// change, and in which order when several change in one frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/text_label.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/sim_trace.h"

namespace {

using engine::SceneObject;
using Lines = std::vector<std::string>;

struct Watch {
    engine::World world;
    std::ostringstream out;
    Quillon::TraceWriter trace{out};
    Quillon::WorldWatcher watcher;

    // "path=text" for every text line written since the last look.
    Lines look() {
        out.str("");
        watcher.observe(world, trace);
        Lines texts;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const auto json = engine::json::Json::parse(line);
            if (json["type"] == "text") {
                texts.push_back(json["path"].get<std::string>() + "=" + json["text"].get<std::string>());
            }
        }
        return texts;
    }
};

TEST(TextWatch, ReportsEachChangeOnceWithItsLastValue) {
    Watch w;
    SceneObject& canvas = w.world.create_object("canvas");
    auto& title = w.world.create_object("title", &canvas).add_component<engine::Text>();
    title.text = "Level 1";
    auto& blank = w.world.create_object("blank", &canvas).add_component<engine::Text>();
    SceneObject& hidden = w.world.create_object("hidden", &canvas);
    hidden.set_active(false);
    auto& label = hidden.add_component<engine::TextLabel>();
    label.text = "5";
    // New texts are reported unless empty; hidden ones too.
    EXPECT_EQ(w.look(), (Lines{"canvas/title=Level 1", "canvas/hidden=5"}));
    EXPECT_EQ(w.look(), Lines{});

    title.text = "Level 2";
    title.text = "Level 3";
    blank.text = "x";
    blank.text = "";
    EXPECT_EQ(w.look(), (Lines{"canvas/title=Level 3"}));

    label.text = "6";
    w.world.destroy_immediate(title.object());
    EXPECT_EQ(w.look(), (Lines{"canvas/hidden=6"}));
    EXPECT_EQ(w.look(), Lines{});
}

TEST(TextWatch, ReportsTextsChangedTogetherInSceneOrder) {
    Watch w;
    // Made in an order other than the scene's: "late" is moved to the front,
    // "child" is made before a second component on its parent.
    SceneObject& late = w.world.create_object("late");
    SceneObject& parent = w.world.create_object("parent");
    SceneObject& child = w.world.create_object("child", &parent);
    auto& child_text = child.add_component<engine::Text>();
    auto& parent_label = parent.add_component<engine::TextLabel>();
    auto& parent_text = parent.add_component<engine::Text>();
    auto& late_text = late.add_component<engine::Text>();
    parent.transform().set_sibling_index(0);
    w.look();

    late_text.text = "4";
    child_text.text = "3";
    parent_text.text = "2";
    parent_label.text = "1";
    EXPECT_EQ(w.look(), (Lines{"parent=1", "parent=2", "parent/child=3", "late=4"}));

    // Re-parenting changes the order too.
    late.transform().set_parent(&child);
    late_text.text = "5";
    parent_label.text = "6";
    child_text.text = "7";
    EXPECT_EQ(w.look(), (Lines{"parent=6", "parent/child=7", "parent/child/late=5"}));
}

}  // namespace

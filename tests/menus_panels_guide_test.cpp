#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/menus/main_guide_helper.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"

namespace {

// What a real menu button does when pressed: counts.
class PressCounter : public engine::ComponentOf<PressCounter> {
  public:
    int presses = 0;

  private:
    // Any name but "pressed" returns false and leaves the counter alone, so a misspelt message
    // shows up as a missing press.
    bool on_message(std::string_view name) override {
        if (name != "pressed") return false;
        ++presses;
        return true;
    }
};

// A menu of three buttons and the guide over it.
struct GuideScene {
    engine::World world;
    Quillon::Holder* holder = nullptr;
    std::vector<engine::SceneObject*> buttons;
    Quillon::MainGuideHelper* guide = nullptr;
    // The guide's object goes away after the last step. This reference can be asked whether it
    // still exists, which the raw guide pointer cannot answer.
    engine::ObjectRef guide_object;
    engine::SceneObject* chid = nullptr;

    GuideScene() {
        // Done before the holder is added, so the scene does not start on entry points left by an
        // earlier test; the destructor clears them again.
        Quillon::reset_static_entry_points();
        holder = &test_support::add_holder(world);
        world.run_frame(test_support::kFrame);
        engine::SceneObject& canvas = world.create_object("Canvas");
        const engine::Vec3 places[] = {{200, 300, 0}, {540, 400, 0}, {800, 1500, 0}};
        for (int i = 0; i < 3; ++i) {
            const std::string sprite = "menu/button" + std::to_string(i);
            // Widths of 100, 110 and 120 differ on purpose: they show which target's size the copy
            // has taken.
            world.service<engine::SpriteCatalogue>().set_native_size(sprite, {100.0f + 10.0f * i, 50.0f});
            engine::SceneObject& b = world.create_object("button" + std::to_string(i), &canvas);
            b.transform().set_position(places[i]);
            b.add_component<engine::Image>().sprite = sprite;
            b.add_component<PressCounter>();
            // The call is addressed to the button's own object, where the PressCounter beside it
            // receives "pressed".
            b.add_component<engine::Button>().calls.push_back({b.ref(), "pressed", ""});
            buttons.push_back(&b);
        }
        // Lives until the constructor returns, so the guide is added and all its fields are filled
        // within this one build scope.
        engine::World::Build build(world);
        engine::SceneObject& overlay = world.create_object("guide", &canvas);
        guide_object = overlay.ref();
        chid = &world.create_object("chid", &overlay);
        chid->add_component<engine::Image>();
        chid->add_component<engine::Button>().calls.push_back({overlay.ref(), "on_click_chid", ""});
        world.create_object("level", chid).set_active(false);
        engine::SceneObject& hand = world.create_object("hand", &overlay);
        engine::SceneObject& tips = world.create_object("tips", &overlay);
        guide = &overlay.add_component<Quillon::MainGuideHelper>();
        for (engine::SceneObject* b : buttons) guide->targets.push_back(b->ref());
        guide->chid = chid->ref();
        guide->guide_tips = {"第一步", "第二步", "第三步"};
        guide->tips = &tips.add_component<engine::Text>();
        guide->hand = hand.ref();
        guide->hand_offset = {{10, -10, 0}, {20, -20, 0}, {30, -30, 0}};
    }
    ~GuideScene() { Quillon::reset_static_entry_points(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.run_frame(test_support::kFrame);
    }
    void press_copy() {
        chid->get_component<engine::Button>()->click();
        frames(3);  // the next physics step has come
    }
    int presses(int i) const {
        return buttons[static_cast<std::size_t>(i)]->get_component<PressCounter>()->presses;
    }
};

TEST(MenusPanelsGuide, ThreeTargetsRunOnceThenRecordTheGuide) {
    GuideScene s;
    s.frames(3);
    const char* hints[] = {"第一步", "第二步", "第三步"};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Stops the test if the guide has gone too early, because the lines below read through the
        // raw s.guide and s.chid pointers.
        ASSERT_TRUE(s.guide_object);
        EXPECT_EQ(s.guide->tips->text, hints[step]);
        const engine::Vec3 target = s.buttons[static_cast<std::size_t>(step)]->transform().position();
        EXPECT_EQ(s.chid->transform().position(), target);
        EXPECT_EQ(s.guide->hand->transform().position(),
                  target + s.guide->hand_offset[static_cast<std::size_t>(step)]);
        EXPECT_EQ(s.chid->get_component<engine::Image>()->sprite, "menu/button" + std::to_string(step));
        EXPECT_FLOAT_EQ(s.chid->get_component<engine::RectTransform>()->size.x, 100.0f + 10.0f * step);
        // The second step's copy is drawn larger, with its level label.
        EXPECT_EQ(s.chid->transform().find("level")->active_self(), step >= 1);
        // Checked ahead of every press, the third included, so the flag can be set only by
        // finishing the last step.
        EXPECT_FALSE(s.holder->player_data.guide_line_mode);
        s.press_copy();
        // The copy did what the real button does, once.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.presses(i), i <= step ? 1 : 0) << "button " << i;
    }
    EXPECT_TRUE(s.holder->player_data.guide_line_mode);
    // Looks in the stored text rather than in player_data, which proves that the flag was written
    // to the preferences and not just changed in memory.
    EXPECT_NE(s.world.preferences().get_string("PlayerData")->find("\"guide_line_mode\":true"),
              std::string::npos);
    EXPECT_FALSE(s.guide_object) << "the guide removed itself";
}

TEST(MenusPanelsGuide, StepOneScalesTheCopy) {
    GuideScene s;
    s.frames(3);
    EXPECT_EQ(s.chid->transform().local_scale(), (engine::Vec3{1, 1, 1}));
    s.press_copy();
    // The second target is drawn 1.7 times as large in x and y; z keeps its scale of 1.
    EXPECT_EQ(s.chid->transform().local_scale(), (engine::Vec3{1.7f, 1.7f, 1}));
}

}  // namespace

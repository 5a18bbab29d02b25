#pragma once

// The shipped start and main-menu scenes in a world of the test's own: the
// start scene is loaded and its holder has started, so a test can shape the
// player record before it enters the menu, then press buttons by path and
// look at what the menu shows.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/game_content.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/menus/main_menu.h"

namespace test_support {

class MenuWorld {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit MenuWorld(std::unique_ptr<engine::PreferenceStore> store = nullptr) {
        Quillon::reset_static_entry_points();
        engine::WorldOptions options;
        options.seed = 3;
        options.preferences = std::move(store);
        world_ = std::make_unique<engine::World>(std::move(options));
        Quillon::install_game_content(*world_);
        world_->load_scene_now("start");
        frames(1);  // the holder starts and loads the record
    }
    ~MenuWorld() {
        world_.reset();
        Quillon::reset_static_entry_points();
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    engine::World& world() { return *world_; }
    // The numbers of levels of the two modes, as the level line shows them.
    std::string default_levels() { return std::to_string(record().default_chapter_msg.size()); }
    std::string line_levels() { return std::to_string(record().line_chapter_msg.size()); }
    Quillon::PlayerData& record() { return Quillon::Holder::instance->player_data; }
    Quillon::MainController& menu() { return *Quillon::MainController::instance; }

    void enter_main() {
        world_->load_scene_now("Main");
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world_->run_frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A shown object by path; fails the test when there is none.
    engine::SceneObject* object(const std::string& path) {
        engine::SceneObject* o = world_->find(path);
        EXPECT_NE(o, nullptr) << "no shown object " << path;
        return o;
    }
    template <class T>
    T* component(const std::string& path) {
        engine::SceneObject* o = object(path);
        return o != nullptr ? o->get_component<T>() : nullptr;
    }
    std::string text(const std::string& path) {
        auto* t = component<engine::Text>(path);
        return t != nullptr ? t->text : "<no text>";
    }
    // Clicks the button as a tap would, then plays a frame.
    void press(const std::string& path) {
        auto* button = component<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path << " is no button";
        button->click();
        frames(1);
    }
    // The texts of the dialog messages on show, oldest first.
    std::vector<std::string> dialogs() {
        std::vector<std::string> out;
        engine::SceneObject* service = world_->find("dialog");
        if (service == nullptr) return out;
        for (engine::Text* t : service->get_components_in_children<engine::Text>()) {
            if (t->object().name() == "Tips") out.push_back(t->text);
        }
        return out;
    }

  private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace test_support

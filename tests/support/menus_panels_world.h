#pragma once

// The shipped main menu with its panels, as a player reaches them: the start
// scene, then "Main"; the wardrobe, settings and remove-ads panels opened
// through their menu buttons; what the player heard; the simulated store in
// a chosen mode.

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/audio/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/json/record.h"
#include "engine/store/simulated_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menus/skin_item.h"
#include "game/menus/skin_layer_helper.h"
#include "tests/support/menus_world.h"

namespace test_support {

class PanelsWorld : public MenuWorld {
  public:
    PanelsWorld() {
        // Adverts appear at once and the store answers after its latency,
        // whatever the environment of the test run says.
        world().service<engine::AdMediation>().use_mode("default");
        engine::configure_store_for_run(world(), "default");
    }

    void open(const std::string& menu_button, float settle = 0.5f) {
        press("Canvas/menu/buttons/" + menu_button);
        seconds(settle);
    }
    Quillon::SkinLayerHelper& wardrobe() { return *world().find_component<Quillon::SkinLayerHelper>(true); }
    Quillon::SkinItem& cell(int index) {
        Quillon::SkinItem* item = wardrobe().cell(index);
        EXPECT_NE(item, nullptr) << "no wardrobe cell " << index;
        return *item;
    }
    // Presses a button of a wardrobe cell ("getBtn" or "back").
    void press_cell(int index, const std::string& part) {
        engine::SceneObject* button = cell(index).object().transform().find(part);
        ASSERT_NE(button, nullptr);
        button->get_component<engine::Button>()->click();
        frames(1);
    }
    std::string cell_sprite(int index, const std::string& part) {
        return cell(index).object().transform().find(part)->get_component<engine::Image>()->sprite;
    }
    bool cell_highlighted(int index) { return cell(index).check_prompt_box->active_self(); }

    engine::HeadlessAudioDevice& audio() {
        return dynamic_cast<engine::HeadlessAudioDevice&>(world().audio());
    }
    std::vector<std::string> sounds() { return audio().one_shot_names(); }
    // The record as stored, not as held in memory.
    engine::json::Json stored_record() {
        return engine::json::Json::parse(*world().preferences().get_string("PlayerData"));
    }
};

}  // namespace test_support

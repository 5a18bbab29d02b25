#pragma once

// The whole game on the headless platform, played as a front end plays it:
// each frame the platform's input (queued presses, backs, rests), then the
// frame. Taps go where a finger would: the centre of a shown object.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_layout.h"
#include "engine/world/world.h"
#include "game/app/game_app.h"
#include "tests/support/data_fresh_statics.h"

namespace test_support {

// The menu's four panels: the button that opens each and the panel it shows.
struct MenuPanel {
    const char* opener;
    const char* panel;
};
inline constexpr MenuPanel kMenuPanels[] = {
    {"Canvas/menu/buttons/btnSet", "Canvas/setLayer/panel"},
    {"Canvas/menu/buttons/btnSkin", "Canvas/skinLayer/panel"},
    {"Canvas/menu/buttons/btnChapter", "Canvas/chapterLayer/panel"},
    {"Canvas/menu/buttons/btnRemoveAd", "Canvas/removeADTips/panel"},
};

class AppOnHeadless : public FreshGameStatics {
  protected:
    // A launch of the game on `on`: to the main menu, or straight into `level`.
    static std::unique_ptr<Quillon::GameApp> launch(engine::HeadlessPlatform& on,
                                                    const std::string& level = {}) {
        engine::WorldOptions options;
        options.seed = 1;
        options.audio = on.make_audio();
        options.preferences = on.make_preferences();
        auto app = std::make_unique<Quillon::GameApp>(std::move(options));
        app->start(level);
        app->pointer().set_window_size(on.drawable_size());
        if (level.empty()) {
            play(on, *app, 2.5);
            tap(on, *app, "Canvas/start screen/btnStart");
            play(on, *app, 0.5);
        } else {
            play(on, *app, 1.0);
        }
        return app;
    }
    static void play(engine::HeadlessPlatform& on, Quillon::GameApp& app, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            ASSERT_TRUE(app.take_input(on));
            app.frame(Quillon::kFrameSeconds);
        }
    }
    static std::optional<engine::Vec2> centre_of(Quillon::GameApp& app, const std::string& path) {
        const engine::SceneObject* object = app.world().find(path);
        if (object == nullptr) return std::nullopt;
        return engine::ui_centre_of(app.world(), app.pointer().layout(), *object);
    }
    static void tap(engine::HeadlessPlatform& on, Quillon::GameApp& app, const std::string& path) {
        const std::optional<engine::Vec2> centre = centre_of(app, path);
        ASSERT_TRUE(centre.has_value()) << path << " is not shown";
        on.queue_press(*centre);
        on.queue_release(*centre);
        play(on, app, 1.0 / 60.0);
    }
    static bool shown(const Quillon::GameApp& app, const std::string& path) {
        const engine::SceneObject* o = app.world().find(path);
        return o != nullptr && o->active_in_hierarchy();
    }
};

}  // namespace test_support

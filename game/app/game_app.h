#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_pointer.h"
#include "engine/world/world.h"

namespace Quillon {

// One frame of the game as every front end plays it on a virtual clock: 60 a second.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// A phone's screen: the game always sees these pixels, a window or page
// shows them scaled.
inline constexpr engine::Vec2 kGameScreen{1080.0f, 1920.0f};

// The content cannot be played: a scene, prefab or level that will not load.
class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The preference store can neither read the player's record nor keep one:
// playing on would lose the session without a word.
class PreferencesUnusable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The app core that every front end runs (the desktop window, the web page,
// the off-screen pictures, the headless runner and what is built on it): the
// world with the game's content installed, the one pointer every touch goes
// through, the start at the start scene or straight in a level, the frame
// around World::run_frame and the picture of it. Each front end keeps only
// what is its own: its window or page, its sound and preference backends,
// its trace.
class GameApp {
  public:
    // `before_content` sees the world before the content goes in: a front
    // end adds its log sink there and sets the services' modes. Throws
    // LaunchError when the content's tables, prefabs or scenes are broken.
    explicit GameApp(engine::WorldOptions options,
                     const std::function<void(engine::World&)>& before_content = nullptr);

    engine::World& world() { return *world_; }
    const engine::World& world() const { return *world_; }
    engine::UiPointer& pointer() { return pointer_; }
    const engine::UiPointer& pointer() const { return pointer_; }

    struct StartHooks {
        std::function<void()> after_load;  // after each scene load (the runner traces it)
        std::function<void()> frame;       // plays the frame between the start scene and the target
    };
    // Loads the start scene (build index 0), as a launch of the app, and
    // plays its first frame, in which the holder reads or first writes the
    // player record. With a target (a scene name such as "map_0_3", or a
    // level file's path) it goes on to the target the way the chapter list
    // loads a level: with its index and mode chosen. Throws LaunchError when the
    // target leads nowhere or will not load.
    void start(const std::string& target = {}, const StartHooks& hooks = {});

    // Plays the level file `text` as a custom level (game/data/custom_level.h)
    // straight after the start scene: checked as the game checks a level
    // (a refused file throws LaunchError naming `label`), then loaded as the
    // scene kCustomLevelScene with nothing of it saved.
    void start_custom_level(const std::string& text, const std::string& label, const StartHooks& hooks = {});
    // Whether the custom level started is one of the line mode; none when no custom level was started.
    std::optional<bool> custom_line_mode() const { return custom_line_mode_; }

    // The scene started in, and the level file it came from, if any.
    const std::string& started_scene() const { return started_scene_; }
    const std::optional<std::filesystem::path>& started_file() const { return started_file_; }

    // Takes what the player did since the last call from `platform`: the
    // pointer's events, each "back" (press_back: the top panel's close, or
    // in a level the way home) and whether the app rests. False once the
    // player has closed the app.
    bool take_input(engine::Platform& platform);
    // Out of sight or focus: the clock stands until the app comes back, and
    // goes on from where it stood.
    bool resting() const { return resting_; }

    // One frame of play; none while the app rests.
    void frame(float seconds) {
        if (!resting_) world_->run_frame(seconds);
    }
    // What a window of `window` pixels shows now: the game, the simulated
    // adverts over it and the button pressed.
    engine::DrawList picture(engine::Vec2 window);

  private:
    void load_now(const std::string& name, const StartHooks& hooks);
    // The start scene and its first frame, in which the holder loads the record.
    void load_start_scene(const StartHooks& hooks);

    std::unique_ptr<engine::World> world_;
    engine::UiPointer pointer_;
    std::string started_scene_;
    bool resting_ = false;
    std::optional<std::filesystem::path> started_file_;
    std::optional<bool> custom_line_mode_;
};

// The text of the level file at `path` for start_custom_level. Throws
// LaunchError naming the file when it cannot be read.
std::string read_custom_level_file(const std::filesystem::path& path);

}  // namespace Quillon

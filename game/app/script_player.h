#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/app/game_app.h"
#include "game/content/sim_script.h"
#include "game/content/sim_trace.h"

namespace engine {
struct PressTarget;
class SceneObject;
class UiPointer;
class World;
}  // namespace engine

namespace Quillon {

// The one interpreter of the runner's scripts (docs/runner.md), for the
// headless runner and the desktop app's off-screen pictures alike. Every
// tap, press and drag goes through the pointer as a finger would: at the
// window point of the named object's centre, through the hit test, to
// whatever is really on top there. A step that a player could not do (the
// button under another panel, the checkpoint off screen, an advert over
// everything) fails with a RunError naming what is there instead.
class ScriptPlayer {
  public:
    struct Options {
        double max_seconds = 600.0;          // of game time from `start_clock`
        std::function<void()> before_frame;  // the runner traces the services' records here
        std::function<void()> after_frame;
    };

    // `trace` hears what the world shows and plays (a writer to nowhere
    // when nobody reads it); the idle goal counts frames it stays quiet.
    ScriptPlayer(engine::World& world, engine::UiPointer& pointer, TraceWriter& trace, Options options);

    // The time limit counts from now.
    void start_clock();
    // Plays `steps`; `label` names them in messages ("step", "--solution step").
    void play(const std::vector<ScriptStep>& steps, const std::string& label = "step");
    void play(const ScriptStep& step, const std::string& where);
    void wait_until(RunGoal goal, const std::string& where);
    // Plays frames until `seconds` of game time have passed or time is up.
    void wait(double seconds, const std::string& where);
    void frame();

    // Asked after every frame of a wait: once it answers true, the wait and
    // the rest of the steps are not played (`stopped`), for a caller that
    // knows nothing more can come of them. None: every step is played.
    void set_stop(std::function<bool()> stop) {
        stop_ = std::move(stop);
        stopped_ = false;
    }
    bool stopped() const { return stopped_; }

    // What the world shows now goes into the trace (after a scene load).
    void observe();
    bool reached(RunGoal goal) const;
    bool out_of_time() const;

  private:
    engine::SceneObject& shown_object(const std::string& path, const std::string& where) const;
    engine::Vec2 window_point_of(engine::Vec2 world_point, const std::string& where) const;
    // What a press there lands on; RunError when no player could press there.
    engine::PressTarget check_pointer_reaches(engine::Vec2 window_point, const std::string& what,
                                              const std::string& where) const;
    void check_world_hit(engine::Vec2 world_point, const engine::SceneObject& wanted, const std::string& path,
                         const std::string& where) const;
    void tap_at(engine::Vec2 window_point, const engine::PressTarget& lands);
    void press_button(const std::string& path, const std::string& where);
    void drag(const std::string& from, const std::string& to, const std::string& where);
    void snapshot(const std::string& label);
    bool stop_now();

    engine::World& world_;
    engine::UiPointer& pointer_;
    TraceWriter& trace_;
    Options options_;
    WorldWatcher watcher_;
    double started_ = 0.0;
    int quiet_frames_ = 0;
    std::function<bool()> stop_;
    bool stopped_ = false;
};

// Reads a script file; RunError when it cannot be read or is no script.
std::vector<ScriptStep> read_script_file(const std::filesystem::path& file);

}  // namespace Quillon

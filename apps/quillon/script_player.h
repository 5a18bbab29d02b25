#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/ui_pointer.h"
#include "game/content/sim_script.h"

namespace quillon_app {

// Plays a script of the headless runner (docs/runner.md) on the virtual
// clock for a screenshot. Taps go through the window's pointer, so they
// meet the buttons and adverts on screen as a player's would; presses click
// the named button directly, as the runner does. Throws Quillon::RunError
// on a step that cannot be played or a goal not reached within `max_seconds`.
class ScriptPlayer {
  public:
    ScriptPlayer(engine::World& world, engine::UiPointer& pointer, std::function<void()> frame)
        : world_(world), pointer_(pointer), frame_(std::move(frame)) {}

    void play(const std::vector<Quillon::ScriptStep>& steps, double max_seconds = 600.0);

  private:
    void step(const Quillon::ScriptStep& step, const std::string& where, double deadline);
    void tap(engine::Vec2 world_point, const std::string& where);
    void drag(const std::string& from, const std::string& to, const std::string& where);
    void wait_until(Quillon::RunGoal goal, const std::string& where, double deadline);

    engine::World& world_;
    engine::UiPointer& pointer_;
    std::function<void()> frame_;
};

std::vector<Quillon::ScriptStep> read_script_file(const std::filesystem::path& file);

}  // namespace quillon_app

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"

// The soak tool (docs/soak.md): random but valid play over every scene,
// through the runner's script steps, checking what a player relies on.
namespace Quillon::soak {

// What the game holds after a step, as the runner's end line tells it.
struct GameState {
    std::optional<int> squad;  // none outside a level
    int coin = 0;
    int default_level = 0;  // the level counters of both modes
    int line_level = 0;
};

// The invariants, fed the trace lines of every step and the state after it.
// A broken one is a sentence saying what was seen.
class Invariants {
  public:
    std::optional<std::string> check_lines(const std::vector<engine::json::Json>& lines);
    std::optional<std::string> check_state(const GameState& state);
    // A relaunch: the scene and its screens are gone; the record stays.
    void relaunched();

  private:
    std::map<std::string, bool> screens_shown_;    // result screens of the scene now shown
    std::map<std::string, std::string> plates_;    // the sprite of every plate shown, by path
    std::map<std::string, std::string> negative_;  // power labels below zero on a plate not yet seen
    std::optional<GameState> last_;
};

struct SoakOptions {
    std::uint64_t seed = 1;
    std::int64_t frames = 100000;  // the budget of frames played, over every launch
    std::filesystem::path content_dir;
    bool verbose = false;  // every step to standard error
};

struct SoakResult {
    std::int64_t frames = 0;
    int steps = 0;
    int launches = 0;
    int refused = 0;                  // steps the runner refused as no player could make them
    std::vector<std::string> scenes;  // every scene entered, in the order first entered
    int won = 0;                      // level-won and level-failed screens shown
    int failed = 0;
    std::optional<std::string> broken;  // "seed 3 step 412: ...", with the launch's script
};

SoakResult soak(const SoakOptions& options);

}  // namespace Quillon::soak

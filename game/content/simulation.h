#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "game/content/sim_script.h"

// The headless runner (apps/quillon-sim, docs/runner.md): loads a scene of
// the build or a level file, plays a script on the virtual clock at 60
// frames a second and writes what a player would have seen and heard as a
// JSON Lines trace. The same seed, content and script give the same trace.
namespace engine {
class World;
}

namespace Quillon {

struct SimOptions {
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> prefs_dir;  // none: an empty store in memory
    std::filesystem::path content_dir;               // empty: the build's content folder
    // The ad mediation's mode ("no-reward", "slow+no-reward"); empty: the
    // content's settings/ads.json decides ("default" as shipped).
    std::string ads;
    // The simulated store's mode ("failure", "slow+cancelled"); empty: the
    // content's settings/store.json decides.
    std::string store;
    std::optional<std::filesystem::path> script_file;
    // Plays the target line-mode level's own solution (solution_script) after
    // the script, if any.
    bool solution = false;
    // Builds every frame's draw list and presents it to the headless
    // platform; the end line tells what it would have painted. Off by
    // default: a run is about what happens, not how it looks.
    bool draw = false;
    std::optional<RunGoal> until;  // played on after the script until reached
    // The trace also tells every figure animation started and every random
    // pick (sim_random_trace.h).
    bool trace_random = false;
    double max_seconds = 600.0;  // of game time after the scene has loaded
    // A scene name ("map_0_3") or a level file's path; empty: the start
    // scene (build index 0), as a launch of the app.
    std::string target;
    // Called after every frame the run plays; the level benchmark times frames with it.
    std::function<void()> after_frame;
};

// Exit statuses of a run.
inline constexpr int kRunFinished = 0;
inline constexpr int kRunUsage = 1;                // the command line
inline constexpr int kRunBrokenContent = 2;        // the level, a scene or a prefab
inline constexpr int kRunScriptFailed = 3;         // the script, or a goal not reached in time
inline constexpr int kRunPreferencesUnusable = 4;  // --prefs names a folder that cannot be read or written

struct SimOutcome {
    int exit_code = kRunFinished;
    std::string message;  // why a run did not finish; empty when it did
};

// Plays one run and writes its trace to `trace`. `script` replaces the
// options' script file when given (tests pass it in memory).
SimOutcome run_simulation(const SimOptions& options, std::ostream& trace,
                          const std::optional<engine::json::Json>& script = std::nullopt);

// A run played a script at a time, for a caller that decides the next steps
// from what the last ones did: the line solver plays a sequence of rope moves
// once and tries every next move from there. The constructor loads the
// target (the options' script file, solution and goal are not played);
// `play` plays more steps; `write_end` writes the end line. After a fault
// (`outcome`) nothing more is played: the end line has been written then.
class SimRun {
  public:
    SimRun(const SimOptions& options, std::ostream& trace);
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    const SimOutcome& play(const engine::json::Json& script);
    // The same, but the waits end, and the steps after them are not played,
    // as soon as `stop` answers true after a frame.
    const SimOutcome& play_until(const engine::json::Json& script, std::function<bool()> stop);
    void write_end();
    const SimOutcome& outcome() const;
    // The run's world, to read what stands where between steps; none
    // before it was made.
    engine::World* world() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon

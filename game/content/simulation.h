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

namespace engine {
class ContentCache;
class World;
}  // namespace engine

// The headless runner (apps/quillon-sim, docs/runner.md): loads a scene of
// the build or a level file, plays a script on the virtual clock at 60
// frames a second and writes what a player would have seen and heard as a
// JSON Lines trace. The same seed, content and script give the same trace.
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
    // A level file played as a custom level (game/data/custom_level.h)
    // instead of a target: nothing of it is saved.
    std::optional<std::filesystem::path> level_file;
    // Called after every frame the run plays; the level benchmark times frames with it.
    std::function<void()> after_frame;
    // The parsed content (rigs, clips, prefabs, scenes, recipes and their
    // sounds, tables) shared with the other runs handed the same cache, so
    // that a tool playing many runs parses each file once; none: the run's
    // world parses for itself. Sharing changes nothing a run does.
    std::shared_ptr<engine::ContentCache> content_cache{};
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

class Simulation;

// A run played one step at a time, for a driver that chooses each step from
// what the last one showed (tools/soak, the line solver): the same launch, world, pointer and
// script interpreter as run_simulation, the trace written as it goes. Only
// one session (or run) lives at a time: a launch resets the game's entry points.
class SimSession {
  public:
    // Launches the app and loads the target. LaunchError or DesignTableError
    // when the content is broken, PreferencesUnusable when the store is.
    SimSession(SimOptions options, std::ostream& trace);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // RunError when no player could make the step (docs/runner.md); `where`
    // names it in the message.
    void play(const ScriptStep& step, const std::string& where);
    // Whether the goal is reached now (docs/runner.md, wait_until).
    bool reached(RunGoal goal) const;
    // Asked after every frame of a wait: once it answers true, that wait and
    // every later step play nothing (`stopped`), for a driver that knows
    // nothing more can come of them. None: every step plays.
    void set_stop(std::function<bool()> stop);
    bool stopped() const;
    // The trace's end line.
    void write_end();
    engine::World& world();

  private:
    SimOptions options_;
    std::unique_ptr<Simulation> simulation_;
};

}  // namespace Quillon

/*
 * Turns the headless runner's arguments into SimOptions. One builder declares the options together
 * with their help, and both the parser and the usage text use it, so the two stay in step. The
 * options write through references into the SimOptions passed in, which must therefore outlive the
 * command line.
 */
#include "game/content/sim_arguments.h"

#include <memory>

#include "game/app/command_line.h"
#include "game/content/sim_script.h"

namespace Quillon {

namespace {

// The runner's command line, filling `options`.
std::unique_ptr<CommandLine> sim_command_line(SimOptions& options) {
    auto line = std::make_unique<CommandLine>(
        "quillon-sim",
        "Plays a scene or level file headless on the virtual clock and prints what a player\n"
        "would have seen and heard as JSON Lines (docs/runner.md).");
    line->add_seed(options.seed, "seeds the shared random generator (default 1)");
    line->add_prefs(options.prefs_dir,
                    "keeps the preference store in DIR/preferences.json between runs and\n"
                    "writes the analytics events to DIR/analytics_events.jsonl; without it\n"
                    "an empty store in memory and no analytics file");
    line->add_content(options.content_dir);
    line->add_ads(options.ads, "without it the content's settings/ads.json decides");
    line->add_store(options.store, "without it the content's settings/store.json decides");
    CLI::App& app = line->app();
    // The function runs only when the option is given, so otherwise script_file keeps its default.
    app.add_option_function<std::string>(
           "--script", [&options](const std::string& file) { options.script_file = file; },
           "the steps to play; without it the scene is only loaded")
        ->type_name("FILE");
    app.add_flag("--solution", options.solution,
                 "after the script, plays the target line-mode level's own solution");
    app.add_flag("--trace-random", options.trace_random,
                 "the trace also tells every figure animation started and every random pick");
    app.add_flag(
        "--draw", options.draw,
        "builds every frame's picture and hands it to the headless painter; the end line counts what "
        "it would have painted");
    app.add_option_function<std::string>(
           "--until",
           [&options](const std::string& goal) {
               // The parser expects its own error type from an option's function, so a bad goal is
               // rethrown as a ValidationError with the same text and is handled like other faulty
               // arguments.
               try {
                   options.until = run_goal_of(goal, "--until");
               } catch (const RunError& e) {
                   throw CLI::ValidationError(e.what());
               }
           },
           "after the script, plays on until the goal is reached")
        ->type_name("won|failed|idle");
    line->add_seconds("--max-seconds", options.max_seconds,
                      "game time allowed after the scene has loaded (default 600)");
    // The target option is kept so that the level file can exclude it: naming both is a fault.
    CLI::Option* target = line->add_target(options.target);
    line->add_level_file(options.level_file)->excludes(target);
    return line;
}

}  // namespace

std::string sim_usage() {
    // Nothing is parsed here; the scratch options only give the declarations something to bind to.
    SimOptions scratch;
    return sim_command_line(scratch)->help();
}

SimOptions parse_sim_arguments(const std::vector<std::string>& arguments) {
    SimOptions options;
    try {
        sim_command_line(options)->parse(arguments);
    } catch (const CommandLineError& e) {
        // Callers have just RunError to handle for faults, while CommandLineHelp is not caught
        // here and passes through to them.
        throw RunError(e.what());
    }
    return options;
}

}  // namespace Quillon

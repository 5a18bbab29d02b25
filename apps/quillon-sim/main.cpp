// quillon-sim: plays a scene or level file headless and prints its trace.
// See docs/runner.md.

#include <iostream>
#include <string>
#include <vector>

#include "game/app/command_line.h"
#include "game/content/sim_arguments.h"
#include "game/content/simulation.h"

// Bad arguments end the program before any trace is written. Help arrives as an exception too, but
// goes to standard output and returns the code of a finished run, so asking for it does not count
// as a failure.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Quillon::SimOptions options;
    try {
        options = Quillon::parse_sim_arguments(arguments);
    } catch (const Quillon::CommandLineHelp& help) {
        std::cout << help.what();
        return Quillon::kRunFinished;
    } catch (const Quillon::RunError& e) {
        std::cerr << "quillon-sim: " << e.what() << '\n';
        return Quillon::kRunUsage;
    }
    std::ios::sync_with_stdio(false);
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, std::cout);
    // The trace is flushed before the failure message, so the two stay in order where both streams
    // share a terminal.
    std::cout.flush();
    if (outcome.exit_code != Quillon::kRunFinished) std::cerr << "quillon-sim: " << outcome.message << '\n';
    return outcome.exit_code;
}

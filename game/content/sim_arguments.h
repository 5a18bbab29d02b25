#pragma once

#include <string>
#include <vector>

#include "game/content/simulation.h"

// The headless runner's command line (docs/runner.md).
namespace Quillon {

// `arguments` without the program name. RunError on a fault, saying what is
// wrong; CommandLineHelp (game/app/command_line.h) with the help text for --help.
SimOptions parse_sim_arguments(const std::vector<std::string>& arguments);
// The help text: every option and what it means.
std::string sim_usage();

}  // namespace Quillon

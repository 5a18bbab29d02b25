#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The command lines of the game's programs (the headless runner, the desktop
// app, the solvers, the figure sheet, the benchmarks), read with CLI11. A
// program makes a CommandLine, adds the shared options it takes and its own
// through app(), and parses; the shared options are read and checked the
// same way in every program.
namespace Quillon {

// A command line a program cannot run with: what is wrong, and where to
// find the options.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// -h or --help was given: what() is the help text, for standard output, and
// the program ends with status 0.
class CommandLineHelp : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
  public:
    CommandLine(std::string program, std::string description);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // For the program's own options. A repeated option keeps its last value.
    CLI::App& app() { return app_; }

    // --seed N: a whole number from 0 to 18446744073709551615, in decimal.
    CLI::Option* add_seed(std::uint64_t& seed, const std::string& meaning);
    CLI::Option* add_seed(std::optional<std::uint64_t>& seed, const std::string& meaning);
    // --prefs DIR: the folder of the preference store.
    CLI::Option* add_prefs(std::optional<std::filesystem::path>& folder, const std::string& meaning);
    // --content DIR: the content folder; the build's when not given.
    CLI::Option* add_content(std::filesystem::path& folder);
    // --ads MODE: the ad mediation's mode ("slow+no-reward"), checked against
    // the mediation's own mode names.
    CLI::Option* add_ads(std::string& mode, const std::string& meaning);
    // --store MODE: the simulated store's mode ("slow+failure"), checked the same way.
    CLI::Option* add_store(std::string& mode, const std::string& meaning);
    // What to play: --level NAME (a scene of the build or a level by name)...
    CLI::Option* add_level(std::string& name);
    // ... or --level-file PATH, a level file of either mode played as a
    // custom level (game/data/custom_level.h)...
    CLI::Option* add_level_file(std::optional<std::filesystem::path>& path);
    // ... or, without an option name, SCENE_OR_LEVEL_FILE, which also takes a
    // level file's path.
    CLI::Option* add_target(std::string& target);
    // --NAME SECONDS: a finite number of seconds, 0 or more.
    CLI::Option* add_seconds(const std::string& name, double& seconds, const std::string& meaning);
    CLI::Option* add_seconds(const std::string& name, std::optional<double>& seconds,
                             const std::string& meaning);
    // --NAME N: a whole number from `minimum` up.
    CLI::Option* add_count(const std::string& name, int& count, int minimum, const std::string& meaning);

    // Reads `arguments` (without the program name) into the variables the
    // options were given. CommandLineError on a fault, CommandLineHelp for --help.
    void parse(const std::vector<std::string>& arguments);
    void parse(int argc, const char* const* argv);
    // For a program's main: parses argv, or writes the help to standard
    // output or the fault to standard error and gives the status the
    // program ends with (0 after the help, `usage_status` after a fault).
    std::optional<int> parse_or_end(int argc, const char* const* argv, int usage_status);
    // A fault found after parsing (a value that does not fit another), worded
    // as the parser's own.
    [[noreturn]] void fail(const std::string& problem) const;

    std::string help() const;

  private:
    CLI::App app_;
};

// Decimal digits only (no sign, spaces or base prefix) that fit the type.
std::optional<std::uint64_t> read_whole_number(std::string_view text);
// A finite decimal number, 0 or more.
std::optional<double> read_seconds(std::string_view text);

}  // namespace Quillon

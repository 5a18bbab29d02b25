/*
 * Turns a program's arguments into variables the caller owns. An add_ method registers an option
 * that holds a reference to the caller's variable, so the options must be added before parse and
 * the variables must still be alive when it runs. The checks sit in the option callbacks, which
 * throw CLI::ValidationError; parse turns that and CLI11's other parse errors into
 * CommandLineError, and a request for help into CommandLineHelp. parse_or_end wraps this for a
 * main. The variable of an option that is not given keeps its earlier value.
 */
#include "game/app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <utility>

#include "engine/ads/ad_behaviour.h"
#include "engine/store/store_behaviour.h"

namespace Quillon {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string ad_modes() {
    std::string list;
    // The view is copied into a std::string because a const char* and a string_view cannot be
    // joined with +.
    for (std::string_view name : engine::ad_mode_names())
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Lists an option's value and whether it is required; which options go
// together is said in words in their meanings, and the usage line shows
// which positionals repeat or must be given.
class HelpFormatter : public CLI::Formatter {
  public:
    // A required option of type PATH that takes any number of values gives " PATH ... (required)".
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag such as --help has type size 0, and an option without a dashed name is
        // positional; neither gets a suffix.
        if (option->get_type_size() == 0 || !option->nonpositional()) return "";
        std::string opts;
        if (!option->get_type_name().empty()) opts += " " + option->get_type_name();
        if (option->get_expected_max() == CLI::detail::expected_max_vector_size) opts += " ...";
        if (option->get_required()) opts += " (required)";
        return opts;
    }
};

// A value option whose text `read` turns into the variable it fills; `read`
// throws CLI::ValidationError for text it refuses.
template <class Read>
CLI::Option* add_read_option(CLI::App& app, const std::string& name, const std::string& type,
                             const std::string& meaning, Read read) {
    // Under the take-last policy `read` sees only the last text of a repeated option: "--seed x
    // --seed 5" gives 5, and the x is not checked.
    return app.add_option_function<std::string>(name, std::move(read), meaning)->type_name(type);
}

// CLI11 puts the option name before the message, so the fault reads: --seed: "x" is not a whole
// number from 0 to 18446744073709551615.
std::uint64_t seed_of(const std::string& text) {
    const std::optional<std::uint64_t> seed = read_whole_number(text);
    if (!seed) {
        throw CLI::ValidationError("--seed", quoted(text) + " is not a whole number from 0 to " +
                                                 std::to_string(std::numeric_limits<std::uint64_t>::max()));
    }
    return *seed;
}

double seconds_of(const std::string& name, const std::string& text) {
    const std::optional<double> seconds = read_seconds(text);
    if (seconds) return *seconds;
    // Say which rule the text broke: a number below 0 or too large is still a number.
    double value = 0.0;
    // read_seconds reports only that the text was refused, so it is parsed a second time here to
    // find the cause.
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (!text.empty() && stop == end && fault == std::errc() && value < 0.0)
        throw CLI::ValidationError(name, quoted(text) + " is below 0; give 0 seconds or more");
    // Two tests, because from_chars reports 1e999 as out of range and leaves value at 0.0, while
    // it reads "inf" without a fault as an infinity.
    if (!text.empty() && stop == end && (fault == std::errc::result_out_of_range || !std::isfinite(value)))
        throw CLI::ValidationError(name, quoted(text) + " is too large; give a finite number of seconds");
    // Left over are empty text and text not read to its end, such as "5s", where the parse stops
    // at the s.
    throw CLI::ValidationError(name, quoted(text) + " is not a number of seconds");
}

}  // namespace

std::optional<std::uint64_t> read_whole_number(std::string_view text) {
    // from_chars takes no '+' and no base prefix, and a leading '-' is no
    // unsigned number, so digits alone remain.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    // Without the test on `stop`, "12ab" would pass as 12. One past the largest value,
    // 18446744073709551616, comes back as a range fault.
    if (text.empty() || fault != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> read_seconds(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // Exponents are taken, so "1e3" is 1000 seconds. "inf" and "nan" parse too, and a NaN is not
    // below 0, which is why the next test also needs isfinite. "-0" passes, since -0.0 is not
    // below 0.0.
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || stop != end || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

// CLI11 copies the option defaults into an option when it is added, so the rule for repeats has to
// be set here, before any add_ call.
CommandLine::CommandLine(std::string program, std::string description)
    : app_(std::move(description), std::move(program)) {
    // As a shell alias that sets an option can be overridden by giving it again.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.set_help_flag("-h,--help", "prints this help and exits");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(28);
    app_.formatter(formatter);
}

CLI::Option* CommandLine::add_seed(std::uint64_t& seed, const std::string& meaning) {
    // seed_of throws before the assignment, so refused text leaves `seed` untouched.
    return add_read_option(app_, "--seed", "N", meaning,
                           [&seed](const std::string& text) { seed = seed_of(text); });
}

// With the optional, a caller can tell a seed that was not given from one given as 0.
CLI::Option* CommandLine::add_seed(std::optional<std::uint64_t>& seed, const std::string& meaning) {
    return add_read_option(app_, "--seed", "N", meaning,
                           [&seed](const std::string& text) { seed = seed_of(text); });
}

CLI::Option* CommandLine::add_prefs(std::optional<std::filesystem::path>& folder,
                                    const std::string& meaning) {
    // The path is stored as written; unlike --content, the folder need not exist at this point.
    return add_read_option(app_, "--prefs", "DIR", meaning,
                           [&folder](const std::string& text) { folder = std::filesystem::path(text); });
}

CLI::Option* CommandLine::add_content(std::filesystem::path& folder) {
    return add_read_option(app_, "--content", "DIR", "the content folder (default: the build's)",
                           [&folder](const std::string& text) {
                               std::error_code error;
                               // The error_code overload reports a failed lookup as false. The
                               // throwing one would raise filesystem_error, which parse does not
                               // catch.
                               if (!std::filesystem::is_directory(text, error))
                                   throw CLI::ValidationError("--content", quoted(text) + " is no folder");
                               folder = text;
                           });
}

CLI::Option* CommandLine::add_ads(std::string& mode, const std::string& meaning) {
    const std::string names = ad_modes();
    return add_read_option(
        app_, "--ads", "MODE",
        "the simulated adverts: " + names + ",\nor several joined with + (slow+no-reward);\n" + meaning,
        [&mode, names](const std::string& text) {
            // The mode is applied to a throwaway object only to learn whether it is valid. What is
            // kept is the text, so the mode still has to be applied by whoever reads it.
            engine::AdBehaviour scratch;
            if (!engine::apply_ad_mode(text, scratch))
                throw CLI::ValidationError(
                    "--ads", quoted(text) + " is not one of " + names + " or several joined with +");
            mode = text;
        });
}

CLI::Option* CommandLine::add_store(std::string& mode, const std::string& meaning) {
    // A local copy that the callback captures by value, since the callback runs in parse, after
    // this function has returned.
    const std::string names = engine::store_mode_list();
    return add_read_option(
        app_, "--store", "MODE",
        "the simulated store: " + names + ",\nor several joined with + (slow+failure);\n" + meaning,
        [&mode, names](const std::string& text) {
            engine::StoreBehaviour scratch;
            if (!engine::apply_store_mode(text, scratch))
                throw CLI::ValidationError(
                    "--store", quoted(text) + " is not one of " + names + " or several joined with +");
            mode = text;
        });
}

CLI::Option* CommandLine::add_level(std::string& name) {
    // Bound straight to the string without a check, so an unknown name still gets through parse.
    return app_
        .add_option("--level", name,
                    "a scene of the build (start, Main) or a level (map_0_3, map_1_0);\n"
                    "without it the start scene")
        ->type_name("NAME");
}

CLI::Option* CommandLine::add_level_file(std::optional<std::filesystem::path>& path) {
    // Only the path is stored here; the file is not opened during parsing.
    return add_read_option(app_, "--level-file", "PATH",
                           "a level file of either mode, played as a custom level: checked first,\n"
                           "and nothing of it is saved (no progress, no coins)",
                           [&path](const std::string& text) { path = std::filesystem::path(text); });
}

CLI::Option* CommandLine::add_target(std::string& target) {
    // A name without dashes makes this a positional, filled by a bare argument. Its text is not
    // checked here either.
    return app_
        .add_option("SCENE_OR_LEVEL_FILE", target,
                    "a scene of the build (start, Main), a level (map_0_3, map_1_0) or\n"
                    "a level file's path; without it the start scene")
        ->type_name("");
}

CLI::Option* CommandLine::add_seconds(const std::string& name, double& seconds, const std::string& meaning) {
    // `name` is captured by value because the caller's string may be a temporary that is gone by
    // the time parse runs the callback; `seconds` must refer to the caller's variable.
    return add_read_option(app_, name, "SECONDS", meaning,
                           [name, &seconds](const std::string& text) { seconds = seconds_of(name, text); });
}

CLI::Option* CommandLine::add_seconds(const std::string& name, std::optional<double>& seconds,
                                      const std::string& meaning) {
    return add_read_option(app_, name, "SECONDS", meaning,
                           [name, &seconds](const std::string& text) { seconds = seconds_of(name, text); });
}

CLI::Option* CommandLine::add_count(const std::string& name, int& count, int minimum,
                                    const std::string& meaning) {
    return add_read_option(app_, name, "N", meaning, [name, &count, minimum](const std::string& text) {
        const std::optional<std::uint64_t> value = read_whole_number(text);
        // A negative minimum is raised to 0 before the cast, as -1 would become
        // 18446744073709551615 and refuse nearly every count. The upper bound keeps the later cast
        // to int from changing the value.
        if (!value || *value < static_cast<std::uint64_t>(std::max(minimum, 0)) ||
            *value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw CLI::ValidationError(
                name, quoted(text) + " is not a whole number of at least " + std::to_string(minimum));
        count = static_cast<int>(*value);
    });
}

void CommandLine::parse(const std::vector<std::string>& arguments) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CallForHelp derives from ParseError, so it has to be caught first, or --help would end as a
    // fault.
    try {
        app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        throw CommandLineHelp(help());
    } catch (const CLI::ParseError& e) {
        fail(e.what());
    }
}

void CommandLine::parse(int argc, const char* const* argv) {
    // Skips the program name: argc 3 passes argv[1] and argv[2]. With argc 0 the min keeps the
    // start at argv, giving an empty list instead of a range that runs backwards.
    parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

// An empty result means the options were read and the program goes on; a value is the status its
// main should return at once.
std::optional<int> CommandLine::parse_or_end(int argc, const char* const* argv, int usage_status) {
    try {
        parse(argc, argv);
    } catch (const CommandLineHelp& help) {
        std::cout << help.what();
        return 0;
    } catch (const CommandLineError& e) {
        std::cerr << app_.get_name() << ": " << e.what() << '\n';
        return usage_status;
    }
    return std::nullopt;
}

void CommandLine::fail(const std::string& problem) const {
    throw CommandLineError(problem + "\nRun " + app_.get_name() + " --help for the options.");
}

// Lists the options added so far, so it is complete only after the last add_ call.
std::string CommandLine::help() const {
    return app_.help();
}

}  // namespace Quillon

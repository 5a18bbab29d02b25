// The options the headless runner and the desktop app share are read and
// refused alike by both, and the numbers they take are decimal digits that
// fit, nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/app/command_line.h"
#include "game/content/sim_arguments.h"
#include "game/content/sim_script.h"

#ifdef QUILLON_APP_PATH
#include "frontends/desktop/app_options.h"
#endif

namespace {

// What a program read of the shared options, or why it refused them.
struct Read {
    // None: not given. The runner's seed is 1 then, so 1 reads as none in
    // both programs (and no case gives it).
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> prefs;
    // Empty when the option is not given, as accepted() expects by default.
    std::filesystem::path content;
    std::string ads;
    std::string fault;  // empty: accepted
};

// Folds both outcomes of the parser, options or exception, into one Read, so that a single table
// of cases can judge either program.
Read runner_reads(const std::vector<std::string>& arguments) {
    Read read;
    try {
        const Quillon::SimOptions o = Quillon::parse_sim_arguments(arguments);
        // The values follow the order of the fields in Read, so a field added there must be added
        // here and in app_reads too.
        read = {o.seed == 1 ? std::nullopt : std::optional(o.seed), o.prefs_dir, o.content_dir, o.ads, ""};
    } catch (const Quillon::RunError& e) {
        read.fault = e.what();
    }
    return read;
}

#ifdef QUILLON_APP_PATH
// Does the same for the app, whose parser throws CommandLineError where the runner's throws
// RunError.
Read app_reads(const std::vector<std::string>& arguments) {
    Read read;
    try {
        const quillon_app::AppOptions o = quillon_app::parse_app_arguments(arguments);
        // The app keeps its seed as an optional, so an absent one passes through as it is and only
        // a given 1 is turned into none.
        read = {o.seed == std::optional<std::uint64_t>(1) ? std::nullopt : o.seed, o.prefs, o.content, o.ads,
                ""};
    } catch (const Quillon::CommandLineError& e) {
        read.fault = e.what();
    }
    return read;
}
#endif

// With no arguments this is what an empty command line must read as. Each case names only the
// options it gives, and the others are still compared with their defaults.
Read accepted(std::optional<std::uint64_t> seed = {}, std::optional<std::filesystem::path> prefs = {},
              std::filesystem::path content = {}, std::string ads = {}) {
    return {seed, std::move(prefs), std::move(content), std::move(ads), ""};
}

// Only a part of the fault's message.
Read refused(std::string fault) {
    // The other fields keep their defaults and are never compared, since a refused case is judged
    // by its message alone.
    Read read;
    read.fault = std::move(fault);
    return read;
}

struct Program {
    // Must be the name the program uses for itself, as it is looked for in the help hint of each
    // refusal.
    const char* name;
    std::function<Read(const std::vector<std::string>&)> reads;
};

// The app joins only in builds that define QUILLON_APP_PATH. Elsewhere the same cases run against
// the runner alone.
std::vector<Program> programs() {
    std::vector<Program> all{{"quillon-sim", runner_reads}};
#ifdef QUILLON_APP_PATH
    all.push_back({"quillon", app_reads});
#endif
    return all;
}

// --level-file names the custom level to play, and goes with no other target.
TEST(CommandLine, aLevelFileIsReadAndTakesTheTargetsPlace) {
    EXPECT_EQ(Quillon::parse_sim_arguments({"--level-file", "mine.json"}).level_file,
              std::filesystem::path("mine.json"));
    EXPECT_FALSE(Quillon::parse_sim_arguments({"map_0_1"}).level_file.has_value());
    // In the runner the rival target is a bare argument, in the app it is --level. Either one
    // beside --level-file must be refused, not silently overruled.
    EXPECT_THROW(Quillon::parse_sim_arguments({"--level-file", "mine.json", "map_0_1"}), Quillon::RunError);
#ifdef QUILLON_APP_PATH
    EXPECT_EQ(quillon_app::parse_app_arguments({"--level-file", "mine.json"}).level_file,
              std::filesystem::path("mine.json"));
    EXPECT_THROW(quillon_app::parse_app_arguments({"--level-file", "mine.json", "--level", "map_0_1"}),
                 Quillon::CommandLineError);
#endif
}

TEST(CommandLine, theSharedOptionsReadAndRefuseAlikeInTheRunnerAndTheApp) {
    // The largest value of 64 unsigned bits. One more, 18446744073709551616, must be refused and
    // not wrap round to 0.
    constexpr std::uint64_t kLargest = 18446744073709551615u;
    struct Case {
        std::vector<std::string> arguments;
        Read expected;
    };
    // Besides plain values the cases fix three habits of both parsers: a repeated option takes its
    // last value, so 7 and then 12 gives 12; --seed=9 equals --seed 9; and an option without its
    // value is refused by name.
    const std::vector<Case> cases = {
        {{}, accepted()},
        {{"--seed", "0"}, accepted(0)},
        {{"--seed", "18446744073709551615"}, accepted(kLargest)},
        {{"--seed", "7", "--seed", "12"}, accepted(12)},
        {{"--prefs", "p", "--content", QUILLON_CONTENT_DIR, "--ads", "slow+no-reward"},
         accepted(std::nullopt, "p", QUILLON_CONTENT_DIR, "slow+no-reward")},
        {{"--content", "no/such/folder"}, refused("--content: \"no/such/folder\" is no folder")},
        {{"--seed=9", "--prefs=p"}, accepted(9, "p")},
        {{"--seed", "18446744073709551616"},
         refused("--seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615")},
        {{"--seed", "-1"}, refused("--seed: \"-1\" is not a whole number")},
        {{"--seed", "+1"}, refused("--seed: \"+1\" is not a whole number")},
        {{"--seed", "0x10"}, refused("--seed: \"0x10\" is not a whole number")},
        {{"--seed", "12abc"}, refused("--seed: \"12abc\" is not a whole number")},
        {{"--seed", " 3"}, refused("--seed: \" 3\" is not a whole number")},
        {{"--seed", ""}, refused("--seed: \"\" is not a whole number")},
        {{"--seed"}, refused("--seed: 1 required N missing")},
        {{"--prefs"}, refused("--prefs: 1 required DIR missing")},
        {{"--ads", "always"}, refused("--ads: \"always\" is not one of default, no-fill, init-fail")},
        {{"--ads", "slow+later"}, refused("--ads: \"slow+later\" is not one of")},
        {{"--fast"}, refused("not expected: --fast")},
    };
    for (const Program& program : programs()) {
        for (const Case& c : cases) {
            std::string line = program.name;
            // The quotes make an empty argument or a leading blank visible in the trace of a
            // failed case.
            for (const std::string& a : c.arguments) line += " '" + a + "'";
            SCOPED_TRACE(line);
            const Read read = program.reads(c.arguments);
            if (!c.expected.fault.empty()) {
                // Only a part is looked for, so a case can leave out the rest of the message, such
                // as the allowed range.
                EXPECT_NE(read.fault.find(c.expected.fault), std::string::npos) << read.fault;
                // Takes the message up to and including its first colon and blank. From a fault on
                // --seed this gives "--seed: ", and finding that twice in a row means the option's
                // name was put in front of a message that already had it.
                const std::string option = read.fault.substr(0, read.fault.find(": ") + 2);
                EXPECT_EQ(read.fault.find(option + option), std::string::npos)
                    << "named twice: " << read.fault;
                // The names cannot be mistaken for each other although one begins the other: "Run
                // quillon --help" does not occur in "Run quillon-sim --help".
                EXPECT_NE(read.fault.find(std::string("Run ") + program.name + " --help"), std::string::npos)
                    << read.fault;
                continue;
            }
            // Stops here with the message shown, since the fields of a refused command line would
            // only add misleading failures.
            ASSERT_EQ(read.fault, "");
            EXPECT_EQ(read.seed, c.expected.seed);
            EXPECT_EQ(read.prefs, c.expected.prefs);
            EXPECT_EQ(read.content, c.expected.content);
            EXPECT_EQ(read.ads, c.expected.ads);
        }
    }
}

TEST(CommandLine, numbersAreDecimalDigitsThatFit) {
    struct WholeCase {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    // Leading zeros do not mean octal, so 0042 is 42. A sign, an exponent or a trailing blank
    // refuses the whole text instead of yielding the digits before it, and even -0 is refused.
    for (const WholeCase& c :
         {WholeCase{"0", 0}, WholeCase{"0042", 42}, WholeCase{"18446744073709551615", 18446744073709551615u},
          WholeCase{"18446744073709551616", std::nullopt}, WholeCase{"99999999999999999999", {}},
          WholeCase{"-0", {}}, WholeCase{"1e3", {}}, WholeCase{"3 ", {}}, WholeCase{"", {}}}) {
        // Compares optionals, so a refusal can never pass for a 0 that was read.
        EXPECT_EQ(Quillon::read_whole_number(c.text), c.value) << '"' << c.text << '"';
    }
    struct SecondsCase {
        const char* text;
        std::optional<double> value;
    };
    // Unlike whole numbers, seconds may have a fraction and an exponent: 1e2 is 100. Negative
    // values, nan and inf are refused, and so is 1e400, which is beyond the range of a double.
    for (const SecondsCase& c :
         {SecondsCase{"0", 0.0}, SecondsCase{"2.5", 2.5}, SecondsCase{"1e2", 100.0}, SecondsCase{"-3", {}},
          SecondsCase{"-0.5", {}}, SecondsCase{"nan", {}}, SecondsCase{"inf", {}}, SecondsCase{"1e400", {}},
          SecondsCase{"2s", {}}, SecondsCase{"", {}}}) {
        EXPECT_EQ(Quillon::read_seconds(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(CommandLine, helpListsEveryOptionOfTheProgram) {
    struct Case {
        // Wrapped in a function because the two parsers return different types. The result does
        // not matter, as help arrives as an exception.
        std::function<void()> parse_help;
        // The first entry is the usage line, which also names the program when no help comes.
        std::vector<const char*> listed;
    };
    std::vector<Case> cases = {
        {[] {
             // A valid target stands before --help, so the request must win even on a line that
             // could be run.
             Quillon::parse_sim_arguments({"map_0_0", "--help"});
         },
         {"Usage: quillon-sim", "--seed N", "--prefs DIR", "--content DIR", "--ads MODE", "--store MODE",
          "--script FILE", "--solution", "--until won|failed|idle", "--max-seconds SECONDS",
          "SCENE_OR_LEVEL_FILE", "--level-file PATH", "no-reward", "cancelled"}},
    };
#ifdef QUILLON_APP_PATH
    cases.push_back({[] { quillon_app::parse_app_arguments({"-h"}); },
                     {"Usage: quillon", "--level NAME", "--level-file PATH", "--prefs DIR", "--seed N",
                      "--ads MODE", "--content DIR", "--size WxH", "--screenshot FILE.png", "--after SECONDS",
                      "--script FILE", "--report-frames SECONDS"}});
#endif
    for (const Case& c : cases) {
        try {
            c.parse_help();
            // Reached only when the parser returned normally, that is, when it took the request
            // for an ordinary command line.
            ADD_FAILURE() << c.listed.front() << ": no help";
        } catch (const Quillon::CommandLineHelp& help) {
            // The exception's message is the whole help text, which is why the options can be
            // searched for in it.
            const std::string text = help.what();
            for (const char* listed : c.listed)
                EXPECT_NE(text.find(listed), std::string::npos) << listed << "\n" << text;
        }
    }
}

}  // namespace

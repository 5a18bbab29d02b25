/*
 * Turns the command line into an AppOptions, or throws a UsageError whose text ends with the
 * usage. One pass from left to right reads each flag and checks numbers, sizes and advert modes as
 * they come; a repeated flag overwrites its earlier value. Rules between flags are checked after
 * the pass, so the flags may come in any order. Paths and level names are taken as given.
 */
#include "apps/quillon/app_options.h"

#include <cmath>

#include "game/content/sim_script.h"
#include "game/content/sim_services.h"

namespace quillon_app {

namespace {

// The whole text must be the number: for "5s" stod uses one character of two, so it is refused.
// Empty text makes stod throw and leaves `used` equal to the size, 0; the starting value of -1 is
// what gets it refused.
double non_negative_number(const std::string& flag, const std::string& text) {
    std::size_t used = 0;
    double value = -1.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Written as !(value >= 0.0) so that "nan", which stod accepts, fails as well; isfinite
    // refuses "inf".
    if (used != text.size() || !(value >= 0.0) || !std::isfinite(value))
        throw UsageError(flag + ": \"" + text + "\" is not a number of seconds\n" + app_usage());
    return value;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920. In "90x160x2" the height part is
// "160x2", of which stoi uses three characters of five, so it is refused. The throws inside the
// try, and stoi's own for overflow, all end in the one message below.
void read_size(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    try {
        std::size_t used_w = 0, used_h = 0;
        if (x == std::string::npos) throw std::invalid_argument("no x");
        const std::string w = text.substr(0, x), h = text.substr(x + 1);
        width = std::stoi(w, &used_w);
        height = std::stoi(h, &used_h);
        if (used_w != w.size() || used_h != h.size()) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        throw UsageError("--size: \"" + text + "\" is not WIDTHxHEIGHT\n" + app_usage());
    }
    if (width < 90 || height < 160 || width > 8192 || height > 8192)
        throw UsageError("--size: " + text + " is outside 90x160 .. 8192x8192\n" + app_usage());
}

}  // namespace

std::string app_usage() {
    return "usage: quillon [--level NAME] [--prefs DIR] [--seed N] [--ads MODE] [--content DIR] [--size "
           "WxH]\n"
           "               [--screenshot FILE.png --after SECONDS [--script FILE] | --report-frames "
           "SECONDS]\n"
           "Plays in a window (F11 fullscreen). --screenshot draws without any display after SECONDS of\n"
           "game time (after playing the runner's script, if given) and exits. --report-frames plays in\n"
           "the window, prints when the first frame was shown and the frame rate over SECONDS, and exits.\n"
           "MODE: one of " +
           Quillon::ad_mode_list() + ", or several joined with +";
}

AppOptions parse_app_arguments(const std::vector<std::string>& arguments) {
    AppOptions options;
    bool after_given = false;
    auto value_of = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= arguments.size()) throw UsageError(arguments[i] + " needs a value\n" + app_usage());
        // Moves the caller's index onto the value, so the loop's own step goes on to the next
        // flag. The value is not looked at: in "--level --seed" the level is named "--seed".
        return arguments[++i];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A reference to the flag itself: it still names the flag in messages after value_of has
        // moved `i`.
        const std::string& a = arguments[i];
        if (a == "--level") {
            options.level = value_of(i);
        } else if (a == "--prefs") {
            options.prefs = value_of(i);
        } else if (a == "--seed") {
            const std::string& text = value_of(i);
            try {
                std::size_t used = 0;
                // stoull takes a minus sign and wraps, turning "-1" into 18446744073709551615, so
                // a leading one is refused first. The test for empty text must come before
                // front().
                if (text.empty() || text.front() == '-') throw std::invalid_argument("sign");
                options.seed = std::stoull(text, &used);
                if (used != text.size()) throw std::invalid_argument("trailing");
            } catch (const std::exception&) {
                throw UsageError("--seed: \"" + text + "\" is not a whole number\n" + app_usage());
            }
        } else if (a == "--ads") {
            options.ads = value_of(i);
            try {
                Quillon::check_ad_mode(options.ads);
            } catch (const Quillon::RunError& e) {
                throw UsageError(std::string("--ads: ") + e.what() + "\n" + app_usage());
            }
        } else if (a == "--content") {
            options.content = value_of(i);
        } else if (a == "--screenshot") {
            options.screenshot = value_of(i);
        } else if (a == "--after") {
            options.after = non_negative_number(a, value_of(i));
            // Zero seconds is a valid time, so whether the flag was given is remembered apart from
            // its value.
            after_given = true;
        } else if (a == "--script") {
            options.script = value_of(i);
        } else if (a == "--report-frames") {
            options.report_frames = non_negative_number(a, value_of(i));
        } else if (a == "--size") {
            read_size(value_of(i), options.width, options.height);
        } else if (a == "--help" || a == "-h") {
            // Help leaves by the same exception as a mistake, with the usage alone as its text. It
            // ends the pass at once, so a bad flag before it is reported instead.
            throw UsageError(app_usage());
        } else {
            throw UsageError("unknown argument " + a + "\n" + app_usage());
        }
    }
    if (!options.screenshot && (after_given || options.script))
        throw UsageError("--after and --script go with --screenshot\n" + app_usage());
    if (options.screenshot && options.report_frames)
        throw UsageError("--report-frames times the window; --screenshot has none\n" + app_usage());
    if (options.screenshot && !after_given)
        throw UsageError("--screenshot needs --after SECONDS\n" + app_usage());
    return options;
}

}  // namespace quillon_app

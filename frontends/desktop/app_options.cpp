/*
 * Turns the desktop program's arguments into an AppOptions. One builder declares the options and
 * ties them to the caller's struct; parsing and the help text both go through it, so they cover
 * the same set. Sizes, insets and the screenshot and script names arrive through callbacks, and
 * the first two reject bad text by throwing a validation error. Which options may be given
 * together is declared last, on the pointers gathered along the way.
 */
#include "frontends/desktop/app_options.h"

#include <memory>

#include "game/app/command_line.h"

namespace quillon_app {

namespace {

// The app's command line, filling `options`.
std::unique_ptr<Quillon::CommandLine> app_command_line(AppOptions& options) {
    // The callbacks below keep a reference to `options`, so the struct must outlive the returned
    // command line.
    auto line = std::make_unique<Quillon::CommandLine>(
        "quillon",
        "Plays the game in a window (F11 fullscreen), or draws one frame of it without any\n"
        "display (--screenshot). See README.md and docs/render.md.");
    CLI::Option* level = line->add_level(options.level);
    line->add_level_file(options.level_file)->excludes(level);
    line->add_prefs(options.prefs, "where the progress is kept (default: the user's data folder)");
    line->add_seed(options.seed, "seeds the shared random generator (default: unseeded; a screenshot 1)");
    line->add_ads(options.ads, "without it QUILLON_ADS or the content's settings/ads.json decides");
    line->add_content(options.content);
    CLI::App& app = line->app();
    app.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               // For "540x960" the x is found at 3, giving 540 and 960. Without an x the height
               // stays empty, and the test below refuses the text.
               const std::size_t x = text.find('x');
               const auto width = Quillon::read_whole_number(text.substr(0, x));
               const auto height =
                   x == std::string::npos ? std::nullopt : Quillon::read_whole_number(text.substr(x + 1));
               if (!width || !height)
                   throw CLI::ValidationError("--size", "\"" + text + "\" is not WIDTHxHEIGHT");
               // Both ends are allowed: 90x160 passes, 89x160 does not. Checking before the casts
               // keeps the narrowing to int from changing a value.
               if (*width < 90 || *height < 160 || *width > 8192 || *height > 8192)
                   throw CLI::ValidationError("--size", text + " is outside 90x160 .. 8192x8192");
               options.width = static_cast<int>(*width);
               options.height = static_cast<int>(*height);
           },
           "the window in screen points, the screenshot in pixels (default 540x960)")
        ->type_name("WxH");
    CLI::Option* insets =
        app.add_option_function<std::string>(
               "--safe-insets",
               [&options](const std::string& text) {
                   std::array<int, 4> sides{};
                   std::size_t from = 0;
                   for (std::size_t i = 0; i < sides.size(); ++i) {
                       const std::size_t comma = text.find(',', from);
                       const bool last = i + 1 == sides.size();
                       // A comma must follow each side but the fourth: "1,2,3" fails at i = 2,
                       // where none is left, and "1,2,3,4,5" at i = 3, where one still is.
                       if (last != (comma == std::string::npos))
                           throw CLI::ValidationError("--safe-insets",
                                                      "\"" + text + "\" is not TOP,RIGHT,BOTTOM,LEFT");
                       // For the last side comma is npos, so the count exceeds what is left and
                       // substr takes the rest.
                       const auto side = Quillon::read_whole_number(text.substr(from, comma - from));
                       if (!side || *side > 4096)
                           throw CLI::ValidationError("--safe-insets",
                                                      "\"" + text + "\" is not TOP,RIGHT,BOTTOM,LEFT");
                       sides[i] = static_cast<int>(*side);
                       from = comma + 1;
                   }
                   options.safe_insets = sides;
               },
               "the screenshot's safe-area insets in pixels (a notch, a home bar): the interface keeps\n"
               "inside them, the world fills them")
            ->type_name("T,R,B,L");
    CLI::Option* screenshot =
        app.add_option_function<std::string>(
               "--screenshot", [&options](const std::string& file) { options.screenshot = file; },
               "draws one frame without any display into FILE.png and exits")
            ->type_name("FILE.png");
    CLI::Option* after = line->add_seconds("--after", options.after,
                                           "the game time played before the screenshot (after the script)");
    CLI::Option* script = app.add_option_function<std::string>(
                                 "--script", [&options](const std::string& file) { options.script = file; },
                                 "a quillon-sim script played before the screenshot's SECONDS")
                              ->type_name("FILE");
    CLI::Option* report = line->add_seconds("--report-frames", options.report_frames,
                                            "plays in the window, prints when the first frame was shown\n"
                                            "and the frame rate over SECONDS, and exits");
    // These two need each other, so neither works alone. The script and the insets need the
    // screenshot and with it the time; the frame report excludes the screenshot and therefore
    // cannot join any of the four.
    screenshot->needs(after);
    after->needs(screenshot);
    script->needs(screenshot);
    insets->needs(screenshot);
    report->excludes(screenshot);
    return line;
}

}  // namespace

std::string app_usage() {
    // Nothing is parsed into it; it only gives the options something to bind to.
    AppOptions scratch;
    return app_command_line(scratch)->help();
}

AppOptions parse_app_arguments(const std::vector<std::string>& arguments) {
    AppOptions options;
    app_command_line(options)->parse(arguments);
    return options;
}

}  // namespace quillon_app

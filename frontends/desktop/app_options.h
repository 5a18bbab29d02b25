#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon_app {

struct AppOptions {
    std::string level;  // empty: the start scene (build index 0)
    // A level file played as a custom level instead of --level: nothing of it is saved.
    std::optional<std::filesystem::path> level_file;
    std::optional<std::filesystem::path> prefs;  // none: the user's data folder
    std::optional<std::uint64_t> seed;           // none: unseeded (a screenshot uses 1)
    std::string ads;                             // the ad mediation's mode; empty: its settings
    std::filesystem::path content;               // empty: the build's content folder
    std::optional<std::filesystem::path> screenshot;
    double after = 0.0;  // seconds of game time before the screenshot
    std::optional<std::filesystem::path> script;
    // In the window: report when the first frame was presented and the frame
    // rate over this many seconds after it, then quit.
    std::optional<double> report_frames;
    int width = 540;  // the window, in screen points (the screenshot, in pixels)
    int height = 960;
    // The screenshot's safe-area insets in its pixels (top, right, bottom,
    // left): a notch and a home bar, as a phone's page would report them.
    std::array<int, 4> safe_insets{};
};

// `arguments` without the program name. Quillon::CommandLineError on a
// fault, Quillon::CommandLineHelp for --help (game/app/command_line.h).
AppOptions parse_app_arguments(const std::vector<std::string>& arguments);
// The help text: every option and what it means.
std::string app_usage();

}  // namespace quillon_app

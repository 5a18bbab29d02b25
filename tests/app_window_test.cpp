// The desktop app in a real window, on a virtual display (Xvfb): it opens,
// draws, and --report-frames tells when the first frame was shown and how
// many followed, then quits by itself.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app_run.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

TEST(AppWindow, ReportsItsFirstFrameAndFrameRateOnAVirtualDisplay) {
    test_support::TempFolder folder;
    const std::string output = (folder.path() / "report.txt").string();
    // A window's OpenGL driver and SDL's D-Bus link keep memory to the end,
    // which the leak checker of a sanitizer build would count as the app's
    // (the off-screen runs in the other tests are checked for leaks).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check =
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0";
    const int status = test_support::run_without_display(
        {"xvfb-run", "--auto-servernum", QUILLON_APP_PATH, "--level", "map_0_0", "--prefs",
         (folder.path() / "prefs").string(), "--report-frames", "0.5"},
        output, {no_leak_check});
    ASSERT_NE(status, -1) << "xvfb-run is missing: tools/setup.sh test installs xvfb";
    ASSERT_EQ(status, 0);
    std::ifstream in(output);
    std::string first_line, frames_line, renderer_line;
    std::getline(in, first_line);
    std::getline(in, frames_line);
    std::getline(in, renderer_line);
    double first = -1.0, timed = -1.0, rate = -1.0;
    int frames = -1;
    EXPECT_EQ(std::sscanf(first_line.c_str(), "first frame: %lf s after launch", &first), 1) << first_line;
    EXPECT_EQ(std::sscanf(frames_line.c_str(), "frames: %d in %lf s (%lf a second", &frames, &timed, &rate),
              3)
        << frames_line;
    EXPECT_GT(first, 0.0);
    EXPECT_GT(frames, 0) << "frames followed the first";
    EXPECT_GE(timed, 0.5) << "over the seconds asked for";
    EXPECT_GT(rate, 0.0);
    EXPECT_TRUE(renderer_line.starts_with("renderer: ") &&
                (renderer_line.ends_with("presents wait for vsync") ||
                 renderer_line.ends_with("presents without vsync")))
        << renderer_line;
}

}  // namespace

#else

TEST(AppWindow, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

// The desktop app drawing frames without any display: the picture has the
// window's size and shows the game; a bad command line, and the window
// without a display to open it on, are refused with their own status.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/app_run.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

// Returns the app's exit status, which the tests compare with 0 for a finished run or with the
// status of a particular fault. The list is taken by value, so it can be moved on without touching
// the caller's.
int run_app(std::vector<std::string> arguments) {
    return test_support::run_app_without_display(QUILLON_APP_PATH, std::move(arguments));
}

// A screenshot and how many distinct colours it has.
struct Picture {
    // Width and height are in pixels, and the pixels run row by row from the top left: the one at
    // x, y is at y * width + x.
    int width = 0;
    int height = 0;
    std::size_t colours = 0;
    std::vector<std::uint32_t> pixels;
};

// The pixels are moved out of the decoded PNG before the colours are counted, so the count has to
// read them from the picture; the PNG's own vector has been given away by then. Putting them in a
// set leaves one entry for each distinct value.
Picture read_png(const std::filesystem::path& file) {
    test_support::PngPicture png = test_support::read_png(file);
    Picture picture{png.width, png.height, 0, std::move(png.pixels)};
    picture.colours = std::set<std::uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
    return picture;
}

// GoogleTest builds a new fixture for each test, so each test has its own folder, while the runs
// within one test share its preferences and can read each other's files.
class AppScreenshot : public ::testing::Test {
  protected:
    std::string file(const std::string& name) const { return (folder_.path() / name).string(); }
    std::string prefs() const { return (folder_.path() / "prefs").string(); }
    test_support::TempFolder folder_;
};

TEST_F(AppScreenshot, ALevelIsDrawnWithoutADisplayAtTheWindowSize) {
    // An assertion rather than an expectation: after a failed run there might be no picture to
    // read.
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("level.png"), "--after",
                       "1"}),
              0);
    const Picture level = read_png(file("level.png"));
    EXPECT_EQ(level.width, 540);
    EXPECT_EQ(level.height, 960);
    EXPECT_GT(level.colours, 200u) << "a level shows pictures, not one flat colour";

    // At 960 high, a 9:16 game is 540 wide, which leaves 720 - 540 = 180 pixels, or 90 on each
    // side. The first and last pixels of the top row, 0 and 719, therefore lie in opposite bars.
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--size", "720x960", "--screenshot",
                       file("wide.png"), "--after", "1"}),
              0);
    const Picture wide = read_png(file("wide.png"));
    EXPECT_EQ(wide.width, 720);
    EXPECT_EQ(wide.height, 960);
    EXPECT_EQ(wide.pixels.front(), wide.pixels[static_cast<std::size_t>(wide.width - 1)])
        << "the bars beside the portrait game have one colour";
}

// A phone taller than 9:16, and one with a notch and a home bar: the world
// is drawn to every corner (no bar's black), and the insets move the
// interface, not the world's edges.
TEST_F(AppScreenshot, ATallOrInsetScreenIsFilledToItsCorners) {
    // The sum of red, green and blue, from 0 to 765 with alpha left out. Black gives 0, and the
    // limit of 90 below equals an average of 30 per channel.
    auto bright = [](std::uint32_t argb) {
        return ((argb >> 16) & 255u) + ((argb >> 8) & 255u) + (argb & 255u);
    };
    // Top left, top right, bottom left and bottom right. For 390 x 844 these are the indices 0,
    // 389, 328770 and 329159.
    auto corners = [](const Picture& p) {
        const std::size_t w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
        return std::vector<std::uint32_t>{p.pixels[0], p.pixels[w - 1], p.pixels[(h - 1) * w],
                                          p.pixels[h * w - 1]};
    };
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--size", "390x844", "--screenshot",
                       file("tall.png"), "--after", "1"}),
              0);
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--size", "390x844", "--safe-insets",
                       "47,0,34,0", "--screenshot", file("notch.png"), "--after", "1"}),
              0);
    const Picture tall = read_png(file("tall.png"));
    const Picture notch = read_png(file("notch.png"));
    for (const Picture* p : {&tall, &notch}) {
        for (const std::uint32_t corner : corners(*p)) EXPECT_GT(bright(corner), 90u) << std::hex << corner;
    }
    // Both runs ask for the same size, so one index means the same place in both pictures. More
    // than a hundredth of the 329160 pixels, that is over 3291, has to differ.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < tall.pixels.size(); ++i) differing += tall.pixels[i] != notch.pixels[i];
    EXPECT_GT(differing, tall.pixels.size() / 100) << "the insets move the interface";
}

TEST_F(AppScreenshot, TheStartScreenIsNotTheLevel) {
    ASSERT_EQ(run_app({"--prefs", prefs(), "--screenshot", file("start.png"), "--after", "1"}), 0);
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("level.png"), "--after",
                       "1"}),
              0);
    const Picture start = read_png(file("start.png"));
    const Picture level = read_png(file("level.png"));
    ASSERT_EQ(start.pixels.size(), level.pixels.size());
    // Neither run passes a size, so both pictures have the default 540 x 960, and more than 259200
    // of their 518400 pixels must differ.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < start.pixels.size(); ++i) differing += start.pixels[i] != level.pixels[i];
    EXPECT_GT(differing, start.pixels.size() / 2);
}

TEST_F(AppScreenshot, FaultsEndWithTheirOwnStatus) {
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the app is started with it.
    std::ofstream(file("bad_step.json")) << R"([{"tap": "no/such/object"}])";
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // Status 1 is a command line that is refused, 2 a level that does not exist, 3 a script step
    // that cannot be carried out and 4 a window without a display. The larger seed is 2 to the
    // power of 64, one more than an unsigned 64-bit number can hold.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--frobnicate"}, 1},
        {{"--level"}, 1},                      // no value
        {{"--screenshot", file("x.png")}, 1},  // no --after
        {{"--after", "2"}, 1},                 // no --screenshot
        {{"--ads", "sometimes"}, 1},
        {{"--size", "10x10"}, 1},
        {{"--safe-insets", "1,2,3", "--screenshot", file("x.png"), "--after", "0"}, 1},
        {{"--safe-insets", "10,0,10,0"}, 1},  // no --screenshot
        {{"--seed", "-3"}, 1},
        {{"--seed", "18446744073709551616"}, 1},
        {{"--level", "map_0_999", "--prefs", prefs(), "--screenshot", file("x.png"), "--after", "0"}, 2},
        {{"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("x.png"), "--after", "0", "--script",
          file("bad_step.json")},
         3},
        // The window with no display: refused, not opened unseen on SDL's off-screen driver.
        {{"--level", "map_0_0", "--prefs", prefs(), "--report-frames", "1"}, 4},
        {{"--screenshot", file("x.png"), "--after", "1", "--report-frames", "1"}, 1},
    };
    // The arguments are joined into a trace, so a wrong status names the command line it came
    // from, and the remaining cases still run.
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run_app(c.arguments), c.status);
    }
    // The cases that ask for a picture all name this same file and nothing deletes it in between,
    // so one look at the end covers them all.
    EXPECT_FALSE(std::filesystem::exists(file("x.png"))) << "a failed run leaves no picture";
}

}  // namespace

#else

// Takes the place of the tests above when the app's path is not defined, so the report shows a
// skipped test instead of nothing.
TEST(AppScreenshot, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

// The desktop app drawing frames without any display: the picture has the
// window's size and shows the game, and a bad command line is refused.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/prefs_temp_folder.h"

extern char** environ;

namespace {

// Runs the app with no display to open (DISPLAY and WAYLAND_DISPLAY gone);
// returns its exit status, -1 if it could not run.
int run_app(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QUILLON_APP_PATH);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> kept;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER="))
            continue;
        kept.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : kept) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;  // distinct colours among the pixels
    std::vector<std::uint32_t> pixels;
};

Picture read_png(const std::filesystem::path& file) {
    Picture picture;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        picture.width = cairo_image_surface_get_width(image);
        picture.height = cairo_image_surface_get_height(image);
        const int stride = cairo_image_surface_get_stride(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        std::set<std::uint32_t> seen;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, data + y * stride + x * 4, 4);
                picture.pixels.push_back(p);
                seen.insert(p);
            }
        }
        picture.colours = seen.size();
    }
    cairo_surface_destroy(image);
    return picture;
}

class AppScreenshot : public ::testing::Test {
  protected:
    std::string file(const std::string& name) const { return (folder_.path() / name).string(); }
    std::string prefs() const { return (folder_.path() / "prefs").string(); }
    test_support::TempFolder folder_;
};

TEST_F(AppScreenshot, ALevelIsDrawnWithoutADisplayAtTheWindowSize) {
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("level.png"), "--after",
                       "1"}),
              0);
    const Picture level = read_png(file("level.png"));
    EXPECT_EQ(level.width, 540);
    EXPECT_EQ(level.height, 960);
    EXPECT_GT(level.colours, 200u) << "a level shows pictures, not one flat colour";

    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--size", "720x960", "--screenshot",
                       file("wide.png"), "--after", "1"}),
              0);
    const Picture wide = read_png(file("wide.png"));
    EXPECT_EQ(wide.width, 720);
    EXPECT_EQ(wide.height, 960);
    EXPECT_EQ(wide.pixels.front(), wide.pixels[static_cast<std::size_t>(wide.width - 1)])
        << "the bars beside the portrait game have one colour";
}

TEST_F(AppScreenshot, TheStartScreenIsNotTheLevel) {
    ASSERT_EQ(run_app({"--prefs", prefs(), "--screenshot", file("start.png"), "--after", "1"}), 0);
    ASSERT_EQ(run_app({"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("level.png"), "--after",
                       "1"}),
              0);
    const Picture start = read_png(file("start.png"));
    const Picture level = read_png(file("level.png"));
    ASSERT_EQ(start.pixels.size(), level.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < start.pixels.size(); ++i) differing += start.pixels[i] != level.pixels[i];
    EXPECT_GT(differing, start.pixels.size() / 2);
}

TEST_F(AppScreenshot, FaultsEndWithTheirOwnStatus) {
    std::ofstream(file("bad_step.json")) << R"([{"tap": "no/such/object"}])";
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"--frobnicate"}, 1},
        {{"--screenshot", file("x.png")}, 1},  // no --after
        {{"--after", "2"}, 1},                 // no --screenshot
        {{"--ads", "sometimes"}, 1},
        {{"--size", "10x10"}, 1},
        {{"--seed", "-3"}, 1},
        {{"--level", "map_0_999", "--prefs", prefs(), "--screenshot", file("x.png"), "--after", "0"}, 2},
        {{"--level", "map_0_0", "--prefs", prefs(), "--screenshot", file("x.png"), "--after", "0", "--script",
          file("bad_step.json")},
         3},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run_app(c.arguments), c.status);
    }
    EXPECT_FALSE(std::filesystem::exists(file("x.png"))) << "a failed run leaves no picture";
}

}  // namespace

#else

TEST(AppScreenshot, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

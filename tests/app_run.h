#pragma once

// Starting the desktop app as a player's shell would, without a display,
// and reading back the pictures it writes.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sdl2/image_files.h"

extern char** environ;

namespace test_support {

// Runs `command` (the program looked up on PATH) with no display to open:
// DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER gone, `extra_environment`
// ("NAME=value") added. Its standard output goes to `output` (/dev/null
// when empty). Returns its exit status, -1 if it could not run.
inline int run_without_display(std::vector<std::string> command, const std::string& output = "",
                               const std::vector<std::string>& extra_environment = {}) {
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> kept;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER="))
            continue;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::any_of(extra_environment.begin(), extra_environment.end(),
                        [&](const std::string& extra) { return extra.starts_with(name); }))
            continue;  // replaced
        kept.push_back(entry);
    }
    kept.insert(kept.end(), extra_environment.begin(), extra_environment.end());
    std::vector<char*> envp;
    for (std::string& e : kept) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The desktop app (QUILLON_APP_PATH) run that way.
inline int run_app_without_display(const std::string& app, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), app);
    return run_without_display(std::move(arguments));
}

// A PNG's pixels as ARGB, row by row from the top; empty when it cannot be read.
struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

inline PngPicture read_png(const std::filesystem::path& file) {
    PngPicture picture;
    engine::ArgbImage image;
    if (engine::read_png(file, image).empty()) {
        picture.width = image.width;
        picture.height = image.height;
        picture.pixels = std::move(image.pixels);
    }
    return picture;
}

}  // namespace test_support

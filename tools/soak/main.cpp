// quillon-soak: random but valid play over every scene through the headless
// runner's script steps, checking what a player relies on (docs/soak.md).
//
//   quillon-soak [--seed N] [--frames N] [--content DIR] [--verbose]
//
// Exit status: 0 when the frame budget was played with every invariant kept,
// 1 when one broke (the message gives the seed, the step and the launch's
// script), 2 on a wrong command line.

#include <cstdint>
#include <iostream>
#include <optional>

#include "game/app/command_line.h"
#include "tools/soak/soak.h"

int main(int argc, char** argv) {
    Quillon::soak::SoakOptions options;
    Quillon::CommandLine line(
        "quillon-soak",
        "Plays random but valid steps (menu presses, taps on checkpoints, drags between\n"
        "lights, waits, relaunches on the same preference folder) over every scene, and\n"
        "checks the squad, the powers and coins shown, the result screens and the level\n"
        "counters after every step.");
    line.add_seed(options.seed, "seeds the choice of steps and every launch's game (default 1)");
    line.add_content(options.content_dir);
    int frames = 100000;
    line.add_count("--frames", frames, 1, "the frames to play over every launch (default 100000)");
    line.app().add_flag("--verbose", options.verbose, "writes every step to standard error");
    if (const std::optional<int> status = line.parse_or_end(argc, argv, 2)) return *status;
    options.frames = frames;
    const Quillon::soak::SoakResult result = Quillon::soak::soak(options);
    std::cout << "quillon-soak: " << result.frames << " frames, " << result.steps << " steps ("
              << result.refused << " refused), " << result.launches << " launches, " << result.scenes.size()
              << " scenes entered, " << result.won << " levels won, " << result.failed << " lost\n";
    if (result.broken) {
        std::cerr << "quillon-soak: " << *result.broken << "\n";
        return 1;
    }
    return 0;
}

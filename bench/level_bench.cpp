// Plays every shipped default-mode level with its tip path in the headless
// runner and reports how fast the game simulates: simulated seconds per CPU
// second (goal: at least 2000) and the 99th percentile of the CPU time of a
// frame (goal: at most 2 ms).
//
//   level_bench [--repeat N] [--content DIR]
//
// Each level is played N times (default 5). A frame's CPU time is the
// thread's CPU time from the end of one frame to the end of the next; the
// first two frames of a run, which also build the start scene and the
// level, are left out, since a level is built once and then played.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/command_line.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"

namespace {

constexpr double kGoalSpeed = 2000.0;
constexpr double kGoalFrameMs = 2.0;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBuildFrames = 2;

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timing {
    long frames = 0;
    double cpu_seconds = 0.0;   // of the whole runs, building included
    std::vector<double> frame;  // CPU seconds of each timed frame

    void add(const Timing& other) {
        frames += other.frames;
        cpu_seconds += other.cpu_seconds;
        frame.insert(frame.end(), other.frame.begin(), other.frame.end());
    }
    double sim_seconds() const { return static_cast<double>(frames) * kFrameSeconds; }
    double percentile_ms(double p) {
        if (frame.empty()) return 0.0;
        std::sort(frame.begin(), frame.end());
        const auto at = static_cast<std::size_t>(p * static_cast<double>(frame.size() - 1));
        return frame[at] * 1000.0;
    }
};

// One run of the tip path; false if it does not reach the won screen.
bool play(const std::filesystem::path& content, int index, Timing& timing) {
    const std::string name = "map_0_" + std::to_string(index);
    const std::filesystem::path file = content / Quillon::level_file_of(name);
    const Quillon::LevelFile level = Quillon::read_level_file(file, file.string());
    Quillon::SimOptions options;
    options.content_dir = content;
    options.target = name;
    double last = 0.0;
    long frames = 0;
    options.after_frame = [&] {
        const double now = thread_cpu_seconds();
        if (++frames > kBuildFrames) timing.frame.push_back(now - last);
        last = now;
    };
    std::ostringstream trace;
    const double start = thread_cpu_seconds();
    const Quillon::SimOutcome outcome =
        Quillon::run_simulation(options, trace, Quillon::tap_script(level, level.tips, true));
    timing.cpu_seconds += thread_cpu_seconds() - start;
    timing.frames += frames;
    if (outcome.exit_code != Quillon::kRunFinished) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), outcome.message.c_str());
        return false;
    }
    return true;
}

std::vector<int> shipped_levels(const std::filesystem::path& content) {
    return Quillon::level_indexes_in(content, Quillon::GameType::DEFAULT);
}

void print_row(const char* name, Timing& t) {
    std::printf("%-10s %8.1f %9.3f %10.0f %9.3f %9.3f %8ld\n", name, t.sim_seconds(), t.cpu_seconds,
                t.sim_seconds() / t.cpu_seconds, t.percentile_ms(0.5), t.percentile_ms(0.99), t.frames);
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 5;
    std::filesystem::path content = QUILLON_CONTENT_DIR;
    Quillon::CommandLine line(
        "level_bench",
        "Plays every shipped default-mode level with its tip path headless and reports\n"
        "simulated seconds per CPU second and the frames' CPU times.");
    line.add_count("--repeat", repeat, 1, "plays each level N times (default 5)");
    line.add_content(content);
    if (const std::optional<int> status = line.parse_or_end(argc, argv, 2)) return *status;
    std::printf("Each level's tip path played %d times\n", repeat);
    std::printf("%-10s %8s %9s %10s %9s %9s %8s\n", "level", "sim s", "cpu s", "sim/cpu", "p50 ms", "p99 ms",
                "frames");
    Timing all;
    bool won = true;
    for (int index : shipped_levels(content)) {
        Timing level;
        for (int r = 0; r < repeat; ++r) won = play(content, index, level) && won;
        const std::string name = "map_0_" + std::to_string(index);
        print_row(name.c_str(), level);
        all.add(level);
    }
    print_row("all", all);
    const double speed = all.sim_seconds() / all.cpu_seconds;
    const double p99 = all.percentile_ms(0.99);
    std::printf("\nsimulated seconds per CPU second: %.0f (goal at least %.0f) %s\n", speed, kGoalSpeed,
                speed >= kGoalSpeed ? "met" : "MISSED");
    std::printf("99th percentile of a frame's CPU time: %.3f ms (goal at most %.1f ms) %s\n", p99,
                kGoalFrameMs, p99 <= kGoalFrameMs ? "met" : "MISSED");
    return won ? 0 : 1;
}

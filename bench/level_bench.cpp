// Plays every shipped default-mode level with its tip path in the headless
// runner and reports how fast the game simulates: simulated seconds per CPU
// second (goal: at least 2000) and the 99th percentile of the CPU time of a
// frame (goal: at most 2 ms); then how long building a level takes (from
// its file to its first frame: the launch, the start scene and its first
// frame, the level's scene and its first frame) beside the frames played
// after it, and the shares of the CPU time each takes.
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
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/content_cache.h"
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

double percentile_of(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Timing {
    long frames = 0;
    double cpu_seconds = 0.0;   // of the whole runs, building included
    std::vector<double> frame;  // CPU seconds of each timed frame
    std::vector<double> build;  // CPU seconds of each run's build, its first two frames included

    void add(const Timing& other) {
        frames += other.frames;
        cpu_seconds += other.cpu_seconds;
        frame.insert(frame.end(), other.frame.begin(), other.frame.end());
        build.insert(build.end(), other.build.begin(), other.build.end());
    }
    double sim_seconds() const { return static_cast<double>(frames) * kFrameSeconds; }
    double percentile_ms(double p) { return percentile_of(frame, p) * 1000.0; }
    double build_seconds() const {
        double total = 0.0;
        for (const double b : build) total += b;
        return total;
    }
    double build_mean_ms() const {
        return build.empty() ? 0.0 : build_seconds() * 1000.0 / static_cast<double>(build.size());
    }
};

// One run of the tip path; false if it does not reach the won screen.
bool play(const std::filesystem::path& content, const std::shared_ptr<engine::ContentCache>& cache, int index,
          Timing& timing) {
    const std::string name = "map_0_" + std::to_string(index);
    const std::filesystem::path file = content / Quillon::level_file_of(name);
    const Quillon::LevelFile level = Quillon::read_level_file(file, file.string());
    Quillon::SimOptions options;
    options.content_dir = content;
    options.content_cache = cache;
    options.target = name;
    double last = 0.0;
    long frames = 0;
    double start = 0.0;
    options.after_frame = [&] {
        const double now = thread_cpu_seconds();
        if (++frames > kBuildFrames) timing.frame.push_back(now - last);
        if (frames == kBuildFrames) timing.build.push_back(now - start);
        last = now;
    };
    std::ostringstream trace;
    start = thread_cpu_seconds();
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
    std::printf("%-10s %8.1f %9.3f %10.0f %9.3f %9.3f %8ld %9.3f\n", name, t.sim_seconds(), t.cpu_seconds,
                t.sim_seconds() / t.cpu_seconds, t.percentile_ms(0.5), t.percentile_ms(0.99), t.frames,
                t.build_mean_ms());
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
    std::printf("%-10s %8s %9s %10s %9s %9s %8s %9s\n", "level", "sim s", "cpu s", "sim/cpu", "p50 ms",
                "p99 ms", "frames", "build ms");
    // One cache for every run, as a process that plays level after level
    // keeps it: each file is parsed, and each sound made, once.
    const auto cache = std::make_shared<engine::ContentCache>();
    Timing all;
    bool won = true;
    for (int index : shipped_levels(content)) {
        Timing level;
        for (int r = 0; r < repeat; ++r) won = play(content, cache, index, level) && won;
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
    // The build is the launch and both scenes with their first frames; the
    // frames are those played after them; the rest is the end of the run
    // (its end line, the world taken down).
    const double build = all.build_seconds();
    double frames = 0.0;
    for (const double f : all.frame) frames += f;
    const double rest = all.cpu_seconds - build - frames;
    std::printf("building a level (its file to its first frame): %.3f ms a run (median %.3f ms, %zu runs)\n",
                all.build_mean_ms(), percentile_of(all.build, 0.5) * 1000.0, all.build.size());
    std::printf("shares of the CPU time: building %.1f %%, frames %.1f %%, the runs' ends %.1f %%\n",
                100.0 * build / all.cpu_seconds, 100.0 * frames / all.cpu_seconds,
                100.0 * rest / all.cpu_seconds);
    std::printf("frames alone: %.0f simulated seconds per CPU second\n",
                static_cast<double>(all.frame.size()) * kFrameSeconds / frames);
    return won ? 0 : 1;
}

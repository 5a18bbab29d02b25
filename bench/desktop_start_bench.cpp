// desktop_start_bench: how long the desktop game takes from exec to exit
// when it quits right after its first frame (--report-frames 0), and its
// peak memory, beside an empty SDL2 window (bench/empty_window.cpp) on the
// same virtual display. Each runs several times, alternately, and the
// medians are compared; see docs/render.md.
//
//   build/release/bench/desktop_start_bench [--runs N] [--app PATH]
//
// Without DISPLAY it starts Xvfb itself for both, and stops it after.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Handed to both spawn calls, so the DISPLAY that VirtualDisplay::start() sets reaches the
// programs started later.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What one finished process cost; run_once() fills it only for a clean exit.
struct Run {
    double seconds = 0.0;
    double peak_mb = 0.0;               // ru_maxrss
    std::optional<double> first_frame;  // what the game reported, seconds after its main
};

// Starts `argv` with its output to `out` and waits for it; nullopt when it failed.
std::optional<Run> run_once(std::vector<std::string> argv, const fs::path& out) {
    // These pointers lead into the strings of `argv`, which is this function's own copy and
    // outlives the spawn. The list has to end in a null pointer.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating the file keeps an earlier run's report from being read as this one's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so creating the process and loading the program count as start-up
    // time.
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
    // largest peak among all children so far.
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    Run run;
    // The clock stops before the report is read, so parsing it adds nothing to the time.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // Linux gives ru_maxrss in KiB, so 153600 becomes 150 MB.
    run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream report(out);
    std::string line;
    while (std::getline(report, line)) {
        // 13 is the length of the prefix: "first frame: 0.25" gives 0.25. Without such a line
        // first_frame stays empty.
        if (line.rfind("first frame: ", 0) == 0) run.first_frame = std::atof(line.c_str() + 13);
    }
    return run;
}

// Sorts its own copy and needs at least one value. With 11 values it takes index 5; with 4 it
// averages indexes 1 and 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// An Xvfb of our own, when there is no display: its number comes back on a pipe once it is ready.
class VirtualDisplay {
  public:
    // Starts Xvfb with the pipe's write end as its -displayfd, blocks until a line or the end of
    // the pipe arrives, and then points DISPLAY at the new server.
    bool start() {
        int ready[2];
        if (pipe(ready) != 0) return false;
        // The descriptor keeps its number across exec because pipe() does not set close-on-exec,
        // so the child can be told it as text.
        std::string fd = std::to_string(ready[1]);
        std::vector<std::string> argv = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Our copy of the write end must go before the read; otherwise an Xvfb that died would
        // never produce an end of file and the loop would hang.
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            pid_ = -1;
            return false;
        }
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        // The pipe closed without a number. pid_ stays set, so the destructor still collects the
        // child.
        if (number.empty()) return false;
        // A reported 99 becomes ":99".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            // The guard above matters, since kill with a pid of -1 would signal every process we
            // may signal. The wait then reaps the server.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    std::string app = QUILLON_APP_PATH;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            // Text that is no number parses as 0 and is raised to 1, so median() gets at least one
            // value.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--app" && i + 1 < argc) {
            app = argv[++i];
        } else {
            std::printf(
                "Usage: desktop_start_bench [--runs N] [--app PATH]\n"
                "Times the desktop game from exec to exit with --report-frames 0 (it quits right after\n"
                "its first frame) beside an empty SDL2 window, N runs each (default 11), medians, on\n"
                "DISPLAY or on an Xvfb it starts; --app times another build's quillon. See "
                "docs/render.md.\n");
            // An option missing its value also lands here and exits with 1; only a request for
            // help exits with 0.
            return a == "--help" || a == "-h" ? 0 : 1;
        }
    }
    // Lives until main returns, so the server outlasts all the runs and is stopped on the error
    // returns too.
    VirtualDisplay display;
    const char* existing = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none.
    if ((existing == nullptr || *existing == '\0') && !display.start()) {
        std::fprintf(stderr, "desktop_start_bench: no DISPLAY and Xvfb would not start (package xvfb)\n");
        return 1;
    }
    // The frame rate is the window's own business: vsync as it comes.
    const fs::path scratch = fs::temp_directory_path() / ("desktop_start_bench." + std::to_string(getpid()));
    fs::create_directories(scratch);
    const fs::path out = scratch / "out.txt";
    // Each call needs its own `n`, or a run would find the prefs of an earlier one; the untimed
    // run takes -1 and the timed ones count from 0.
    auto game = [&](int n) {
        const fs::path prefs = scratch / ("prefs" + std::to_string(n));  // a first launch each time
        return std::vector<std::string>{app, "--prefs", prefs.string(), "--report-frames", "0"};
    };
    const std::vector<std::string> empty = {QUILLON_EMPTY_WINDOW_PATH};
    const std::vector<std::string> pictured = {QUILLON_EMPTY_WINDOW_PATH, "--picture"};

    // One of each first, untimed: the files they read are then in the page cache.
    bool ok = run_once(empty, out).has_value() && run_once(pictured, out).has_value() &&
              run_once(game(-1), out).has_value();
    std::vector<Run> empties, pictures, games;
    for (int i = 0; ok && i < runs; ++i) {
        // The three run one after another in each round, so a slow drift of the machine touches
        // all of them about equally.
        const std::optional<Run> e = run_once(empty, out), p = run_once(pictured, out),
                                 g = run_once(game(i), out);
        ok = e && p && g;
        // Stored only as a full triple, which keeps the three lists the same length.
        if (ok) empties.push_back(*e), pictures.push_back(*p), games.push_back(*g);
    }
    // Comes before the check of `ok`, so a failed run leaves no scratch files either.
    fs::remove_all(scratch);
    if (!ok) {
        std::fprintf(stderr, "desktop_start_bench: a run failed (is the build complete? a display?)\n");
        return 1;
    }
    auto of = [](const std::vector<Run>& list, auto field) {
        std::vector<double> values;
        for (const Run& r : list) values.push_back(field(r));
        return median(values);
    };
    const double empty_s = of(empties, [](const Run& r) { return r.seconds; });
    const double game_s = of(games, [](const Run& r) { return r.seconds; });
    const double empty_mb = of(empties, [](const Run& r) { return r.peak_mb; });
    const double game_mb = of(games, [](const Run& r) { return r.peak_mb; });
    const double picture_s = of(pictures, [](const Run& r) { return r.seconds; });
    const double picture_mb = of(pictures, [](const Run& r) { return r.peak_mb; });
    // A game run that reported no first frame enters this median as 0.
    const double first = of(games, [](const Run& r) { return r.first_frame.value_or(0.0); });
    // The verdicts below use these unrounded values: a ratio of 1.204 prints as 1.20 and is still
    // "missed". A missed target does not change the exit code.
    const double ratio = game_s / empty_s, extra = game_mb - empty_mb;
    std::printf("desktop start, exec to exit, median of %d runs each, on DISPLAY %s\n", runs,
                std::getenv("DISPLAY"));
    std::printf("  %-36s %8s %10s\n", "", "time", "peak RSS");
    std::printf("  %-36s %6.0f ms %7.1f MB\n", "empty SDL2 window", empty_s * 1000.0, empty_mb);
    std::printf("  %-36s %6.0f ms %7.1f MB\n", "the same, one textured quad drawn", picture_s * 1000.0,
                picture_mb);
    std::printf("  %-36s %6.0f ms %7.1f MB   (first frame %.0f ms after main)\n", "quillon --report-frames 0",
                game_s * 1000.0, game_mb, first * 1000.0);
    std::printf(
        "  game / empty window: %.2f times the time (target at most 1.20: %s), %+.1f MB peak memory "
        "(target at most +30: %s)\n",
        ratio, ratio <= 1.2 ? "met" : "missed", extra, extra <= 30.0 ? "met" : "missed");
    std::printf("  game / window with one textured quad: %.2f times the time, %+.1f MB\n", game_s / picture_s,
                game_mb - picture_mb);
    return 0;
}

// Times the line solver on the ten first line levels at depth 3:
// the resumed search (each sequence's shared moves played once, the next
// moves tried in forked copies) against playing every sequence from the
// level's start, as the solver did first; and checks that the resumed search
// prints the answers recorded from the first solver
// (tests/data/line_solver/depth3_answers.json). The levels are the copies
// kept beside the record (tests/data/line_solver/depth3/), not the shipped
// ones, which are remade: the record holds for these files only.
//
//   line_solver_bench [--new-only] [LEVEL_FILE...]
//
// CPU seconds, the forked copies' included.
// The exit status is 1 when a level's answers differ from the record.
#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/record.h"
#include "game/content/game_content.h"
#include "tools/line_solver/line_solver.h"

namespace {

using Quillon::line_solver::Solution;
using Quillon::line_solver::SolverOptions;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record's hash of a file or a text.
std::string fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// CPU seconds of this process and of every forked copy it has waited for,
// which a loaded machine inflates far less than wall-clock time.
double cpu_seconds() {
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double seconds_to_solve(const std::filesystem::path& file, const Quillon::LineLevelFile& level,
                        const SolverOptions& options, Solution& solution, double* wall = nullptr) {
    const double start = cpu_seconds();
    const double wall_start = wall_seconds();
    solution = Quillon::line_solver::solve(file, level, options);
    if (wall != nullptr) *wall += wall_seconds() - wall_start;
    return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    bool new_only = false;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--new-only") {
            new_only = true;
        } else {
            files.emplace_back(arg);
        }
    }
    const std::filesystem::path source = QUILLON_SOURCE_DIR;
    if (files.empty()) {
        const std::filesystem::path kept = source / "tests" / "data" / "line_solver" / "depth3";
        for (const auto& entry : std::filesystem::directory_iterator(kept)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("map_1_", 0) == 0 && entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            const auto index = [](const std::filesystem::path& p) {
                return std::stoi(p.stem().string().substr(6));
            };
            return index(a) < index(b);
        });
    }
    const engine::json::Json record = engine::json::Json::parse(
        read_file(source / "tests" / "data" / "line_solver" / "depth3_answers.json"));
    SolverOptions resumed;
    SolverOptions replayed;
    replayed.resume = false;
    std::printf("| Level | Runs | Played | From the start (CPU s) | Resumed (CPU s) | Faster | Answers |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    double old_total = 0.0;
    double new_total = 0.0;
    double old_wall = 0.0;
    bool all_same = true;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        const Quillon::LineLevelFile level = Quillon::read_line_level_file(file, file.string());
        Solution now;
        const double new_seconds = seconds_to_solve(file, level, resumed, now);
        new_total += new_seconds;
        std::string answers = "not recorded";
        const auto recorded = record["levels"].find(name);
        if (recorded != record["levels"].end()) {
            if ((*recorded)["file_fnv1a"].get<std::string>() != fnv1a(read_file(file))) {
                answers = "level changed since the record";
            } else {
                const std::string all = Quillon::line_solver::answers_text(now, name, true);
                const bool same = (*recorded)["all_fnv1a"].get<std::string>() == fnv1a(all);
                answers = same ? "the same" : "DIFFERENT";
                all_same = all_same && same;
            }
        }
        char old_text[32] = "-";
        char ratio[32] = "-";
        if (!new_only) {
            Solution before;
            const double old_seconds = seconds_to_solve(file, level, replayed, before, &old_wall);
            old_total += old_seconds;
            std::snprintf(old_text, sizeof old_text, "%.2f", old_seconds);
            std::snprintf(ratio, sizeof ratio, "%.1fx", old_seconds / new_seconds);
        }
        std::printf("| %s | %d | %d | %s | %.2f | %s | %s |\n", name.c_str(), now.runs, now.played, old_text,
                    new_seconds, ratio, answers.c_str());
        std::fflush(stdout);
    }
    if (!new_only)
        std::printf("| all | | | %.1f | %.1f | %.1fx | |\n", old_total, new_total, old_total / new_total);

    // What a generator filtering candidates waits for: the wall-clock time of
    // the whole set, the next moves tried side by side.
    SolverOptions side_by_side;
    side_by_side.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    double jobs_wall = 0.0;
    for (const std::filesystem::path& file : files) {
        const Quillon::LineLevelFile level = Quillon::read_line_level_file(file, file.string());
        Solution now;
        seconds_to_solve(file, level, side_by_side, now, &jobs_wall);
        const auto recorded = record["levels"].find(file.stem().string());
        if (recorded != record["levels"].end() &&
            (*recorded)["file_fnv1a"].get<std::string>() == fnv1a(read_file(file))) {
            const std::string all = Quillon::line_solver::answers_text(now, file.stem().string(), true);
            all_same = all_same && (*recorded)["all_fnv1a"].get<std::string>() == fnv1a(all);
        }
    }
    std::printf("\nWall-clock, all levels: resumed with %d jobs %.1f s", side_by_side.jobs, jobs_wall);
    if (!new_only) std::printf(" against %.1f s from the start (%.1fx)", old_wall, old_wall / jobs_wall);
    std::printf("; answers %s\n", all_same ? "the same" : "DIFFERENT");
    return all_same ? 0 : 1;
}

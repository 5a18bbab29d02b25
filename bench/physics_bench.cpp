// Our contact step against Box2D's on the same scene of moving boxes.
//
// Before timing, both engines run the scene side by side and must report the
// same begins and ends at every step. Then each step is timed on its own, and
// the summary prints our time over Box2D's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/box2d_box_world.h"
#include "bench/box_scene.h"
#include "bench/engine_box_world.h"

namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr int kCounts[] = {100, 1000};
constexpr int kCheckedSteps = 500;
constexpr int kWarmUpSteps = 50;

void sort_unique(std::vector<bench::PairEvent>& events) {
    std::sort(events.begin(), events.end());
    events.erase(std::unique(events.begin(), events.end()), events.end());
}

// Box2D finds contacts at the start of its step, before it moves the bodies;
// we find them after moving. So our step k reports the positions that Box2D's
// step k + 1 reports, and a still first step of ours stands for Box2D's first.
bool same_events(int count) {
    const bench::BoxScene scene = bench::make_box_scene(count, kSeed);
    std::vector<bench::PairEvent> ours_seen, theirs_seen;
    bench::EngineBoxWorld ours(scene, &ours_seen);
    bench::Box2DBoxWorld theirs(scene, &theirs_seen);
    long begins = 0, ends = 0;
    for (int step = 0; step <= kCheckedSteps; ++step) {
        if (step == 0) {
            ours.report_starting_overlaps();
        } else {
            ours.step();
        }
        theirs.step();
        sort_unique(ours_seen);  // both sides of a contact hear of it
        sort_unique(theirs_seen);
        if (ours_seen != theirs_seen) {
            std::printf("N=%d: the events differ at step %d (ours %zu, Box2D %zu)\n", count, step,
                        ours_seen.size(), theirs_seen.size());
            for (const auto& e : ours_seen)
                std::printf("  ours   %d-%d %s\n", e.i, e.j, e.begin ? "begin" : "end");
            for (const auto& e : theirs_seen)
                std::printf("  Box2D  %d-%d %s\n", e.i, e.j, e.begin ? "begin" : "end");
            return false;
        }
        for (const auto& e : ours_seen) (e.begin ? begins : ends) += 1;
        ours_seen.clear();
        theirs_seen.clear();
    }
    std::printf("N=%d: both engines report the same %ld begins and %ld ends over %d steps\n", count, begins,
                ends, kCheckedSteps);
    return true;
}

void OurContactStep(benchmark::State& state) {
    bench::EngineBoxWorld world(bench::make_box_scene(static_cast<int>(state.range(0)), kSeed));
    for (int i = 0; i < kWarmUpSteps; ++i) world.step();
    for (auto _ : state) world.step();
}

void Box2DStep(benchmark::State& state) {
    bench::Box2DBoxWorld world(bench::make_box_scene(static_cast<int>(state.range(0)), kSeed));
    for (int i = 0; i < kWarmUpSteps; ++i) world.step();
    for (auto _ : state) world.step();
}

// Other work on the machine only ever slows a run down, so the fastest of a
// few repetitions is the fairest figure for comparing the two engines.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void configure(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);
}

BENCHMARK(OurContactStep)->Apply(configure);
BENCHMARK(Box2DStep)->Apply(configure);

// The console report, then a table of our time over Box2D's per box count.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the fastest stands for the benchmark, else its one run.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool fastest_run = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type != Run::RT_Iteration && !fastest_run) continue;
            double& slot = cpu_[run.run_name.function_name][std::stoi(run.run_name.args)];
            if (fastest_run || slot == 0.0) slot = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double goals[] = {0.25, 0.5};
        std::printf("\nCPU time per step, fastest of the repetitions\n");
        std::printf("%8s %14s %14s %8s %8s\n", "boxes", "ours (us)", "Box2D (us)", "ratio", "goal");
        for (std::size_t i = 0; i < std::size(kCounts); ++i) {
            const int n = kCounts[i];
            const double ours = cpu_["OurContactStep"][n];
            const double theirs = cpu_["Box2DStep"][n];
            if (ours <= 0.0 || theirs <= 0.0) continue;
            std::printf("%8d %14.2f %14.2f %8.3f %8.2f\n", n, ours, theirs, ours / theirs, goals[i]);
        }
    }

  private:
    std::map<std::string, std::map<int, double>> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bool agree = true;
    for (int n : kCounts) agree = same_events(n) && agree;
    if (!agree) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#include "bench/pathfinding_interleaved.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace pathfinding_bench {

namespace {

using Clock = std::chrono::steady_clock;

std::size_t traffic_size = 256 * 1024;

// Reads and writes one word in every cache line of a buffer of its own.
class Traffic {
  public:
    explicit Traffic(std::size_t bytes) : words_(std::max<std::size_t>(bytes / sizeof(std::uint64_t), 8)) {}
    void pass() {
        for (std::size_t i = 0; i < words_.size(); i += kWordsPerLine) words_[i] += i;
        benchmark::ClobberMemory();
    }

  private:
    static constexpr std::size_t kWordsPerLine = 64 / sizeof(std::uint64_t);
    std::vector<std::uint64_t> words_;
};

// What two readings of the clock in a row cost, the median of many.
double clock_cost_seconds() {
    std::vector<double> costs;
    for (int i = 0; i < 1001; ++i) {
        const Clock::time_point a = Clock::now();
        const Clock::time_point b = Clock::now();
        costs.push_back(std::chrono::duration<double>(b - a).count());
    }
    std::nth_element(costs.begin(), costs.begin() + 500, costs.end());
    return costs[500];
}

// Enough turns for a steady figure without a run of minutes (each turn
// pays for its traffic, which is not timed).
constexpr std::int64_t kMinTurns = 4000;
constexpr std::int64_t kMaxTurns = 20000;

}  // namespace

void set_traffic_bytes(std::size_t bytes) {
    traffic_size = bytes;
}

std::size_t traffic_bytes() {
    return traffic_size;
}

void register_interleaved(const std::string& name, std::vector<std::shared_ptr<Case>> grids,
                          std::vector<GridRequest> requests) {
    if (requests.empty() || grids.empty()) return;
    const auto turns = std::clamp(static_cast<std::int64_t>(requests.size()), kMinTurns, kMaxTurns);
    benchmark::RegisterBenchmark(
        name.c_str(),
        [grids = std::move(grids), requests = std::move(requests)](benchmark::State& state) {
            Traffic traffic(traffic_size);
            engine::Path path;
            // Once through first: regions labelled, arrays grown, the path's memory reserved.
            for (const GridRequest& r : requests)
                grids[r.grid]->system().find_path(r.request.from, r.request.targets, path);
            const auto expanded = [&] {
                std::uint64_t total = 0, straight = 0;
                for (const std::shared_ptr<Case>& g : grids) {
                    total += g->system().expanded_nodes();
                    straight += g->system().straight_answers();
                }
                return std::pair{total, straight};
            };
            const double clock_cost = clock_cost_seconds();
            const auto [expanded_before, straight_before] = expanded();
            std::size_t next = 0;
            double timed = 0.0;
            std::vector<double> each;
            each.reserve(static_cast<std::size_t>(state.max_iterations));
            const auto afresh = [&] {
                for (const std::shared_ptr<Case>& g : grids) g->system().forget_searches();
            };
            afresh();
            for (auto _ : state) {
                traffic.pass();
                const GridRequest& r = requests[next];
                engine::PathfindingSystem& system = grids[r.grid]->system();
                const Clock::time_point start = Clock::now();
                system.find_path(r.request.from, r.request.targets, path);
                benchmark::DoNotOptimize(path.points.data());
                const Clock::time_point end = Clock::now();
                const double seconds =
                    std::max(0.0, std::chrono::duration<double>(end - start).count() - clock_cost);
                state.SetIterationTime(seconds);
                timed += seconds;
                each.push_back(seconds);
                if (++next == requests.size()) {
                    next = 0;
                    afresh();  // each pass as the play made it, nothing remembered from the last
                }
            }
            const auto [expanded_after, straight_after] = expanded();
            // Rates would be taken over the CPU time, traffic included: these are over the timed requests.
            const auto nodes = static_cast<double>(expanded_after - expanded_before);
            const auto turns_made = static_cast<double>(state.iterations());
            state.counters["expanded"] = nodes / turns_made;
            state.counters["ns_per_request"] = timed * 1e9 / turns_made;
            if (nodes > 0.0) state.counters["ns_per_node"] = timed * 1e9 / nodes;
            // The spread: most played requests are cheap, a few search far.
            std::sort(each.begin(), each.end());
            if (!each.empty()) {
                state.counters["p50_ns"] = each[each.size() / 2] * 1e9;
                state.counters["p90_ns"] = each[each.size() * 9 / 10] * 1e9;
            }
            state.counters["straight"] = benchmark::Counter(
                static_cast<double>(straight_after - straight_before), benchmark::Counter::kAvgIterations);
            state.counters["requests"] = static_cast<double>(requests.size());
        })
        ->UseManualTime()
        ->Iterations(turns)
        ->Apply(repeated);
}

}  // namespace pathfinding_bench

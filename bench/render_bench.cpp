// The CPU time of one frame of the busiest shipped level (the one whose
// frame has the most things to draw), played and drawn as the app draws it,
// with SDL's software renderer onto a picture in memory: in the level's
// first seconds and while the hero walks its first road, at 540 x 960 (the
// default window) and 1080 x 1920 (a phone's screen). Beside it, the same
// frames with the draw list built but not painted, and the game's step
// alone (no draw list), so that a slower frame shows where it got slower.
//
//   render_bench [benchmark flags]
//
// Each phase is replayed from a fresh launch of the level (not timed); the
// pictures the painter has rasterised are kept, as a window keeps them. The
// counter `frame` is the CPU time of one frame. See docs/render.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "frontends/desktop/offscreen_game.h"
#include "game/content/game_content.h"
#include "game/content/level_file.h"
#include "game/content/level_scene.h"
#include "game/content/tip_script.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"

namespace {

using quillon_app::OffscreenCanvas;
using quillon_app::OffscreenGame;

enum class Phase { first_seconds, walk };
enum class Work { step, draw_list, painted };

constexpr double kFirstSecondsFrom = 0.5;  // the level's build and first frame are left out
constexpr double kFirstSecondsTo = 3.0;

std::filesystem::path prefs_folder() {
    return std::filesystem::temp_directory_path() / "quillon-render-bench";
}

// A first launch every time, so that every replay of a phase plays the same frames.
quillon_app::AppOptions level_options(const std::string& level) {
    std::filesystem::remove_all(prefs_folder());
    quillon_app::AppOptions options;
    options.level = level;
    options.prefs = prefs_folder();
    return options;
}

std::vector<std::string> shipped_levels() {
    return Quillon::level_names_in(QUILLON_CONTENT_DIR, Quillon::GameType::DEFAULT);
}

// The shipped default-mode level with the most draw items one second in.
const std::string& busiest_level() {
    static const std::string busiest = [] {
        std::string best;
        std::size_t most = 0;
        for (const std::string& name : shipped_levels()) {
            OffscreenGame game(level_options(name), {540.0f, 960.0f});
            game.play_until(1.0);
            const std::size_t items = game.picture().items.size();
            if (items > most) most = items, best = name;
        }
        std::printf("busiest level: %s (%zu things drawn one second in)\n", best.c_str(), most);
        return best;
    }();
    return busiest;
}

const Quillon::PlayerController* hero() {
    const Quillon::GameController* level = Quillon::GameController::instance.get();
    return level != nullptr ? level->player.get() : nullptr;
}

// The frames of one phase of the busiest level, from a fresh launch each time they run out.
class PhaseFrames {
  public:
    PhaseFrames(Phase phase, engine::Vec2 window) : phase_(phase), window_(window) { restart(); }

    OffscreenGame& game() { return *game_; }
    bool running_out() const {
        if (phase_ == Phase::first_seconds) return game_->seconds() >= kFirstSecondsTo;
        const Quillon::PlayerController* h = hero();
        return h == nullptr || !h->on_my_way;
    }

    void restart() {
        game_.reset();
        const std::string& name = busiest_level();
        game_ = std::make_unique<OffscreenGame>(level_options(name), window_);
        if (phase_ == Phase::first_seconds) return game_->play_until(kFirstSecondsFrom);
        const std::filesystem::path file =
            std::filesystem::path(QUILLON_CONTENT_DIR) / Quillon::level_file_of(name);
        const Quillon::LevelFile level = Quillon::read_level_file(file, file.string());
        engine::json::Json script = Quillon::tap_script(level, {level.tips.front()}, false);
        script.erase(script.size() - 1);  // the wait after the tap: the walk is what is timed
        game_->play(Quillon::read_script(script, "walk"));
    }

  private:
    Phase phase_;
    engine::Vec2 window_;
    std::unique_ptr<OffscreenGame> game_;
};

// One iteration plays the whole phase from a fresh launch (not timed) and
// times its frames; `frame` is the CPU time of one of them.
void frames(benchmark::State& state, Phase phase, Work work, int width, int height) {
    const engine::Vec2 window{static_cast<float>(width), static_cast<float>(height)};
    PhaseFrames frames(phase, window);
    std::unique_ptr<OffscreenCanvas> canvas;
    if (work == Work::painted) canvas = std::make_unique<OffscreenCanvas>(width, height);
    double played = 0.0, items = 0.0;
    auto play_phase = [&] {
        while (!frames.running_out()) {
            frames.game().frame();
            ++played;
            if (work == Work::step) continue;
            const engine::DrawList list = frames.game().picture();
            items += static_cast<double>(list.items.size());
            if (canvas) canvas->paint(list);
            benchmark::DoNotOptimize(list.items.data());
        }
    };
    // Once untimed, so that every picture of the phase has been rasterised, as in a window that has run a
    // while.
    play_phase();
    played = items = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        frames.restart();
        state.ResumeTiming();
        play_phase();
    }
    state.counters["frames"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
    state.counters["frame"] =
        benchmark::Counter(played, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (work != Work::step) state.counters["items"] = items / played;
}

void register_all() {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{540, 960}, {1080, 1920}};
    const std::pair<Phase, const char*> phases[] = {{Phase::first_seconds, "first_seconds"},
                                                    {Phase::walk, "walk"}};
    for (const auto& [phase, phase_name] : phases) {
        for (const Size& size : sizes) {
            const std::string where = std::string(phase_name) + "/" + std::to_string(size.width) + "x" +
                                      std::to_string(size.height);
            benchmark::RegisterBenchmark(("painted_frame/" + where).c_str(), frames, phase, Work::painted,
                                         size.width, size.height)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
        // Launching the level again takes far longer than these frames: a
        // fixed count of replays keeps the run short.
        benchmark::RegisterBenchmark((std::string("draw_list_frame/") + phase_name + "/540x960").c_str(),
                                     frames, phase, Work::draw_list, 540, 960)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark((std::string("game_step/") + phase_name).c_str(), frames, phase,
                                     Work::step, 540, 960)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    register_all();
    busiest_level();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(prefs_folder());
    return 0;
}

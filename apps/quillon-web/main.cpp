// quillon-web: the game in a web page. The page (web/index.html) holds the
// canvas; the browser backend (engine/backends/web) draws on it, plays its
// sound and keeps the preferences in localStorage. See docs/web.md.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/web/web_bridge.h"
#include "engine/backends/web/web_platform.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/json/record.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_layout.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/world/world.h"
#include "game/app/game_app.h"
#include "game/content/level_waiting.h"
#include "game/content/sim_services.h"
#include "game/content/sim_trace.h"
#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"

namespace {

using engine::json::Json;

// A stall (a background tab, a debugger) is not played as one long frame.
constexpr double kLongestFrame = 0.1;
// The most trace the page keeps for its test API.
constexpr std::size_t kTraceBytes = 4u << 20;

// The game in the page, with what the page's test API reads: the trace of
// what was shown, heard, loaded and saved, as the headless runner writes it.
class WebGame {
  public:
    // `custom_level`: the file of a level to play as a custom level (the
    // page writes the one its link carries there); none: the start scene.
    // The trace is kept in a string and the log goes to stderr through C
    // stdio: no stream in the page, so that the locale machinery behind the
    // streams stays out of its download.
    explicit WebGame(const std::optional<std::string>& custom_level)
        : trace_writer_([this](std::string_view line) {
              trace_.append(line);
              trace_ += '\n';
          }) {
        engine::WorldOptions options;
        options.content_dir = "/content";
        options.screen_size = Quillon::kGameScreen;
        options.audio = platform_.make_audio();
        options.preferences = std::make_unique<Quillon::RecordingPreferenceStore>(
            platform_.make_preferences(), [this](std::string_view key, std::string_view value) {
                const Json stored = Json::parse(value, nullptr, false);
                trace_writer_.write(now(), Json{{"type", "save"},
                                                {"key", key},
                                                {"value", stored.is_discarded() ? Json(value) : stored}});
            });
        app_ = std::make_unique<Quillon::GameApp>(std::move(options), [](engine::World& world) {
            world.log().add_sink([](engine::LogLevel level, std::string_view line) {
                if (level != engine::LogLevel::Info)
                    std::fprintf(stderr, "quillon: %.*s\n", static_cast<int>(line.size()), line.data());
            });
        });
        world_ = &app_->world();
        // The page fetches the menu's and each level's content when it is
        // first wanted: a load waits at the gate until it has arrived.
        world_->set_scene_gate(
            [](std::string_view scene) { return quillon_content_ready(std::string(scene).c_str()) != 0; });
        Quillon::GameApp::StartHooks hooks;
        hooks.after_load = [this] { watcher_.observe(*world_, trace_writer_); };
        if (custom_level) {
            // A refused level stops the page with the checker's message, as
            // a broken content folder would.
            app_->start_custom_level(Quillon::read_custom_level_file(*custom_level), "the level in the link",
                                     hooks);
        } else {
            app_->start({}, hooks);
        }
    }

    void frame() {
        app_->take_input(platform_);
        if (app_->resting()) {
            last_ = -1.0;
            return;
        }
        // The first frame after a rest counts as one frame: the time away is not played.
        const double seconds = emscripten_get_now() / 1000.0;
        const double elapsed = last_ < 0.0 ? 1.0 / 60.0 : std::clamp(seconds - last_, 0.0, kLongestFrame);
        last_ = seconds;
        app_->frame(static_cast<float>(elapsed));
        watcher_.observe(*world_, trace_writer_);
        keep_trace_bounded();
        platform_.present(app_->picture(platform_.drawable_size()));
    }

    void pointer(int kind, engine::Vec2 at) {
        using Kind = engine::WebPlatform::PointerKind;
        platform_.queue(kind == 0 ? Kind::press : kind == 1 ? Kind::move : Kind::release, at);
    }

    void back() { platform_.queue_back(); }
    // A hidden page sees no frames at all, so the clock restarts here too.
    void resting(bool resting) {
        platform_.set_resting(resting);
        last_ = -1.0;
    }

    const std::string& trace() const { return trace_; }

    // The scene, the level's state (won, failed, idle: waiting for the
    // player, playing; none outside a level), the hero's power, the saved
    // player record, the game clock and whether the game rests.
    const std::string& state() {
        Json state{
            {"scene", world_->scene_name()}, {"clock", world_->clock().time()}, {"resting", app_->resting()}};
        // The scene whose load waits for its content to arrive.
        const std::optional<std::string>& waiting = world_->scene_waiting();
        state["waiting"] = waiting ? Json(*waiting) : Json(nullptr);
        const Quillon::GameController* level = Quillon::GameController::instance.get();
        if (level == nullptr) {
            state["level"] = nullptr;
        } else if (level->is_win) {
            state["level"] = "won";
        } else if (level->over_) {
            state["level"] = "failed";
        } else {
            state["level"] = Quillon::level_waits_for_player(*world_) ? "idle" : "playing";
        }
        const Quillon::PlayerController* hero = level != nullptr ? level->player.get() : nullptr;
        state["power"] = hero != nullptr ? Json(hero->combat_effectiveness) : Json(nullptr);
        state["record"] = nullptr;
        if (const Quillon::Holder* holder = Quillon::Holder::instance.get()) {
            const auto stored = world_->preferences().get_string(holder->player_data.record_name());
            if (stored) state["record"] = Json::parse(*stored, nullptr, false);
            if (state["record"].is_discarded()) state["record"] = *stored;
        }
        state_text_ = state.dump();
        return state_text_;
    }

    // Where the shown object at `path` is on the canvas: the middle of a UI
    // element's rectangle, or a world object's position through the main
    // camera. Null when there is no such shown object.
    const std::string& screen_point(const std::string& path) {
        const engine::SceneObject* object = world_->find(path);
        Json point = nullptr;
        if (object != nullptr) {
            const engine::ScreenLayout layout = app_->pointer().layout();
            std::optional<engine::Vec2> at = engine::ui_centre_of(*world_, layout, *object);
            const engine::Camera* camera = world_->main_camera();
            if (!at && camera != nullptr)
                at = layout.game_to_window(camera->world_to_screen_point(object->transform().position()));
            if (at) point = Json{{"x", at->x}, {"y", at->y}};
        }
        point_text_ = point.dump();
        return point_text_;
    }

    // Whether a tap at the middle of the shown object at `path` reaches a
    // button of that object now: false while it is hidden or still coming
    // in (the start screen's button takes taps once its entrance is played).
    bool answers(const std::string& path) {
        const engine::SceneObject* object = world_->find(path);
        if (object == nullptr) return false;
        const engine::ScreenLayout layout = app_->pointer().layout();
        const std::optional<engine::Vec2> at = engine::ui_centre_of(*world_, layout, *object);
        if (!at) return false;
        const engine::Button* button = engine::button_at(*world_, layout, *at);
        return button != nullptr && &button->object() == object;
    }

    // Where the interface and the world are on the canvas: the game
    // screen's frame the interface lays out in, what the world fills, the
    // safe insets taken, and every shown button's rectangle as drawn.
    const std::string& layout() {
        const engine::ScreenLayout layout = app_->pointer().layout();
        auto rect = [](const engine::PixelRect& r) {
            return Json{{"x", r.position.x}, {"y", r.position.y}, {"width", r.size.x}, {"height", r.size.y}};
        };
        Json buttons = Json::array();
        for (const engine::UiElement& e : engine::lay_out_ui(*world_, layout, nullptr)) {
            const auto* button = e.object->get_component<engine::Button>();
            if (button == nullptr || !button->is_active_and_enabled() || e.group_alpha <= 0.0f) continue;
            engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
            for (const engine::Vec2 corner :
                 {e.rect_min, e.rect_max, engine::Vec2{e.rect_min.x, e.rect_max.y},
                  engine::Vec2{e.rect_max.x, e.rect_min.y}}) {
                const engine::Vec2 at = e.local_to_window.apply(engine::Vec3(corner)).xy();
                low = {std::min(low.x, at.x), std::min(low.y, at.y)};
                high = {std::max(high.x, at.x), std::max(high.y, at.y)};
            }
            Json entry = rect({low, high - low});
            entry["path"] = Quillon::object_path(*e.object);
            buttons.push_back(std::move(entry));
        }
        const engine::SafeInsets& i = layout.insets;
        layout_text_ =
            Json{{"frame", rect(layout.viewport)},
                 {"shown", rect(layout.shown)},
                 {"insets", {{"top", i.top}, {"right", i.right}, {"bottom", i.bottom}, {"left", i.left}}},
                 {"buttons", std::move(buttons)}}
                .dump();
        return layout_text_;
    }

  private:
    double now() const { return world_ ? world_->clock().time() : 0.0; }

    // A page left open for hours must not grow without end: past the bound
    // the older half of the trace is dropped, whole lines at a time.
    void keep_trace_bounded() {
        if (trace_.size() < kTraceBytes) return;
        const std::size_t cut = trace_.find('\n', trace_.size() / 2);
        trace_.erase(0, cut == std::string::npos ? trace_.size() : cut + 1);
    }

    std::string trace_;
    Quillon::TraceWriter trace_writer_;
    Quillon::WorldWatcher watcher_;
    engine::WebPlatform platform_;
    std::unique_ptr<Quillon::GameApp> app_;
    engine::World* world_ = nullptr;  // the app's
    double last_ = -1.0;
    std::string state_text_, point_text_, layout_text_;
};

// The page's one game: its entry points below are the exports the page calls.
WebGame* game = nullptr;

void run_frame(void*) {
    game->frame();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quillon_web_pointer(int kind, float x, float y) {
    if (game != nullptr) game->pointer(kind, {x, y});
}

// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void quillon_web_back() {
    if (game != nullptr) game->back();
}

// The page rests (1: hidden, or a phone turned on its side) or plays again (0).
EMSCRIPTEN_KEEPALIVE void quillon_web_resting(int resting) {
    if (game != nullptr) game->resting(resting != 0);
}

EMSCRIPTEN_KEEPALIVE const char* quillon_web_trace() {
    return game != nullptr ? game->trace().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* quillon_web_state() {
    return game != nullptr ? game->state().c_str() : "null";
}

EMSCRIPTEN_KEEPALIVE int quillon_web_answers(const char* path) {
    return game != nullptr && game->answers(path) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* quillon_web_layout() {
    return game != nullptr ? game->layout().c_str() : "null";
}

EMSCRIPTEN_KEEPALIVE const char* quillon_web_screen_point(const char* path) {
    return game != nullptr ? game->screen_point(path).c_str() : "null";
}
}

int main(int argc, char** argv) {
    // The page passes "--level-file FILE" for a level carried in its link.
    std::optional<std::string> custom_level;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--level-file") custom_level = argv[i + 1];
    try {
        game = new WebGame(custom_level);  // lives as long as the page
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon: the game cannot start: %s\n", e.what());
        return 2;
    }
    quillon_input_attach();
    // Frames come from requestAnimationFrame; main returns and the page goes on.
    emscripten_set_main_loop_arg(run_frame, nullptr, 0, 0);
    return 0;
}

/*
 * Plays parsed script steps against a live world. play() fixes one deadline on the world's clock
 * and passes each step to step(), which picks the action by kind. Taps and drags turn world points
 * into window points for the shared pointer, and frame_() then lets the game react. wait_until()
 * watches the world after each frame, and its timeout relies on frame_() advancing that same
 * clock.
 */
#include "apps/quillon/script_player.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/content/level_waiting.h"
#include "game/content/sim_trace.h"

namespace quillon_app {

namespace {

// Turns a wait in seconds into whole frames: 0.5 s becomes 30.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kIdleFrames = 60;

}  // namespace

std::vector<Quillon::ScriptStep> read_script_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Quillon::RunError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
    // and can be reported with the file's name.
    const engine::json::Json script = engine::json::Json::parse(text.str(), nullptr, false);
    if (script.is_discarded()) throw Quillon::RunError(file.string() + ": not valid JSON");
    return Quillon::read_script(script, file.string());
}

void ScriptPlayer::play(const std::vector<Quillon::ScriptStep>& steps, double max_seconds) {
    // One deadline serves the whole script: with the clock at 5 and a limit of 600 it is 605, and
    // long early steps leave less for later ones.
    const double deadline = world_.clock().time() + max_seconds;
    for (std::size_t i = 0; i < steps.size(); ++i) step(steps[i], "step " + std::to_string(i), deadline);
}

void ScriptPlayer::tap(engine::Vec2 at, const std::string& where) {
    const engine::Camera* camera = world_.main_camera();
    if (camera == nullptr) throw Quillon::RunError(where + ": the scene has no camera to tap through");
    const engine::Vec2 game = camera->world_to_screen_point({at.x, at.y, 0.0f});
    const engine::Vec2 window = pointer_.layout().game_to_window(game);
    // Press and release both come before the frame, so the game meets the whole tap in one frame.
    pointer_.press(window);
    pointer_.release(window);
    frame_();
}

void ScriptPlayer::step(const Quillon::ScriptStep& s, const std::string& where, double deadline) {
    using Kind = Quillon::ScriptStep::Kind;
    // Looked up only by the kinds that name an object, so a tap on a point needs no path.
    auto shown = [&]() -> engine::SceneObject& {
        engine::SceneObject* o = world_.find(s.path);
        if (o == nullptr) throw Quillon::RunError(where + ": no shown object \"" + s.path + "\"");
        return *o;
    };
    switch (s.kind) {
        case Kind::tap_object:
            return tap(shown().transform().position().xy(), where);
        case Kind::tap_point:
            return tap(s.point, where);
        case Kind::press: {
            auto* button = shown().get_component<engine::Button>();
            if (button == nullptr) throw Quillon::RunError(where + ": \"" + s.path + "\" is no button");
            button->click();
            return frame_();
        }
        case Kind::wait: {
            const auto frames = static_cast<long long>(std::llround(s.seconds / kFrame));
            // A wait cut short by the deadline returns quietly; only wait_until() reports a
            // timeout.
            for (long long i = 0; i < frames && world_.clock().time() < deadline; ++i) frame_();
            return;
        }
        case Kind::drag:
            return drag(s.path, s.to_path, where);
        case Kind::wait_until:
            return wait_until(s.goal, where, deadline);
    }
}

void ScriptPlayer::drag(const std::string& from, const std::string& to, const std::string& where) {
    auto centre = [&](const std::string& path) {
        const engine::SceneObject* o = world_.find(path);
        if (o == nullptr) throw Quillon::RunError(where + ": no shown object \"" + path + "\"");
        return o->transform().position().xy();
    };
    // Both ends are read before the first frame, so the path stays fixed even if the drag itself
    // moves either object.
    const engine::Vec2 start = centre(from), end = centre(to);
    for (const Quillon::DragFrame& f : Quillon::drag_frames(start, end)) {
        // Fetched anew for each drag frame, since the frame_() before it may have changed the
        // scene.
        const engine::Camera* camera = world_.main_camera();
        if (camera == nullptr) throw Quillon::RunError(where + ": the scene has no camera to touch through");
        const engine::Vec2 window =
            pointer_.layout().game_to_window(camera->world_to_screen_point({f.at.x, f.at.y, 0.0f}));
        switch (f.action) {
            case Quillon::DragFrame::Action::press:
                pointer_.press(window);
                break;
            case Quillon::DragFrame::Action::move:
                pointer_.move(window);
                break;
            case Quillon::DragFrame::Action::release:
                pointer_.release(window);
                break;
        }
        frame_();
    }
}

void ScriptPlayer::wait_until(Quillon::RunGoal goal, const std::string& where, double deadline) {
    // The runner's own watcher tells when the result screens are up; what it
    // would trace goes nowhere.
    std::ostream nowhere(nullptr);
    Quillon::TraceWriter trace(nowhere);
    Quillon::WorldWatcher watcher;
    // Observing once before the loop lets a goal that already holds return without playing a
    // frame.
    watcher.observe(world_, trace);
    int quiet = 0;
    while (true) {
        if (goal == Quillon::RunGoal::won && watcher.success_shown()) return;
        if (goal == Quillon::RunGoal::failed && watcher.failed_shown()) return;
        if (goal == Quillon::RunGoal::idle && quiet >= kIdleFrames) return;
        // Checked after the goals, so one reached on the very last frame still counts.
        if (world_.clock().time() >= deadline)
            throw Quillon::RunError(where + ": " + Quillon::name_of(goal) + " not reached in time");
        const std::uint64_t before = trace.play_lines();
        frame_();
        watcher.observe(world_, trace);
        // Quiet frames must be consecutive: a new play line after 59 of them sets the count back
        // to 0.
        quiet = trace.play_lines() == before && Quillon::level_waits_for_player(world_) ? quiet + 1 : 0;
    }
}

}  // namespace quillon_app

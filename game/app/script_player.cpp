/*
 * Plays a runner's script against a live world by turning its steps into pointer events and
 * frames. A tap, press or drag finds the named object among the shown ones, converts its position
 * to a window point, checks what a press there would land on, and only then presses. The world
 * advances in frame() alone, which also feeds the watcher that knows about wins and failures and
 * counts the quiet frames behind the idle goal. Waits repeat frame() until their end, the time
 * limit or the caller's stop. A step that cannot be done throws RunError, prefixed with the step's
 * label.
 */
#include "game/app/script_player.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/file_text.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ui_layout.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/world/world.h"
#include "game/content/level_waiting.h"
#include "game/content/sim_snapshot.h"

namespace Quillon {

namespace {

// The runner's "idle": the level waits for the player and nothing has been
// seen or heard for a second.
constexpr int kIdleFrames = 60;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool is_within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    // The walk starts at the object itself, so an object counts as within itself. A hit on a child
    // of the wanted object passes as a hit on the wanted one.
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->transform().parent())
        if (o == &ancestor) return true;
    return false;
}

// Clones keep their template's name, so "skinCount/skinItem#3" picks the
// fourth shown child of that name (counted from 0); a segment without "#N"
// is the first shown one.
engine::SceneObject* find_shown(const engine::World& world, const std::string& path) {
    // A plain path is looked up once: when the object found is hidden the answer is null, and no
    // shown namesake is searched for. The walk below, for paths with "#", passes over hidden
    // objects instead.
    if (path.find('#') == std::string::npos) {
        engine::SceneObject* o = world.find(path);
        return o != nullptr && o->active_in_hierarchy() ? o : nullptr;
    }
    engine::SceneObject* at = nullptr;
    for (std::size_t from = 0;;) {
        const std::size_t slash = path.find('/', from);
        // On the last segment `slash` is npos, and the huge length that results is cut by substr
        // to the end of the path.
        const std::string segment = path.substr(from, slash - from);
        const std::size_t hash = segment.find('#');
        const std::string name = segment.substr(0, hash);
        int wanted = 0;
        if (hash != std::string::npos) {
            const std::string count = segment.substr(hash + 1);
            // Six digits at most keep the number within 999999, so stoi cannot overflow. An empty
            // count, a sign or a letter makes the whole path match nothing.
            if (count.empty() || count.size() > 6 ||
                count.find_first_not_of("0123456789") != std::string::npos)
                return nullptr;
            wanted = std::stoi(count);
        }
        std::vector<engine::SceneObject*> candidates;
        if (at == nullptr) {
            for (const engine::ObjectRef& root : world.roots()) candidates.push_back(root.get());
        } else {
            for (int i = 0; i < at->transform().child_count(); ++i)
                candidates.push_back(at->transform().child(i));
        }
        engine::SceneObject* found = nullptr;
        for (engine::SceneObject* c : candidates) {
            // Hidden or differently named children are skipped before `wanted` is touched. With a
            // hidden skinItem followed by two shown ones, "skinItem#1" passes the first, counts 1
            // down to 0 on the second and picks the third.
            if (c == nullptr || c->name() != name || !c->active_in_hierarchy()) continue;
            if (wanted-- == 0) {
                found = c;
                break;
            }
        }
        if (found == nullptr) return nullptr;
        at = found;
        if (slash == std::string::npos) return at;
        from = slash + 1;
    }
}

}  // namespace

ScriptPlayer::ScriptPlayer(engine::World& world, engine::UiPointer& pointer, TraceWriter& trace,
                           Options options)
    : world_(world), pointer_(pointer), trace_(trace), options_(std::move(options)) {
    start_clock();
}

void ScriptPlayer::start_clock() {
    started_ = world_.clock().time();
}

bool ScriptPlayer::out_of_time() const {
    // Counted in the world's own clock, not real time. Standing exactly at the limit is already
    // out of time.
    return world_.clock().time() - started_ >= options_.max_seconds;
}

void ScriptPlayer::observe() {
    watcher_.observe(world_, trace_);
}

void ScriptPlayer::frame() {
    if (options_.before_frame) options_.before_frame();
    // Read after before_frame, so lines that hook writes do not break the quiet. Play lines from
    // the world, the watcher or after_frame do, since they fall before the comparison at the end.
    const std::uint64_t before = trace_.play_lines();
    world_.run_frame(kFrameSeconds);
    watcher_.observe(world_, trace_);
    if (options_.after_frame) options_.after_frame();
    // One noisy frame, or one in which the level is not waiting for the player, puts the count
    // back to 0; the idle goal needs an unbroken run.
    quiet_frames_ = trace_.play_lines() == before && level_waits_for_player(world_) ? quiet_frames_ + 1 : 0;
}

bool ScriptPlayer::reached(RunGoal goal) const {
    switch (goal) {
        case RunGoal::won:
            return watcher_.success_shown();
        case RunGoal::failed:
            return watcher_.failed_shown();
        case RunGoal::idle:
            return quiet_frames_ >= kIdleFrames;
    }
    return false;
}

namespace {

std::string seconds_text(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

void ScriptPlayer::wait_until(RunGoal goal, const std::string& where) {
    // Quiet from earlier steps does not count: an idle wait always plays its own 60 frames. A win
    // or failure already shown, by contrast, ends the wait without a frame.
    quiet_frames_ = 0;
    while (!reached(goal)) {
        // The goal is tested first, so one reached on the very last frame in time is a success and
        // not a timeout.
        if (out_of_time()) {
            throw RunError(where + ": " + name_of(goal) + " not reached within " +
                           seconds_text(options_.max_seconds) + " s");
        }
        frame();
        if (stop_now()) return;
    }
}

bool ScriptPlayer::stop_now() {
    // The answer sticks: once true, the caller is not asked again until set_stop clears the flag.
    if (!stopped_ && stop_ && stop_()) stopped_ = true;
    return stopped_;
}

void ScriptPlayer::wait(double seconds, const std::string& where) {
    // Counted as a double: a frame count of a very long wait does not fit an
    // integer, and the run's time limit ends it long before.
    const double frames = std::round(seconds / kFrameSeconds);
    // A wait of 0.5 s comes to 30 frames. One of 0.005 s is 0.3 of a frame, rounds to 0 and plays
    // nothing.
    for (double played = 0; played < frames; ++played) {
        if (out_of_time()) {
            throw RunError(where + ": a wait of " + seconds_text(seconds) + " s runs past the run's " +
                           seconds_text(options_.max_seconds) + " s");
        }
        frame();
        if (stop_now()) return;
    }
}

void ScriptPlayer::play(const std::vector<ScriptStep>& steps, const std::string& label) {
    // Steps are numbered from 0 in messages. The stop flag is raised only inside waits, so a tap,
    // press or drag is never cut short by it.
    for (std::size_t i = 0; i < steps.size() && !stopped_; ++i)
        play(steps[i], label + " " + std::to_string(i));
}

void ScriptPlayer::play(const ScriptStep& step, const std::string& where) {
    switch (step.kind) {
        case ScriptStep::Kind::tap_object: {
            engine::SceneObject& target = shown_object(step.path, where);
            const engine::Vec2 at = target.transform().position().xy();
            // Both checks come before the press, so a tap that is refused leaves the game
            // untouched.
            const engine::Vec2 window = window_point_of(at, where);
            const engine::PressTarget lands = check_pointer_reaches(window, quoted(step.path), where);
            check_world_hit(at, target, step.path, where);
            return tap_at(window, lands);
        }
        case ScriptStep::Kind::tap_point: {
            // A bare point names no object, so nothing is asked about what the world holds there;
            // only the screen edge, adverts and buttons can refuse it.
            const engine::Vec2 window = window_point_of(step.point, where);
            return tap_at(window, check_pointer_reaches(window, "the point", where));
        }
        case ScriptStep::Kind::press:
            return press_button(step.path, where);
        case ScriptStep::Kind::drag:
            return drag(step.path, step.to_path, where);
        case ScriptStep::Kind::wait:
            return wait(step.seconds, where);
        case ScriptStep::Kind::wait_until:
            return wait_until(step.goal, where);
        case ScriptStep::Kind::snapshot:
            return snapshot(step.path);
    }
}

engine::SceneObject& ScriptPlayer::shown_object(const std::string& path, const std::string& where) const {
    engine::SceneObject* o = find_shown(world_, path);
    if (o == nullptr) throw RunError(where + ": no shown object " + quoted(path));
    return *o;
}

engine::Vec2 ScriptPlayer::window_point_of(engine::Vec2 world_point, const std::string& where) const {
    const engine::Camera* camera = world_.main_camera();
    if (camera == nullptr) throw RunError(where + ": the scene has no camera to touch through");
    // Two conversions in a row: the camera turns the world point into game pixels, and the
    // pointer's layout turns those into window pixels. The depth is taken as 0.
    return pointer_.layout().game_to_window(
        camera->world_to_screen_point({world_point.x, world_point.y, 0.0f}));
}

// A press anywhere on the game reaches the world; one that lands on a button
// clicks it as well, which a tap meant for the map must not.
engine::PressTarget ScriptPlayer::check_pointer_reaches(engine::Vec2 window_point, const std::string& what,
                                                        const std::string& where) const {
    const engine::PressTarget target = pointer_.target_at(window_point);
    switch (target.kind) {
        case engine::PressTarget::Kind::outside:
            throw RunError(where + ": " + what + " lies off the screen");
        case engine::PressTarget::Kind::advert:
            throw RunError(where + ": a simulated advert is on top of " + what);
        case engine::PressTarget::Kind::interface:
            // A part of the interface that is no button is let through, and the caller passes the
            // result on to press_at unchanged.
            if (target.button != nullptr) {
                throw RunError(where + ": " + what + " is under the button " +
                               quoted(object_path(target.button->object())));
            }
            return target;
        case engine::PressTarget::Kind::world:
            return target;
    }
    return target;
}

void ScriptPlayer::check_world_hit(engine::Vec2 world_point, const engine::SceneObject& wanted,
                                   const std::string& path, const std::string& where) const {
    std::string there;
    for (const engine::BoxCollider* collider : world_.physics().overlap_point(world_point)) {
        // One matching collider is enough, even when others overlap it at that point. The first
        // stranger is kept only to be named in the error.
        if (is_within(collider->object(), wanted)) return;
        if (there.empty()) there = quoted(object_path(collider->object()));
    }
    throw RunError(where + ": a tap at the centre of " + quoted(path) + " touches " +
                   (there.empty() ? std::string("nothing") : there) + ", not it");
}

void ScriptPlayer::tap_at(engine::Vec2 window_point, const engine::PressTarget& lands) {
    // Press and release both happen before the frame, so the world meets the complete tap in a
    // single frame.
    pointer_.press_at(window_point, lands);
    pointer_.release(window_point);
    frame();
}

void ScriptPlayer::press_button(const std::string& path, const std::string& where) {
    engine::SceneObject& object = shown_object(path, where);
    // The button must sit on the named object itself; one on a child or parent does not count.
    const engine::Button* button = object.get_component<engine::Button>();
    if (button == nullptr) throw RunError(where + ": " + quoted(path) + " is no button");
    const std::optional<engine::Vec2> centre = engine::ui_centre_of(world_, pointer_.layout(), object);
    if (!centre) throw RunError(where + ": " + quoted(path) + " is not drawn on any canvas");
    // Here a hit on the bare world is an error, the reverse of a tap. An interface hit passes when
    // it is this button or something within the object, such as a label drawn over it.
    const engine::PressTarget target = pointer_.target_at(*centre);
    switch (target.kind) {
        case engine::PressTarget::Kind::outside:
            throw RunError(where + ": " + quoted(path) + " lies off the screen");
        case engine::PressTarget::Kind::advert:
            throw RunError(where + ": a simulated advert is on top of " + quoted(path));
        case engine::PressTarget::Kind::world:
            throw RunError(where + ": " + quoted(path) + " takes no presses (nothing is there to press)");
        case engine::PressTarget::Kind::interface:
            break;
    }
    // A button that does not answer (spent, disabled) is pressed all the same,
    // as a finger would, and nothing comes of it.
    if (target.button != button && !is_within(*target.object, object))
        throw RunError(where + ": " + quoted(path) + " is covered by " + quoted(object_path(*target.object)) +
                       " at its centre");
    tap_at(*centre, target);
}

// Each point goes through the camera as it stands in that frame.
void ScriptPlayer::drag(const std::string& from, const std::string& to, const std::string& where) {
    engine::SceneObject& start = shown_object(from, where);
    const engine::Vec2 start_at = start.transform().position().xy();
    // Both ends are fixed as world points before the first frame, so an object that moves during
    // the drag does not bend its path.
    const engine::Vec2 end_at = shown_object(to, where).transform().position().xy();
    bool pressed = false;
    for (const DragFrame& f : drag_frames(start_at, end_at)) {
        const engine::Vec2 window = window_point_of(f.at, where);
        switch (f.action) {
            case DragFrame::Action::press: {
                const engine::PressTarget lands = check_pointer_reaches(window, quoted(from), where);
                // Only the press is checked for what lies under it. Moves and the release may pass
                // over anything, as long as the camera can place them.
                check_world_hit(f.at, start, from, where);
                pointer_.press_at(window, lands);
                pressed = true;
                break;
            }
            case DragFrame::Action::move:
                pointer_.move(window);
                break;
            case DragFrame::Action::release:
                pointer_.release(window);
                break;
        }
        frame();
    }
    if (!pressed) throw RunError(where + ": the drag from " + quoted(from) + " never pressed");
}

// Plays no frame and touches nothing: the run goes on as if it had not looked.
void ScriptPlayer::snapshot(const std::string& label) {
    // Read once, so the lines of one snapshot carry the same time.
    const double t = world_.clock().time();
    for (const engine::json::Json& line : snapshot_lines(world_, pointer_, label)) trace_.write(t, line);
}

std::vector<ScriptStep> read_script_file(const std::filesystem::path& file) {
    const engine::FileText read = engine::read_file_text(file);
    if (!read.text) throw RunError(file.string() + ": " + read.problem);
    // Parsing is told not to throw; bad JSON comes back as a discarded value, which lets the error
    // name the file.
    const engine::json::Json script = engine::json::Json::parse(*read.text, nullptr, false);
    if (script.is_discarded()) throw RunError(file.string() + ": not valid JSON");
    return read_script(script, file.string());
}

}  // namespace Quillon

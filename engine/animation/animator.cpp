/*
 * Plays clips on an object by moving a time position forward, posing the target objects and then
 * sending the events that were passed. play() selects a state and resets the position; advance()
 * moves it, splitting a frame at the end of each loop. Poses go on before events, so handlers see
 * the object as it stands at that moment. Handlers may change or destroy the animator, so the code
 * after an event call relies on what fire_events() returns.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/animation/animation_clip_library.h"
#include "engine/animation/fade_group.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace engine {
namespace {

// A frame far longer than a looping clip must not spin through every lap.
constexpr int kMaximumLapsPerAdvance = 64;

// The rest of the message is the state name: "play:open" plays "open".
constexpr std::string_view kPlayMessage = "play:";

// A fade group fades everything below it; without one the object's own
// pictures and texts fade.
void apply_alpha(SceneObject& target, float alpha) {
    if (auto* fade = target.get_component<FadeGroup>()) {
        fade->alpha = alpha;
        return;
    }
    for (Image* image : target.get_components<Image>()) image->color.a = alpha;
    for (Text* text : target.get_components<Text>()) text->color.a = alpha;
}

}  // namespace

void Animator::load_clips() {
    // `states` is a public field that may change at any time, so it is compared with the list last
    // loaded.
    if (loaded_ && loaded_states_ == states) return;
    std::vector<AnimationClip> added;
    // Clips past the loaded states came from add_clip() and are carried over: with two loaded
    // states and three clips, the third is kept. Clips of `states` are copied afresh, without
    // changes made to their events.
    if (loaded_)
        added.assign(clips_.begin() + static_cast<std::ptrdiff_t>(loaded_states_.size()), clips_.end());
    clips_.clear();
    AnimationClipLibrary& library = world().service<AnimationClipLibrary>();
    for (const std::string& name : states) {
        if (const AnimationClip* clip = library.find(name)) {
            clips_.push_back(*clip);
        } else {
            // Keeps the positions of `states` and their clips in step; the
            // library has logged what is wrong with the file.
            clips_.emplace_back();
        }
    }
    for (AnimationClip& clip : added) clips_.push_back(std::move(clip));
    loaded_states_ = states;
    loaded_ = true;
    // Positions may have shifted, so the current state is searched for again by name. If it is
    // gone the index stays -1 and the next advance() stops playback.
    current_index_ = -1;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (!current_.empty() && clips_[i].name == current_) {
            current_index_ = static_cast<int>(i);
            break;
        }
    }
}

const std::vector<AnimationClip>& Animator::clips() {
    load_clips();
    return clips_;
}

AnimationClip* Animator::find_clip(std::string_view name) {
    load_clips();
    for (AnimationClip& clip : clips_) {
        if (!clip.name.empty() && clip.name == name) return &clip;
    }
    return nullptr;
}

void Animator::add_clip(AnimationClip clip) {
    // Loading first matters: the first load clears the list without saving what it holds, and
    // later ones take everything after the clips of `states` as added.
    load_clips();
    clips_.push_back(std::move(clip));
}

bool Animator::play(std::string_view state) {
    load_clips();
    int index = -1;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        // An empty name marks a slot whose clip could not be read, so it never matches, not even a
        // request for "".
        if (!clips_[i].name.empty() && clips_[i].name == state) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        world().log().warning("animator on \"" + object().name() + "\" has no state \"" + std::string(state) +
                              "\"");
        return false;
    }
    current_ = std::string(state);
    current_index_ = index;
    time_ = 0.0f;
    loops_done_ = 0;
    playing_ = true;
    at_run_start_ = true;
    // Counts replays of the same state too, so a handler that restarts its own clip still ends the
    // event round in progress.
    ++play_count_;
    apply_pose(0.0f);
    return true;
}

const AnimationClip* Animator::current_clip() const {
    if (current_index_ < 0 || current_index_ >= static_cast<int>(clips_.size())) return nullptr;
    return &clips_[static_cast<std::size_t>(current_index_)];
}

float Animator::normalized_time() const {
    const AnimationClip* clip = current_clip();
    if (clip == nullptr) return 0.0f;
    // With no length to divide by, a clip reads as at its start while playing and at its end
    // afterwards.
    if (clip->length <= 0.0f) return playing_ ? 0.0f : 1.0f;
    return static_cast<float>(loops_done_) + time_ / clip->length;
}

void Animator::start() {
    if (!default_state.empty() && play_count_ == 0) play(default_state);
}

bool Animator::on_message(std::string_view name) {
    if (!name.starts_with(kPlayMessage)) return false;
    // An unknown state still counts as handled; play() logs it.
    play(name.substr(kPlayMessage.size()));
    return true;
}

bool Animator::on_message_with(std::string_view name, std::string_view argument) {
    if (name != "play") return false;
    play(argument);
    return true;
}

void Animator::animate() {
    advance(unscaled_time ? world().clock().real_delta() : world().clock().delta());
}

void Animator::advance(float seconds) {
    if (!playing_) return;
    seconds = std::max(seconds, 0.0f);
    for (int lap = 0; lap < kMaximumLapsPerAdvance; ++lap) {
        // Looked up again on every lap, since a handler that adds clips can move the storage the
        // pointer refers to.
        const AnimationClip* clip = current_clip();
        if (clip == nullptr) {
            playing_ = false;
            return;
        }
        const float from = time_;
        const float target = time_ + seconds;
        // Events at time 0 are included only in the first advance of a run. Later ones exclude
        // their starting time, so an event at 0.5 s does not fire twice when one frame ends and
        // the next begins there.
        const bool include_from = std::exchange(at_run_start_, false);
        if (!clip->loop || target < clip->length) {
            time_ = std::min(target, clip->length);
            // Cleared before the events fire, so that a handler's play() is not undone afterwards.
            if (!clip->loop && time_ >= clip->length) playing_ = false;
            apply_pose(time_);
            fire_events(from, time_, include_from);
            return;
        }
        // The run ends inside this advance: its last events, then a new run.
        const float length = clip->length;
        time_ = length;
        apply_pose(time_);
        // On false this animator may be gone, so nothing of it may be touched here.
        if (!fire_events(from, length, include_from)) return;
        // For a 1 s loop at 0.9 s, a 0.3 s frame first finishes the run, then spends the remaining
        // 0.2 s on the next lap. normalized_time() then gives 1.2. The copied length is used
        // because `clip` may no longer be valid after the handlers.
        seconds = target - length;
        time_ = 0.0f;
        ++loops_done_;
        at_run_start_ = true;
    }
    // Laps beyond the limit are dropped: the clip goes on from where it stands.
    apply_pose(time_);
}

bool Animator::fire_events(float from, float to, bool include_from) {
    const AnimationClip* clip = current_clip();
    if (clip == nullptr) return true;
    // Names are copied out before any call, because a handler may clear or extend the event list
    // being read.
    std::vector<std::string> due;
    for (const ClipEvent& event : clip->events) {
        const bool after_start = include_from ? event.time >= from : event.time > from;
        if (after_start && event.time <= to) due.push_back(event.function);
    }
    const Ref<Animator> self(this);
    const std::uint64_t run = play_count_;
    for (const std::string& function : due) {
        object().send_message(function);
        // A handler may destroy this animator or its object, disable it, or play another state.
        if (!self || !enabled() || play_count_ != run) return false;
    }
    return true;
}

void Animator::apply_pose(float time) {
    const AnimationClip* clip = current_clip();
    if (clip == nullptr) return;
    for (const ClipTrack& track : clip->tracks) {
        SceneObject* target = track.path.empty() ? &object() : transform().find(track.path);
        // A path that finds no child is skipped silently, and the other tracks still apply.
        if (target == nullptr || !track.applies_at(time)) continue;
        const Vec3 value = track.sample(time);
        switch (track.property) {
            case ClipProperty::LocalPosition:
                target->transform().set_local_position(value);
                break;
            case ClipProperty::LocalScale:
                target->transform().set_local_scale(value);
                break;
            case ClipProperty::Alpha:
                apply_alpha(*target, value.x);
                break;
            case ClipProperty::Active:
                // Set only on a real change; 0.5 separates hidden from shown.
                if (target->active_self() != (value.x >= 0.5f)) target->set_active(value.x >= 0.5f);
                break;
        }
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays named states (clips) on its object: property tracks move, scale and
// fade the object and its children, and events call named handlers on the
// components of the animator's own object. The states are the clips named in
// `states`, read from content/animations/ when first needed; each animator
// keeps its own copies. Advances in animate(), with scaled time unless
// `unscaled_time` is set (screens that must run while the game is paused).
class Animator : public ComponentOf<Animator> {
  public:
    std::vector<std::string> states;  // clip names
    bool unscaled_time = false;
    std::string default_state;  // played when the animator starts, unless a state was played before

    template <class V>
    void visit_fields(V& v) {
        v("states", states);
        v("unscaled_time", unscaled_time);
        v("default_state", default_state);
    }

    // Starts the state from its beginning and puts its first pose on at once.
    // A state the animator does not have is logged and changes nothing.
    bool play(std::string_view state);
    // The state played last (also once it has ended); empty before any.
    const std::string& current_state() const { return current_; }
    // Playback position in lengths of the current clip: 0 at the start, 1 at
    // the end of a single play; a looping clip counts on (2.5 = half-way
    // through its third run).
    float normalized_time() const;
    // True while the current state is running: a looping state until another
    // is played, a single play until it has reached its end.
    bool is_playing() const { return playing_; }

    // This animator's own clip of that name (first match), to read or to
    // change its events; nullptr when it has none.
    AnimationClip* find_clip(std::string_view name);
    const std::vector<AnimationClip>& clips();
    // A clip made in code rather than read from content (added after those of `states`).
    void add_clip(AnimationClip clip);

    // Advances by `seconds` as a frame would; animate() calls it with the
    // frame's delta. Events whose time is passed fire in time order.
    void advance(float seconds);

  private:
    void start() override;
    void animate() override;
    // "play:<state>" plays that state, so that a button wired in the scene
    // (engine::ButtonCall) can open or close a panel through its animator.
    bool on_message(std::string_view name) override;
    // "play" with the state's name as the argument, the same for a ButtonCall
    // with an argument.
    bool on_message_with(std::string_view name, std::string_view argument) override;
    void load_clips();
    const AnimationClip* current_clip() const;
    // Fires the current clip's events in [from, to] (or (from, to] unless
    // `include_from`); false when a handler played another state, or disabled
    // or destroyed this animator, so the caller must stop.
    bool fire_events(float from, float to, bool include_from);
    void apply_pose(float time);

    std::vector<AnimationClip> clips_;
    std::vector<std::string> loaded_states_;
    bool loaded_ = false;
    std::string current_;
    int current_index_ = -1;
    float time_ = 0.0f;  // within the current run of the clip
    int loops_done_ = 0;
    bool playing_ = false;
    bool at_run_start_ = false;     // events at the very start of a run have not fired yet
    std::uint64_t play_count_ = 0;  // tells a handler's play() apart from the run in progress
};

}  // namespace engine

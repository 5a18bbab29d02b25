#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/figures/figure_pose.h"
#include "engine/figures/rig.h"

namespace engine {

// What a completion handler hears: which track, which animation, and the
// handler's own token, so that it can unsubscribe itself.
struct FigureCompletion {
    int track = 0;
    std::string_view animation;
    int loops = 0;  // passes completed so far by this play (1 for a single play)
    std::uint64_t token = 0;
};

// One track's animation.
struct FigureTrack {
    const RigAnimation* animation = nullptr;  // null: the track is empty
    bool loop = false;
    float time = 0.0f;       // within the current pass
    int loops = 0;           // passes completed
    bool finished = false;   // a single play that reached its end and holds its last pose
    std::uint64_t play = 0;  // tells one play from the next
};

// A skeletal figure: a rig from content/figures/, posed every frame by the
// animations on its tracks. Track 0 is the one the game uses; higher tracks
// override the channels they animate.
//
// Settings (kept by clones): the rig, the initial skin, the starting
// animation `animation_name` with the `loop` flag, and the time scale.
// Re-initialising rebuilds the figure from them: rest pose, initial skin, no
// subscriptions, and the starting animation (if any) on track 0.
//
// Completion: each subscribed handler hears when an animation on a track
// completes: a single play at its end, a looping one at the end of every pass.
// A frame that crosses several pass ends notifies once per pass, so the count
// does not depend on the frame rate; it stops early if a handler replaces the
// animation. Handlers subscribed during a notification hear the next one; a
// handler may unsubscribe itself or others, re-initialise the figure, or
// destroy its object.
//
// Every animation started on a track is told to the world's FigurePlays
// (engine/figures/figure_plays.h), for a runner that traces them.
class Figure : public ComponentOf<Figure> {
  public:
    using CompletionHandler = std::function<void(const FigureCompletion&)>;

    Figure() = default;
    explicit Figure(std::string rig_name) : rig_name_(std::move(rig_name)) {}
    // A clone copies the settings only; it builds its own state when created.
    Figure(const Figure& other);

    // ---- Settings -----------------------------------------------------------
    const std::string& rig_name() const { return rig_name_; }
    // Changing the rig of a figure that has been built re-initialises it.
    void set_rig(std::string rig_name);
    const std::string& initial_skin() const { return initial_skin_; }
    // Takes effect when the figure is (re-)initialised.
    void set_initial_skin(std::string skin) { initial_skin_ = std::move(skin); }
    bool loop() const { return loop_; }
    // For later plays through set_animation_name; the running play keeps its own.
    void set_loop(bool loop) { loop_ = loop; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }

    // The current-animation setting. Setting a name plays it on track 0 with
    // the figure's loop flag, unless that name is already playing there (then
    // the play goes on and takes the loop flag). An empty name clears track 0.
    const std::string& animation_name() const { return animation_name_; }
    void set_animation_name(std::string_view name);

    // ---- Playing ------------------------------------------------------------
    // Starts `name` on `track` from its beginning. A name the rig lacks is
    // logged and changes nothing; returns whether it plays.
    bool play(int track, std::string_view name, bool loop);
    // Empties the track at once, without a completion; the channels it moved return to rest.
    void clear_track(int track);
    void clear_tracks();
    void reinitialise();
    // Sets the look now (the initial skin is not changed). An empty name
    // shows the rig's own sprites; a name the rig lacks is logged and changes nothing.
    bool set_skin(std::string_view skin);
    const std::string& skin() const { return skin_; }

    std::uint64_t subscribe_complete(CompletionHandler handler);
    // Harmless for a token that is no longer subscribed.
    void unsubscribe(std::uint64_t token);
    std::size_t subscriber_count() const { return subscriptions_.size(); }

    // Moves every track on by `seconds` times the figure's time scale and
    // notifies completions; animate() calls it with the frame's scaled step.
    void advance(float seconds);

    // ---- Reading --------------------------------------------------------------
    const Rig& rig();
    const FigureTrack* track(int track) const;
    // The name of the animation on the track, or "" when it is empty.
    std::string_view current_animation(int track = 0) const;
    bool has_animation(std::string_view name);

    // The pose now; bones are in the figure's space (its object's local space).
    const SkeletonPose& pose();
    Affine bone_to_world(int bone);
    // The parts to draw now, with corners in world space (screen space for a UiFigure).
    std::vector<DrawnPart> drawn_parts();
    // Whether a renderer draws this figure on a canvas instead of in the world.
    virtual bool in_screen_space() const { return false; }

  protected:
    void awake() override;
    void animate() override;
    void on_destroy() override;

  private:
    struct Subscription {
        std::uint64_t token;
        CompletionHandler handler;
    };

    void ensure_initialised();
    std::string describe() const;
    FigureTrack& track_slot(int track);
    // Notifies one completion; false if the figure was destroyed meanwhile.
    bool notify(int track, const FigureTrack& state);

    // Settings
    std::string rig_name_;
    std::string initial_skin_;
    std::string animation_name_;
    bool loop_ = false;
    float time_scale_ = 1.0f;

    // State
    bool initialised_ = false;
    std::shared_ptr<const Rig> rig_;
    std::string skin_;
    const RigSkin* skin_data_ = nullptr;
    std::vector<FigureTrack> tracks_;
    std::vector<Subscription> subscriptions_;
    std::uint64_t next_token_ = 1;
    std::uint64_t next_play_ = 1;
    SkeletonPose pose_;
    bool pose_dirty_ = true;
};

}  // namespace engine

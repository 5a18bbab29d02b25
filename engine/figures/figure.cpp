/*
 * Plays a rig's animations on numbered tracks, turns them into a pose and tells subscribers when a
 * pass ends. The built state appears on first use, through ensure_initialised() and
 * reinitialise(). Each frame animate() hands the clock's step to advance(), which moves the track
 * times, marks the pose dirty and calls notify(). The pose is computed later, when pose() is read.
 * Handlers may change tracks, subscriptions or the figure itself, so whatever is held across a
 * notify() call must be checked again afterwards.
 */
#include "engine/figures/figure.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/figures/figure_plays.h"
#include "engine/figures/figure_rig_library.h"
#include "engine/world/world.h"

namespace engine {

namespace {
// Tracks beyond this are refused: a runaway index should not allocate.
constexpr int kMaximumTracks = 8;
}  // namespace

// Token and play counters start again at 1 in the clone, so a token obtained from the source must
// not be used here: it could match another subscription.
Figure::Figure(const Figure& other)
    : ComponentOf<Figure>(other),
      rig_name_(other.rig_name_),
      initial_skin_(other.initial_skin_),
      animation_name_(other.animation_name_),
      loop_(other.loop_),
      time_scale_(other.time_scale_) {}

void Figure::awake() {
    ensure_initialised();
}

void Figure::animate() {
    advance(world().clock().delta());
}

void Figure::on_destroy() {
    // Handlers often capture their own components; none may run after this.
    subscriptions_.clear();
}

void Figure::ensure_initialised() {
    if (!initialised_) reinitialise();
}

std::string Figure::describe() const {
    return "figure \"" + object().name() + "\" (rig \"" + rig_name_ + "\")";
}

void Figure::set_rig(std::string rig_name) {
    rig_name_ = std::move(rig_name);
    if (initialised_) reinitialise();
}

void Figure::reinitialise() {
    // Set before the rest because set_skin() and play() below call ensure_initialised(), which
    // would otherwise re-enter this function without end.
    initialised_ = true;
    rig_ = world().service<FigureRigLibrary>().rig(rig_name_);
    subscriptions_.clear();
    // next_play_ and next_token_ are left running, so an advance() or notify() still on the stack
    // cannot mistake a new play or subscription for an old one.
    tracks_.clear();
    skin_.clear();
    // Points into the previous rig, which the assignment to rig_ may have released.
    skin_data_ = nullptr;
    pose_dirty_ = true;
    if (!initial_skin_.empty()) set_skin(initial_skin_);
    if (!animation_name_.empty()) play(0, animation_name_, loop_);
}

const Rig& Figure::rig() {
    ensure_initialised();
    return *rig_;
}

bool Figure::has_animation(std::string_view name) {
    return rig().find_animation(name) != nullptr;
}

bool Figure::set_skin(std::string_view skin) {
    ensure_initialised();
    const RigSkin* found = nullptr;
    if (!skin.empty()) {
        found = rig_->find_skin(skin);
        if (found == nullptr) {
            world().log().error(describe() + ": no skin \"" + std::string(skin) + "\"");
            return false;
        }
    }
    // The pose is not marked dirty: a skin matters only to draw_parts(), which reads skin_data_ on
    // every call.
    skin_ = std::string(skin);
    skin_data_ = found;
    return true;
}

// Grows the list up to the track, so playing on track 2 first also creates empty tracks 0 and 1.
// The caller checks the range beforehand. Growth can move the slots, which invalidates references
// to them.
FigureTrack& Figure::track_slot(int track) {
    if (tracks_.size() <= static_cast<std::size_t>(track))
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

bool Figure::play(int track, std::string_view name, bool loop) {
    ensure_initialised();
    if (track < 0 || track >= kMaximumTracks) {
        world().log().error(describe() + ": no track " + std::to_string(track));
        return false;
    }
    const RigAnimation* animation = rig_->find_animation(name);
    if (animation == nullptr) {
        world().log().error(describe() + ": no animation \"" + std::string(name) + "\"");
        return false;
    }
    FigureTrack& slot = track_slot(track);
    // The new play number lets advance() notice a restart even when the same animation is played
    // again.
    slot = FigureTrack{animation, loop, 0.0f, 0, false, next_play_++};
    pose_dirty_ = true;
    world().service<FigurePlays>().report(FigurePlay{*this, track, animation->name, loop});
    return true;
}

void Figure::set_animation_name(std::string_view name) {
    ensure_initialised();
    if (name.empty()) {
        animation_name_.clear();
        clear_track(0);
        return;
    }
    // Checked before the setting is stored, so a name this rig lacks leaves both the setting and
    // the running play as they were.
    if (rig_->find_animation(name) == nullptr) {
        world().log().error(describe() + ": no animation \"" + std::string(name) + "\"");
        return;
    }
    animation_name_ = std::string(name);
    if (!tracks_.empty()) {
        FigureTrack& current = tracks_[0];
        // A finished single play does not count as playing, so setting its name again restarts it.
        if (current.animation != nullptr && current.animation->name == name && !current.finished) {
            current.loop = loop_;
            return;
        }
    }
    play(0, name, loop_);
}

void Figure::clear_track(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    // The slot is emptied rather than erased, which keeps higher tracks at their indices. Its play
    // number becomes 0, which play() never assigns, so a pass loop in advance() stops.
    tracks_[static_cast<std::size_t>(track)] = FigureTrack{};
    pose_dirty_ = true;
}

void Figure::clear_tracks() {
    tracks_.clear();
    pose_dirty_ = true;
}

const FigureTrack* Figure::track(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    const FigureTrack& slot = tracks_[static_cast<std::size_t>(track)];
    return slot.animation != nullptr ? &slot : nullptr;
}

std::string_view Figure::current_animation(int track) const {
    const FigureTrack* slot = this->track(track);
    return slot != nullptr ? std::string_view(slot->animation->name) : std::string_view();
}

std::uint64_t Figure::subscribe_complete(CompletionHandler handler) {
    const std::uint64_t token = next_token_++;
    subscriptions_.push_back({token, std::move(handler)});
    return token;
}

void Figure::unsubscribe(std::uint64_t token) {
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.token == token; });
}

bool Figure::notify(int track, const FigureTrack& state) {
    Ref<Figure> alive(this);
    // The handlers of this moment; each is looked up again before its turn,
    // since an earlier one may have unsubscribed it (or re-initialised us).
    std::vector<std::uint64_t> tokens;
    tokens.reserve(subscriptions_.size());
    for (const Subscription& s : subscriptions_) tokens.push_back(s.token);
    // Copied because a handler may re-initialise the figure and release the rig that owns the
    // name. Handlers receive a view of this copy, valid only during the call.
    const std::string animation = state.animation->name;
    const int loops = state.loops;
    for (std::uint64_t token : tokens) {
        auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                               [&](const Subscription& s) { return s.token == token; });
        if (it == subscriptions_.end()) continue;
        // A copy: a handler that unsubscribes itself would otherwise destroy
        // the function it is running in.
        CompletionHandler handler = it->handler;
        handler(FigureCompletion{track, animation, loops, token});
        if (!alive) return false;
    }
    return true;
}

void Figure::advance(float seconds) {
    ensure_initialised();
    const float step = seconds * time_scale_;
    // A paused clock or a time scale of 0 ends here, so no completion is notified, not even for a
    // zero-length animation.
    if (step <= 0.0f) return;
    Ref<Figure> alive(this);
    // The size is read again each round: a play that a handler starts on a higher track is moved
    // by this same step, one on this or a lower track from the next call.
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        FigureTrack& slot = tracks_[t];
        if (slot.animation == nullptr || slot.finished) continue;
        pose_dirty_ = true;
        const std::uint64_t play = slot.play;
        const float duration = slot.animation->duration;
        slot.time += step;
        if (!slot.loop) {
            if (slot.time < duration) continue;
            // Clamped so that the pose holds the last moment however far the step overshot.
            slot.time = duration;
            slot.finished = true;
            ++slot.loops;
            // A copy, since a handler may resize or clear tracks_ while notify() is using it.
            const FigureTrack state = slot;
            if (!notify(static_cast<int>(t), state)) return;
            continue;
        }
        // Handlers may replay, clear or re-initialise: re-read the slot after each.
        while (t < tracks_.size() && tracks_[t].play == play && tracks_[t].loop &&
               tracks_[t].time >= duration) {
            FigureTrack& looping = tracks_[t];
            // Taken off before notifying, so the excess carries into the next pass. With duration
            // 1.0, time 0.9 and step 2.5, the time goes 3.4, 2.4, 1.4, 0.4 and handlers hear three
            // completions.
            looping.time = duration > 0.0f ? looping.time - duration : 0.0f;
            ++looping.loops;
            const FigureTrack state = looping;
            if (!notify(static_cast<int>(t), state)) return;
            // A zero-length loop would satisfy the condition forever, so it completes once per
            // call.
            if (duration <= 0.0f) break;
        }
        if (!alive) return;
    }
}

// Rebuilds only after a change. Samples go in track order, which is what lets higher tracks
// override lower ones. The returned reference shows later rebuilds too, so copy it to keep one
// moment.
const SkeletonPose& Figure::pose() {
    ensure_initialised();
    if (pose_dirty_) {
        std::vector<AnimationSample> samples;
        samples.reserve(tracks_.size());
        for (const FigureTrack& slot : tracks_) {
            if (slot.animation != nullptr) samples.push_back({slot.animation, slot.time});
        }
        pose_ = pose_skeleton(*rig_, samples);
        pose_dirty_ = false;
    }
    return pose_;
}

Affine Figure::bone_to_world(int bone) {
    const SkeletonPose& current = pose();
    // An index out of range, such as the -1 of a failed find_bone(), yields the object's own
    // placement.
    if (bone < 0 || static_cast<std::size_t>(bone) >= current.bones.size())
        return transform().local_to_world();
    return transform().local_to_world() * current.bones[static_cast<std::size_t>(bone)];
}

std::vector<DrawnPart> Figure::drawn_parts() {
    const SkeletonPose& current = pose();
    return draw_parts(*rig_, current, skin_data_, transform().local_to_world());
}

}  // namespace engine

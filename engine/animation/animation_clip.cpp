/*
 * Samples a track's value between its time-ordered keys and inserts events into a clip in time
 * order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

Vec3 ClipTrack::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& key) { return t < key.time; });
    // The early returns leave `time` strictly between the first and last key, so `next` always has
    // a key before it.
    auto previous = next - 1;
    if (property == ClipProperty::Active) return previous->value;
    const float span = next->time - previous->time;
    if (span <= 0.0f) return next->value;
    // Keys of 0 at 1 s and 10 at 3 s give 2.5 at 1.5 s.
    return lerp(previous->value, next->value, (time - previous->time) / span);
}

void AnimationClip::add_event(float time, std::string function) {
    time = std::clamp(time, 0.0f, std::max(length, 0.0f));
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(at, ClipEvent{time, std::move(function)});
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a property track drives on its target object.
enum class ClipProperty {
    LocalPosition,  // the transform's local position (x, y, z)
    LocalScale,     // the transform's local scale (x, y, z)
    Alpha,          // a FadeGroup's alpha, else the colour alpha of the object's images and texts
    // Shows (value 1) or hides (value 0) the object: from each key on, never
    // blended, and nothing before the first key, so that a closing clip that
    // hides a panel at its end leaves a panel that was never shown alone.
    Active,
};

struct ClipKey {
    float time = 0.0f;
    Vec3 value;  // Alpha and Active keys use x only
};

// One animated property of one object: the animator's own object when `path`
// is empty, else the child found by that path ("panel/title").
struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<ClipKey> keys;  // in time order

    // Linear between keys (Active: the last key reached), held before the
    // first key and after the last.
    Vec3 sample(float time) const;
    // Whether the track sets its property at `time` (Active tracks only from their first key).
    bool applies_at(float time) const {
        return !keys.empty() && (property != ClipProperty::Active || time >= keys.front().time);
    }
};

// A call made when playback passes `time`: the named handler of every enabled
// component of the animator's object (SceneObject::send_message).
struct ClipEvent {
    float time = 0.0f;
    std::string function;
};

// A named state of an animator: a length, property tracks and events. An
// animator holds its own copy of each clip, so changing a clip's events (as the
// result screens do to route their closing clips) changes that animator only.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // kept in time order

    void clear_events() { events.clear(); }
    // Times outside [0, length] are clamped into it; events of the same time
    // keep the order in which they were added.
    void add_event(float time, std::string function);
};

}  // namespace engine

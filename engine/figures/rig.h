#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// One key of an animated channel. A stepped key holds its value until the
// next key; otherwise the value moves linearly towards the next key.
template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
    bool stepped = false;
};

// Keys in time order. Before the first key the channel holds the first value,
// after the last key the last value.
template <class T>
struct Channel {
    std::vector<Keyframe<T>> keys;

    bool empty() const { return keys.empty(); }
    T sample(float time) const;
};

float lerp_value(float a, float b, float t);
Vec2 lerp_value(Vec2 a, Vec2 b, float t);

template <class T>
T Channel<T>::sample(float time) const {
    if (keys.empty()) return T{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t next = 1;
    while (keys[next].time <= time) ++next;
    const Keyframe<T>& a = keys[next - 1];
    const Keyframe<T>& b = keys[next];
    if (a.stepped || b.time <= a.time) return a.value;
    return lerp_value(a.value, b.value, (time - a.time) / (b.time - a.time));
}

// A bone of the skeleton, placed relative to its parent in the rest pose.
struct RigBone {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
    Vec2 scale{1.0f, 1.0f};
};

// A picture attached to a bone: a quad of `size` centred at `offset` in the
// bone's space, turned by `rotation`. Parts are drawn by ascending `order`
// (ties in list order). An empty sprite draws nothing. `alpha` is the rest
// opacity, which an animation's alpha channel replaces while it plays (a part
// hidden at rest can be shown by the animations that need it).
struct RigPart {
    std::string name;
    int bone = 0;
    std::string sprite;
    Vec2 offset;
    Vec2 size{1.0f, 1.0f};
    float rotation = 0.0f;
    int order = 0;
    Color tint;
    float alpha = 1.0f;
};

// How an animation moves one bone. Rotation adds to the rest rotation, offset
// adds to the rest position, scale multiplies the rest scale.
struct BoneTrack {
    int bone = 0;
    Channel<float> rotation;
    Channel<Vec2> offset;
    Channel<Vec2> scale;
};

// How an animation fades one part: its alpha replaces the part's rest alpha.
struct PartTrack {
    int part = 0;
    Channel<float> alpha;
};

struct RigAnimation {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTrack> bones;
    std::vector<PartTrack> parts;
};

// A look: replaces some parts' sprites and tints.
struct RigSkin {
    std::string name;
    std::unordered_map<int, std::string> sprites;  // part index -> sprite
    std::unordered_map<int, Color> tints;          // part index -> tint
};

// A figure's data: skeleton, parts, animations and skins. Bones come parents
// first, so one pass in order places the whole skeleton.
struct Rig {
    std::string name;
    std::vector<RigBone> bones;
    std::vector<RigPart> parts;
    std::vector<RigAnimation> animations;
    std::vector<RigSkin> skins;

    bool empty() const { return bones.empty(); }
    const RigAnimation* find_animation(std::string_view animation) const;
    const RigSkin* find_skin(std::string_view skin) const;
    int find_bone(std::string_view bone) const;  // -1 when absent
    int find_part(std::string_view part) const;  // -1 when absent
};

}  // namespace engine

/*
 * Finds a rig's named items by linear search and blends channel values between two keys.
 */
#include "engine/figures/rig.h"

#include <algorithm>

namespace engine {

// For a = 2, b = 6 and t = 0.25 this gives 3; t is not clamped here.
float lerp_value(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec2 lerp_value(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

namespace {
// With duplicate names the first in the list wins.
template <class T>
int index_by_name(const std::vector<T>& items, std::string_view name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}
}  // namespace

// The pointer refers into the rig's own list, so it is valid only while the rig lives and that
// list is unchanged.
const RigAnimation* Rig::find_animation(std::string_view animation) const {
    const int i = index_by_name(animations, animation);
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

const RigSkin* Rig::find_skin(std::string_view skin) const {
    const int i = index_by_name(skins, skin);
    return i < 0 ? nullptr : &skins[static_cast<std::size_t>(i)];
}

int Rig::find_bone(std::string_view bone) const {
    return index_by_name(bones, bone);
}

int Rig::find_part(std::string_view part) const {
    return index_by_name(parts, part);
}

}  // namespace engine

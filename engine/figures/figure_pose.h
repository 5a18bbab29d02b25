#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/figures/rig.h"

namespace engine {

// A bone's placement relative to its parent.
struct BonePlacement {
    Vec2 position;
    float rotation = 0.0f;  // degrees
    Vec2 scale{1.0f, 1.0f};
};

// One animation at one moment, as a track contributes it to the pose.
struct AnimationSample {
    const RigAnimation* animation = nullptr;
    float time = 0.0f;
};

// The skeleton at one moment, in the figure's own space (before the figure's
// object transform).
struct SkeletonPose {
    std::vector<BonePlacement> local;  // per bone
    std::vector<Affine> bones;         // per bone: bone space -> figure space
    std::vector<float> part_alpha;     // per part, from the animations' alpha channels
};

// The rest pose with the samples laid over it in order: a later sample
// overrides the channels it animates, and channels nobody animates rest.
SkeletonPose pose_skeleton(const Rig& rig, std::span<const AnimationSample> samples);

// A part as a renderer draws it: the corners of its quad (bottom-left,
// bottom-right, top-right, top-left of the sprite) in the space `to_world`
// leads to, its sprite and its tint. The views point into the rig and stay
// valid while the rig is held.
struct DrawnPart {
    std::string_view part;
    std::string_view sprite;
    std::array<Vec2, 4> corners;
    Color tint;
    int order = 0;
};

// The parts that show (a sprite, some alpha), in drawing order.
std::vector<DrawnPart> draw_parts(const Rig& rig, const SkeletonPose& pose, const RigSkin* skin,
                                  const Affine& to_world);

}  // namespace engine

/*
 * Computes bone matrices and part opacities from animation samples, then the sorted quads to draw.
 * pose_skeleton() starts from the rest values on each call, so nothing carries over from an
 * earlier pose. draw_parts() combines its result with the skin and the world matrix. Bone indices
 * are used unchecked, so the samples and the pose must come from the same rig.
 */
#include "engine/figures/figure_pose.h"

#include <algorithm>

namespace engine {

SkeletonPose pose_skeleton(const Rig& rig, std::span<const AnimationSample> samples) {
    SkeletonPose pose;
    pose.local.reserve(rig.bones.size());
    for (const RigBone& bone : rig.bones) pose.local.push_back({bone.position, bone.rotation, bone.scale});
    pose.part_alpha.reserve(rig.parts.size());
    for (const RigPart& part : rig.parts) pose.part_alpha.push_back(part.alpha);

    for (const AnimationSample& sample : samples) {
        if (sample.animation == nullptr) continue;
        for (const BoneTrack& track : sample.animation->bones) {
            const RigBone& rest = rig.bones[static_cast<std::size_t>(track.bone)];
            BonePlacement& placed = pose.local[static_cast<std::size_t>(track.bone)];
            // Built on the rest value, not on what an earlier sample placed, so samples replace
            // each other instead of adding up. With rest 10, a first sample of 20 and a second of
            // 5, the result is 15, not 35.
            if (!track.rotation.empty()) placed.rotation = rest.rotation + track.rotation.sample(sample.time);
            if (!track.offset.empty()) placed.position = rest.position + track.offset.sample(sample.time);
            if (!track.scale.empty()) {
                const Vec2 s = track.scale.sample(sample.time);
                placed.scale = {rest.scale.x * s.x, rest.scale.y * s.y};
            }
        }
        for (const PartTrack& track : sample.animation->parts) {
            if (!track.alpha.empty())
                pose.part_alpha[static_cast<std::size_t>(track.part)] = track.alpha.sample(sample.time);
        }
    }

    pose.bones.resize(rig.bones.size());
    // A parent's matrix must be finished before its children use it, which holds because parents
    // have lower indices.
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const BonePlacement& p = pose.local[i];
        const Affine local = Affine::from_trs(p.position, p.rotation, Vec3(p.scale.x, p.scale.y, 1.0f));
        const int parent = rig.bones[i].parent;
        pose.bones[i] = parent < 0 ? local : pose.bones[static_cast<std::size_t>(parent)] * local;
    }
    return pose;
}

std::vector<DrawnPart> draw_parts(const Rig& rig, const SkeletonPose& pose, const RigSkin* skin,
                                  const Affine& to_world) {
    std::vector<DrawnPart> drawn;
    drawn.reserve(rig.parts.size());
    for (std::size_t i = 0; i < rig.parts.size(); ++i) {
        const RigPart& part = rig.parts[i];
        const int index = static_cast<int>(i);
        std::string_view sprite = part.sprite;
        Color tint = part.tint;
        if (skin != nullptr) {
            // Sprite and tint are looked up separately, so a skin can change one and keep the
            // other. An empty sprite in the skin hides the part.
            if (auto it = skin->sprites.find(index); it != skin->sprites.end()) sprite = it->second;
            if (auto it = skin->tints.find(index); it != skin->tints.end()) tint = it->second;
        }
        // Opacities multiply: a tint alpha of 0.5 with a part alpha of 0.5 draws at 0.25.
        tint.a *= i < pose.part_alpha.size() ? pose.part_alpha[i] : part.alpha;
        if (sprite.empty() || tint.a <= 0.0f) continue;

        // Applied from right to left: the part's own offset and turn, then its bone, then the
        // world.
        const Affine placed = to_world * pose.bones[static_cast<std::size_t>(part.bone)] *
                              Affine::from_trs(part.offset, part.rotation, Vec3(1.0f, 1.0f, 1.0f));
        const float hx = part.size.x * 0.5f;
        const float hy = part.size.y * 0.5f;
        DrawnPart out{part.name, sprite, {}, tint, part.order};
        const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        for (int c = 0; c < 4; ++c) out.corners[static_cast<std::size_t>(c)] = placed.apply(corners[c]).xy();
        drawn.push_back(out);
    }
    // Stable, so parts of equal order keep their list order.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const DrawnPart& a, const DrawnPart& b) { return a.order < b.order; });
    return drawn;
}

}  // namespace engine

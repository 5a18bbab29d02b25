#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"

namespace engine {

// The outcome of reading a clip file: the clip, or what is wrong and where
// ("tracks[1].keys[0].time: expected a number").
struct ClipReadResult {
    std::optional<AnimationClip> clip;
    std::string error;
};

// Reads the JSON form of docs/animation.md. `name` is the clip's name (its
// file name without ".json"); a "name" member, if present, must agree.
ClipReadResult read_animation_clip(std::string_view text, std::string_view name);

}  // namespace engine

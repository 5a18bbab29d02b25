#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/world/world.h"

namespace engine {

// The clips of content/animations/<name>.json, read once per world. A file
// that is missing or broken is reported in the log once, naming the file and
// the field, and reads as no clip.
class AnimationClipLibrary : public WorldService {
  public:
    explicit AnimationClipLibrary(World& world) : world_(world) {}

    const AnimationClip* find(std::string_view name);
    static std::string path_of(std::string_view name) { return "animations/" + std::string(name) + ".json"; }

  private:
    World& world_;
    std::map<std::string, std::optional<AnimationClip>, std::less<>> clips_;
};

}  // namespace engine

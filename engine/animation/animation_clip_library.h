#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/world/world.h"

namespace engine {

// The clips of content/animations/<name>.json, parsed once for every world
// of the world's content cache and looked up once per world. A file that is
// missing or broken is reported in each world's log once, naming the file
// and the field, and reads as no clip.
class AnimationClipLibrary : public WorldService {
  public:
    explicit AnimationClipLibrary(World& world) : world_(world) {}

    const AnimationClip* find(std::string_view name);
    static std::string path_of(std::string_view name) { return "animations/" + std::string(name) + ".json"; }

  private:
    World& world_;
    struct Read {
        std::optional<AnimationClip> clip;
        std::string error;  // with the file named, when there is no clip
    };
    std::map<std::string, std::shared_ptr<const Read>, std::less<>> clips_;
};

}  // namespace engine

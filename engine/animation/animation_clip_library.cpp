#include "engine/animation/animation_clip_library.h"

#include "engine/animation/clip_reader.h"

namespace engine {

const AnimationClip* AnimationClipLibrary::find(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        const std::string path = path_of(name);
        std::optional<AnimationClip> clip;
        if (std::optional<std::string> text = world_.resources().read_text(path)) {
            ClipReadResult result = read_animation_clip(*text, name);
            if (result.clip) {
                clip = std::move(result.clip);
            } else {
                world_.log().error("animation clip " + path + ": " + result.error);
            }
        } else {
            world_.log().error("animation clip " + path + ": no such file");
        }
        it = clips_.emplace(std::string(name), std::move(clip)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace engine

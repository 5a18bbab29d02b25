/*
 * Looks clips up by name in a map of its own, going to the shared content cache on the first
 * request for a name. Failed reads are stored as well, so asking again neither parses nor logs.
 */
#include "engine/animation/animation_clip_library.h"

#include "engine/animation/clip_reader.h"

namespace engine {

const AnimationClip* AnimationClipLibrary::find(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        const std::string path = path_of(name);
        std::shared_ptr<const Read> read = world_.content_cache().parsed<Read>(
            world_.resources(), path, [&](const std::optional<std::string>& text) {
                Read made;
                if (!text) {
                    made.error = "animation clip " + path + ": no such file";
                } else if (ClipReadResult result = read_animation_clip(*text, name); result.clip) {
                    made.clip = std::move(result.clip);
                } else {
                    // The error travels in the shared result because another world may reuse it
                    // without running this parser, yet must log it.
                    made.error = "animation clip " + path + ": " + result.error;
                }
                return made;
            });
        if (!read->clip) world_.log().error(read->error);
        it = clips_.emplace(std::string(name), std::move(read)).first;
    }
    return it->second->clip ? &*it->second->clip : nullptr;
}

}  // namespace engine

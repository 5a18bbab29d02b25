/*
 * Sends a closing clip's end to one chosen handler; clearing earlier events keeps a previous
 * exit's handler from running too.
 */
#include "game/screens/out_animation.h"

#include <string>

namespace Quillon {

void route_out_animation(engine::Animator& animator, std::string_view clip, std::string_view handler) {
    if (engine::AnimationClip* found = animator.find_clip(clip)) {
        found->clear_events();
        found->add_event(found->length, std::string(handler));
    }
    animator.play(clip);
}

}  // namespace Quillon

#pragma once

#include <string_view>

#include "engine/animation/animator.h"

namespace Quillon {

// Leaves a result screen through its closing clip: the animator's first clip
// named `clip` loses all its events and gets one at its end calling
// `handler` on the components of the animator's object; then the state of
// that name plays. Without such a clip nothing is added and the state is
// played anyway (the animator logs that it has none).
void route_out_animation(engine::Animator& animator, std::string_view clip, std::string_view handler);

}  // namespace Quillon

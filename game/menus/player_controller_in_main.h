#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Quillon {

// On a menu hero figure: the names one of which it may start with.
class PlayerControllerInMain : public engine::ComponentOf<PlayerControllerInMain> {
  public:
    std::vector<std::string> animation_name{"胜利", "跳舞1", "跳舞2"};

    template <class V>
    void visit_fields(V& v) {
        v("animation_name", animation_name);
    }

    // Sets the starting animation of the figure on this object to a random
    // name of animation_name.
    void rand_animation(int track);
};

}  // namespace Quillon

#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "game/hero/hero_part.h"

namespace engine {
class SceneObject;
}

namespace Quillon {

class Props;

// Props and captives touched on a line-mode route: the prop or captive
// reports the touch, the hero applies it and then plans its next route.
class LinePickups : public HeroPart {
  public:
    void get_item(Props& prop);
    void save_soldier_ass(std::int32_t add, engine::SceneObject& target);
    void on_pick_up_prop_finished();
    void on_save_soldier_ass_finished();
    void on_save_soldier_add_success_finished();
    void increase_soldier_in_line_mode();

    // A clone never takes over its original's captive.
    void forget_captive() { save_target = nullptr; }

  private:
    // The captive being freed, gone from "Item" once the rescue has played.
    engine::ObjectRef save_target;
};

}  // namespace Quillon

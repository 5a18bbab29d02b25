#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Quillon {

// One toast message: spans the screen's width, 150 high, and removes itself
// when its animation's end event calls destroy_self.
class DialogItemHelper : public engine::ComponentOf<DialogItemHelper> {
  public:
    static constexpr float kHeight = 150.0f;

    void destroy_self();

  private:
    void start() override;
    bool on_message(std::string_view name) override;
    engine::Routine destroy_later();
};

}  // namespace Quillon

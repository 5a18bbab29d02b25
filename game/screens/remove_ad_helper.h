#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace Quillon {

// The remove-ads panel of a level ("removeADTips"): its animator brings it in
// ("removeAdTipsIn") and takes it out ("removeAdTipsOut").
class RemoveAdHelper : public engine::ComponentOf<RemoveAdHelper> {
  public:
    void on_click_remove_ad();
    void on_click_close();
    // The removal of adverts has been granted.
    void on_remove_ad_success();

  private:
    bool on_message(std::string_view name) override;
    engine::Animator* animator() const;
};

}  // namespace Quillon

#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Animator;
class World;
}  // namespace engine

namespace Quillon {

// The remove-ads panel, in the main menu and in levels (there as the scene
// object "removeADTips"): its animator brings it in ("removeAdTipsIn") and
// takes it out ("removeAdTipsOut"). Its purchase button buys the removal
// from the simulated store; a granted removal hides the banner, records
// remove_ads and hides the remove-ads buttons at once.
class RemoveAdHelper : public engine::ComponentOf<RemoveAdHelper> {
  public:
    // The store's product id of the removal.
    static constexpr const char* kProductId = "remove_ads";
    // Told when the store refuses the payment.
    static constexpr const char* kPurchaseFailedText = "购买失败，请稍后再试";

    void on_click_remove_ad();
    void on_click_close();
    // The removal of adverts has been granted.
    void on_remove_ad_success();
    // The purchase button: asks the store; success calls on_remove_ad_success,
    // failure tells the player, a cancelled purchase changes nothing.
    void purchase_remove_ads();

  private:
    bool on_message(std::string_view name) override;
    engine::Animator* animator() const;
};

// What a granted removal changes outside the panel: the banner is hidden,
// remove_ads is recorded, and the menu's or the HUD's button is hidden. Also
// used when the store answers after the panel that asked is gone, so that a
// paid removal is never lost.
void grant_remove_ads(engine::World& world);

}  // namespace Quillon

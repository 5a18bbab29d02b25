/*
 * Checks the simulated store from its settings up to what a purchase changes on screen. The first
 * group feeds mode strings, JSON settings and an environment lookup to the store and reads back
 * the resulting outcome and latency. The second group makes purchases, lets simulated time run
 * past the latency and compares the player's record, the banner, the buttons and the dialogs. The
 * store has to be configured before the purchase is made, and nothing changes until enough frames
 * have run for its answer.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/ad_mediation.h"
#include "engine/core/log.h"
#include "engine/store/simulated_store.h"
#include "game/screens/remove_ad_helper.h"
#include "tests/support/menus_panels_world.h"
#include "tests/support/screens_scene.h"

namespace {

using engine::PurchaseOutcome;

TEST(MenusPanelsStoreModes, ModesApplyInOrderAndUnknownOnesChangeNothing) {
    struct Case {
        const char* mode;
        bool known;
        PurchaseOutcome outcome;
        double latency;
    };
    // Words may be joined by "+" or by a comma, and a later one wins: "failure, success" ends as
    // success. One unknown word rejects the whole string, so "slow+broke" keeps the 0.8 s latency
    // instead of taking the 5 s of "slow".
    const Case cases[] = {
        {"default", true, PurchaseOutcome::success, 0.8},
        {"failure", true, PurchaseOutcome::failure, 0.8},
        {"slow+cancelled", true, PurchaseOutcome::cancelled, 5.0},
        {"failure, success", true, PurchaseOutcome::success, 0.8},
        {"slow+broke", false, PurchaseOutcome::success, 0.8},
        {"", true, PurchaseOutcome::success, 0.8},
    };
    for (const Case& c : cases) {
        // A fresh value for each case, so the empty mode shows the defaults: success after 0.8 s.
        engine::StoreBehaviour b;
        EXPECT_EQ(engine::apply_store_mode(c.mode, b), c.known) << c.mode;
        EXPECT_EQ(b.outcome, c.outcome) << c.mode;
        EXPECT_DOUBLE_EQ(b.latency_seconds, c.latency) << c.mode;
    }
}

TEST(MenusPanelsStoreModes, BadSettingsAreLoggedAndTheRestApplies) {
    engine::Log log;
    engine::LogCapture seen(log);
    const engine::StoreSettings s = engine::parse_store_settings(
        R"({"mode": "failure", "outcome": "maybe", "latency_seconds": 2, "x": 1})", log);
    EXPECT_EQ(s.mode, "failure");
    // The mode is kept apart from the base values: "failure" is stored in s.mode, while the base
    // outcome stays at its default because "maybe" is not accepted.
    EXPECT_EQ(s.base.outcome, PurchaseOutcome::success);
    EXPECT_DOUBLE_EQ(s.base.latency_seconds, 2.0);
    // One line is for the outcome "maybe" and one for the unknown key "x"; the valid latency of 2
    // is still taken.
    EXPECT_EQ(seen.lines().size(), 2u);
}

TEST(MenusPanelsStoreModes, TheEnvironmentReplacesTheFilesMode) {
    engine::World world;
    engine::SimulatedStore& store = world.service<engine::SimulatedStore>();
    // The lookup is passed in as a function, so the test needs no change to the real process
    // environment.
    store.configure([](const char* name) -> std::optional<std::string> {
        return std::string(name) == "QUILLON_STORE" ? std::optional<std::string>("cancelled") : std::nullopt;
    });
    EXPECT_EQ(store.behaviour().outcome, PurchaseOutcome::cancelled);
    EXPECT_TRUE(engine::configure_store_for_run(world, ""));
    EXPECT_EQ(store.behaviour().outcome, PurchaseOutcome::success) << "a run ignores the environment";
    EXPECT_FALSE(engine::configure_store_for_run(world, "free"));
}

TEST(MenusPanelsStore, AnswersAfterItsLatencyOncePerPurchase) {
    engine::World world;
    engine::SimulatedStore& store = world.service<engine::SimulatedStore>();
    store.use_behaviour({PurchaseOutcome::failure, 0.5});
    std::vector<PurchaseOutcome> heard;
    EXPECT_TRUE(store.purchase("remove_ads", [&](PurchaseOutcome o) { heard.push_back(o); }));
    // Refused while the first purchase is pending. Its callback must not run either, which is why
    // heard ends with one entry and the record with one purchase.
    EXPECT_FALSE(store.purchase("remove_ads", [&](PurchaseOutcome o) { heard.push_back(o); }))
        << "a second tap while paying";
    // The store's clock outlives the scene that asked.
    EXPECT_TRUE(world.find(engine::SimulatedStore::kClockObjectName)->survives_scene_loads());
    test_support::run_for(world, 0.4f);
    EXPECT_TRUE(heard.empty());
    // 0.4 s and 0.2 s make 0.6 s, just past the 0.5 s latency, so the answer falls between the two
    // checks.
    test_support::run_for(world, 0.2f);
    EXPECT_EQ(heard, std::vector<PurchaseOutcome>{PurchaseOutcome::failure});
    EXPECT_FALSE(store.pending("remove_ads"));
    ASSERT_EQ(store.record().size(), 1u);
    EXPECT_TRUE(store.record()[0].answered);
}

// The menu's panel, bought through its purchase button.
struct MenuPurchase {
    test_support::PanelsWorld w;
    // The order matters: the store gets its mode before the buy button is pressed, and the waits
    // let the ads start, the banner appear and the panel come in. The constructor returns with the
    // purchase still unanswered.
    explicit MenuPurchase(const char* mode) {
        engine::configure_store_for_run(w.world(), mode);
        w.seconds(1.0f);  // the ad service has started
        w.enter_main();
        w.seconds(2.0f);  // the banner is up
        w.object("Canvas/removeADTips")->send_message("play", "removeAdTipsIn");
        w.seconds(0.5f);
        w.press("Canvas/removeADTips/panel/buy");
    }
    bool banner_shown() { return w.world().service<engine::AdMediation>().banner_view().has_value(); }
};

TEST(MenusPanelsStore, SuccessHidesTheBannerAndTheMenuButtonAtOnce) {
    MenuPurchase p("success");
    // Without a banner at the start, its absence after the purchase would prove nothing.
    ASSERT_TRUE(p.banner_shown());
    EXPECT_EQ(p.w.text("Canvas/removeADTips/panel/buy/label"), "模拟购买（测试）");
    // Stepping one frame at a time stops at the frame of the answer, so the checks that follow
    // show that the banner and button go at once. The panel is given another half second to leave.
    auto& store = p.w.world().service<engine::SimulatedStore>();
    while (store.pending(Quillon::RemoveAdHelper::kProductId)) p.w.frames(1);
    EXPECT_TRUE(p.w.record().remove_ads);
    EXPECT_TRUE(p.w.stored_record()["remove_ads"].get<bool>());
    EXPECT_FALSE(p.banner_shown());
    EXPECT_EQ(p.w.world().find("Canvas/menu/buttons/btnRemoveAd"), nullptr);
    p.w.seconds(0.5f);
    EXPECT_EQ(p.w.world().find("Canvas/removeADTips/panel"), nullptr) << "the panel went out";
}

TEST(MenusPanelsStore, FailureTellsThePlayerAndChangesNothing) {
    for (const char* mode : {"failure", "cancelled"}) {
        MenuPurchase p(mode);
        // Longer than the 0.8 s latency that both modes keep, so the answer has arrived by now.
        p.w.seconds(1.0f);
        EXPECT_FALSE(p.w.record().remove_ads) << mode;
        EXPECT_TRUE(p.banner_shown()) << mode;
        EXPECT_NE(p.w.world().find("Canvas/menu/buttons/btnRemoveAd"), nullptr) << mode;
        // A failed purchase shows exactly one message, while a cancelled one shows none, since the
        // player made that choice.
        EXPECT_EQ(p.w.dialogs(), std::string(mode) == "failure"
                                     ? std::vector<std::string>{Quillon::RemoveAdHelper::kPurchaseFailedText}
                                     : std::vector<std::string>{})
            << mode;
    }
}

TEST(MenusPanelsStore, SuccessInALevelHidesTheHudButtonAndTheBanner) {
    test_support::ScreensScene s;
    s.start();
    engine::configure_store_for_run(s.world(), "success");
    ASSERT_TRUE(s.hud().btn_remove_ad->transform().parent()->active_self());
    s.remove_ad_panel().purchase_remove_ads();
    s.run(1.0f);
    EXPECT_TRUE(s.data().remove_ads);
    EXPECT_FALSE(s.hud().btn_remove_ad->transform().parent()->active_self());
    // Exactly one banner request is expected, and it hides the banner.
    EXPECT_EQ(s.ads().banner, std::vector<bool>{false});
}

TEST(MenusPanelsStore, AGrantArrivingAfterThePanelIsGoneIsKept) {
    test_support::ScreensScene s;
    s.start();
    engine::configure_store_for_run(s.world(), "success");
    s.remove_ad_panel().purchase_remove_ads();
    // Destroys the panel while the purchase is still waiting for its answer. The grant must
    // therefore reach the record and the HUD without the panel that asked for it.
    s.world().destroy(s.remove_ad_panel().object());
    s.run(1.0f);
    EXPECT_TRUE(s.data().remove_ads);
    EXPECT_FALSE(s.hud().btn_remove_ad->transform().parent()->active_self());
}

}  // namespace

// What the level and its screens ask for reaches the real advertising and
// analytics services unless a test has installed a recorder: each call of
// the screens' door lands where AdManager and AnalyticsEvents put it.
#include <gtest/gtest.h>

#include "game/services/ads_and_analytics.h"
#include "support/services_ads.h"

namespace {

using engine::AdFormat;
using test_support::AdsWorld;

// Looks the door up afresh from the test's own world on each call, so a request goes through the
// same accessor that the level and its screens use.
Quillon::AdsAndAnalytics& door(AdsWorld& w) {
    return Quillon::ads_and_analytics(w.world());
}

TEST(ScreenServices, LevelEventsReachTheAnalyticsServiceWithTheirStateAndCause) {
    AdsWorld w;
    door(w).event_lv(Quillon::AdsAndAnalytics::kLevelBegin, "默认模式", "");
    door(w).event_lv(Quillon::AdsAndAnalytics::kLevelComplete, "默认模式", "");
    door(w).event_lv(Quillon::AdsAndAnalytics::kLevelFailed, "连线模式第3关", "boss");
    door(w).event_custom("跳过关卡", "第3关", "1");

    const auto& events = w.analytics().events();
    // The three level events and the custom one share a single list, hence 4. The assertion stops
    // the test here if any is missing, before the indexing below.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["type"], "mission_begin");
    EXPECT_EQ(events[1]["type"], "mission_complete");
    EXPECT_EQ(events[2]["type"], "mission_fail");
    EXPECT_EQ(events[2]["mission"], "连线模式第3关");
    EXPECT_EQ(events[2]["cause"], "boss");
    // The three arguments of event_custom come back as one entry joined by spaces.
    EXPECT_EQ(w.custom_events(), (std::vector<std::string>{"跳过关卡 第3关 1"}));
}

TEST(ScreenServices, AVideoAskedForRewardsThroughItsCallbackOnlyOnceWatched) {
    AdsWorld w;
    w.start_ads();
    int rewards = 0;
    door(w).showVideo([&rewards] { ++rewards; });
    EXPECT_TRUE(w.showing(AdFormat::RewardedVideo));
    w.run(2.5f);
    EXPECT_EQ(rewards, 0) << "still playing";
    // 2.5 s plus 1 s makes 3.5 s of play, past the point where the reward is due; the count of 1
    // also rules out a second call.
    w.run(1.0f);
    EXPECT_EQ(rewards, 1);
}

TEST(ScreenServices, InterstitialAndBannerRequestsReachTheirPlacements) {
    AdsWorld w;
    w.start_ads();
    door(w).showChaping();
    EXPECT_TRUE(w.showing(AdFormat::Interstitial));

    // The banner is first requested from AdManager directly, because bannerVisible only hides or
    // shows a banner that was already asked for.
    w.ads().showBanner(Quillon::AdManager::Banner_BOTTOM);
    w.run(0.6f);
    ASSERT_TRUE(w.mediation().banner_view());
    door(w).bannerVisible(false);
    EXPECT_FALSE(w.mediation().banner_view());
    door(w).bannerVisible(true);
    EXPECT_TRUE(w.mediation().banner_view());
}

}  // namespace

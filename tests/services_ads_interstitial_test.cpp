// Interstitials: shown at once when ready, else when the next one has
// loaded; reported to analytics; replaced by a new load as soon as one
// closes or fails to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/services_ads.h"

namespace {

using engine::AdFormat;
using engine::AdHappening;
using test_support::AdsWorld;

constexpr AdFormat kInterstitial = AdFormat::Interstitial;

TEST(Interstitial, ReadyInterstitialShowsAtOnceAndIsReported) {
    AdsWorld w;
    w.start_ads();
    w.ads().showChaping();
    EXPECT_TRUE(w.showing(kInterstitial));
    EXPECT_EQ(w.payment_items(), std::vector<std::string>{"插屏"});
    EXPECT_EQ(w.custom_count("插屏 展示 1"), 1);
    w.run(0.1f);
    EXPECT_TRUE(w.logged("Developer callback onInterstitialAdShow :b0123456789ab2"));
    EXPECT_TRUE(w.logged("Developer callback onInterstitialAdStartPlayingVideo :b0123456789ab2"));
}

TEST(Interstitial, RequestBeforeAnyHasLoadedShowsWhenTheLoadCompletes) {
    AdsWorld w;
    w.ads().Init();
    w.run(0.4f);  // started; the first interstitial is still loading
    ASSERT_TRUE(w.mediation().started());
    w.ads().showChaping();
    EXPECT_FALSE(w.mediation().full_screen_advert()) << "nothing is shown at once";
    EXPECT_TRUE(w.payment_items().empty()) << "nothing is reported before it shows";

    ASSERT_TRUE(w.run_until([&] { return w.showing(kInterstitial); }, 1.0f));
    EXPECT_EQ(w.payment_items(), std::vector<std::string>{"插屏"});
    EXPECT_EQ(w.custom_count("插屏 展示 1"), 1);
    EXPECT_EQ(w.count(kInterstitial, AdHappening::Loaded), 1) << "the load in flight served the request";
}

TEST(Interstitial, ClosedInterstitialStartsTheNextLoadAtOnce) {
    AdsWorld w;
    w.start_ads();
    w.ads().showChaping();
    ASSERT_TRUE(w.run_until([&] { return !w.showing(kInterstitial); }, 3.0f));
    w.run(0.05f);  // the close is heard from the mediation's next step
    EXPECT_EQ(w.count(kInterstitial, AdHappening::LoadRequested), 2);
    EXPECT_TRUE(w.logged("Developer callback onInterstitialAdClose :b0123456789ab2"));
    EXPECT_TRUE(w.logged("Developer callback onInterstitialAdEndPlayingVideo :b0123456789ab2"));
    w.run(0.5f);
    EXPECT_TRUE(Quillon::interstitialScenes::Instance(w.world()).isReady());

    w.ads().showChaping();
    EXPECT_TRUE(w.showing(kInterstitial)) << "the replacement shows at once";
    EXPECT_EQ(w.payment_items().size(), 2u);
}

// Asked for while a rewarded video is up: the interstitial cannot show, the
// failure is logged, and a new one is loaded.
TEST(Interstitial, FailedShowIsLoggedAndReloads) {
    AdsWorld w;
    w.start_ads();
    w.ads().showVideo([] {});
    w.ads().showChaping();
    w.run(0.1f);
    EXPECT_TRUE(w.logged("Developer callback onInterstitialAdFailedToShow :b0123456789ab2"));
    EXPECT_EQ(w.count(kInterstitial, AdHappening::LoadRequested), 2);
    EXPECT_TRUE(w.showing(AdFormat::RewardedVideo));
}

TEST(Interstitial, LoadFailureIsLoggedAndNotRetried) {
    engine::AdBehaviour empty = test_support::test_ad_behaviour();
    empty.fill = false;
    AdsWorld w(empty);
    w.start_ads();
    EXPECT_TRUE(
        w.logged("Developer callback onInterstitialAdLoadFail :b0123456789ab2--code:2001--msg:no fill"));
    w.run(10.0f);
    EXPECT_EQ(w.count(kInterstitial, AdHappening::LoadRequested), 1);
    w.ads().showChaping();
    w.run(5.0f);
    EXPECT_EQ(w.count(kInterstitial, AdHappening::Shown), 0);
    EXPECT_TRUE(w.payment_items().empty());
}

}  // namespace

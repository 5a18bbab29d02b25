// Banners: loaded for a position and shown there once loaded, shown again
// or hidden on request, replaced by the next showBanner, and an impression
// reported for every time one comes into view.
#include <gtest/gtest.h>

#include "support/services_ads.h"

namespace {

using engine::AdFormat;
using engine::AdHappening;
using test_support::AdsWorld;

// The requested position and the edge at which the banner must then appear.
struct PositionCase {
    int position;
    bool at_top;
};

TEST(Banner, ZeroPlacesTheBannerAtTheTopAnyOtherValueAtTheBottom) {
    // The values 2 and -1 match no named position; they pin down that the choice is a plain test
    // for zero, with everything else going to the bottom.
    const PositionCase cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const PositionCase& c : cases) {
        AdsWorld w;
        w.start_ads();
        w.ads().showBanner(c.position);
        EXPECT_FALSE(w.mediation().banner_view()) << "shown only once loaded";
        // Loading takes 0.5 s in the test behaviour, so 0.6 s is enough for the banner to arrive.
        w.run(0.6f);
        auto view = w.mediation().banner_view();
        // Stops the test when there is no view, because the checks below dereference it.
        ASSERT_TRUE(view) << "position " << c.position;
        EXPECT_EQ(view->at_top, c.at_top) << "position " << c.position;
        EXPECT_EQ(view->width, 1080);
        EXPECT_EQ(view->height, 150);
        EXPECT_TRUE(w.logged("Developer is banner ready...."));
        EXPECT_TRUE(w.logged("Developer callback onAdLoad :b0123456789ab3"));
    }
}

TEST(Banner, HiddenBannerComesBackWithANewImpression) {
    AdsWorld w;
    w.start_ads();
    w.ads().showBanner(Quillon::AdManager::Banner_BOTTOM);
    w.run(0.6f);
    EXPECT_EQ(w.custom_count("横幅 展示 1"), 1);

    w.ads().bannerVisible(false);
    EXPECT_FALSE(w.mediation().banner_view());
    w.ads().bannerVisible(true);
    // The banner is back at once, but its impression is reported from a later step of the
    // mediation, so a short run is needed before counting.
    w.run(0.1f);
    ASSERT_TRUE(w.mediation().banner_view());
    EXPECT_FALSE(w.mediation().banner_view()->at_top) << "it keeps its position";
    EXPECT_EQ(w.custom_count("横幅 展示 1"), 2);

    w.ads().bannerVisible(true);  // already showing: no second impression
    w.run(0.1f);
    EXPECT_EQ(w.custom_count("横幅 展示 1"), 2);
}

// Without an earlier showBanner there is nothing to show or hide, and asking for visibility must
// not start a load of its own.
TEST(Banner, VisibilityBeforeAnyBannerChangesNothing) {
    AdsWorld w;
    w.start_ads();
    w.ads().bannerVisible(true);
    w.ads().bannerVisible(false);
    w.run(1.0f);
    EXPECT_FALSE(w.mediation().banner_view());
    EXPECT_EQ(w.count(AdFormat::Banner, AdHappening::LoadRequested), 0);
}

TEST(Banner, NextShowBannerReplacesTheBannerAtItsNewPosition) {
    AdsWorld w;
    w.start_ads();
    w.ads().showBanner(Quillon::AdManager::Banner_BOTTOM);
    w.run(0.6f);
    // Hiding the first banner before replacing it shows that a hidden banner is removed too, and
    // does not linger beside the new one.
    w.ads().bannerVisible(false);
    w.ads().showBanner(Quillon::AdManager::Banner_TOP);
    EXPECT_FALSE(w.mediation().banner_view()) << "the old banner is removed";
    EXPECT_EQ(w.count(AdFormat::Banner, AdHappening::BannerRemoved), 1);
    w.run(0.6f);
    ASSERT_TRUE(w.mediation().banner_view());
    EXPECT_TRUE(w.mediation().banner_view()->at_top);
    // The new position is also remembered by the bannerScenes service.
    EXPECT_EQ(Quillon::bannerScenes::Instance(w.world()).position, Quillon::AdManager::Banner_TOP);
}

TEST(Banner, LoadFailureIsLoggedAndOnlyTheNextShowBannerTriesAgain) {
    // With fill turned off, each load ends in error 2001.
    engine::AdBehaviour empty = test_support::test_ad_behaviour();
    empty.fill = false;
    AdsWorld w(empty);
    w.start_ads();
    w.ads().showBanner(1);
    // Ten times the load time passes and the request count stays at 1, so no retry runs on a
    // timer. The second showBanner raises it to 2 straight away.
    w.run(5.0f);
    EXPECT_TRUE(w.logged("Developer callback onAdLoadFail : : b0123456789ab3--code:2001--msg:no fill"));
    EXPECT_EQ(w.count(AdFormat::Banner, AdHappening::LoadRequested), 1);
    w.ads().showBanner(1);
    EXPECT_EQ(w.count(AdFormat::Banner, AdHappening::LoadRequested), 2);
}

TEST(Banner, ShownBannerRefreshesItselfWithAnImpressionEachTime) {
    engine::AdBehaviour refreshing = test_support::test_ad_behaviour();
    refreshing.banner_refresh_seconds = 10.0;
    AdsWorld w(refreshing);
    w.start_ads();
    w.ads().showBanner(1);
    w.run(25.0f);
    // The banner shows at about 0.5 s and refreshes at about 10.5 s and 20.5 s, which gives 3
    // impressions within 25 s; the next would be due at about 30.5 s.
    EXPECT_EQ(w.custom_count("横幅 展示 1"), 3);
    EXPECT_TRUE(w.logged("Developer callback onAdAutoRefresh :b0123456789ab3"));
    w.ads().bannerVisible(false);
    // Another 25 s would have room for at least two refreshes if the hidden banner still kept its
    // timer.
    w.run(25.0f);
    EXPECT_EQ(w.custom_count("横幅 展示 1"), 3) << "a hidden banner does not refresh";
}

}  // namespace

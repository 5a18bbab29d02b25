// Rewarded videos: the deferred show, the reward callback of the latest
// request, the reports to analytics, no reward on an early close, reloads
// after a close, and load failures that wait for the next request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/services_ads.h"

namespace {

using engine::AdFormat;
using engine::AdHappening;
using test_support::AdsWorld;

// These tests follow a video request from showVideo through load, show, reward and close to the
// next load. A ready video shows inside the call; otherwise the request is remembered and served
// when a load succeeds. Only one reward callback is kept, so a newer request replaces an older
// one. Time moves only through run and run_until, and a test video lasts three seconds, which is
// what the waiting times are built around.
constexpr AdFormat kVideo = AdFormat::RewardedVideo;

TEST(RewardedVideo, ReadyVideoShowsAtOnceRewardsOnceAndIsReplaced) {
    AdsWorld w;
    w.start_ads();
    int rewards = 0;
    w.ads().showVideo([&] { ++rewards; });
    EXPECT_TRUE(w.showing(kVideo)) << "a ready video shows in the same call";
    EXPECT_EQ(w.custom_count("视频 展示 1"), 1);
    EXPECT_TRUE(w.logged("Developer show video...."));

    // Stops half a second short of the video's end, where a reward would still be too early.
    w.run(2.5f);
    EXPECT_EQ(rewards, 0) << "the reward comes at the end of the video";
    ASSERT_TRUE(w.run_until([&] { return rewards > 0; }, 1.0f));
    // Runs on past the close and the reload, so a second reward for the same video would be caught
    // here.
    w.run(2.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.custom_count("视频 激励成功 1"), 1);
    // One entry in the list means one payment request for the advert.
    EXPECT_EQ(w.payment_items(), std::vector<std::string>{"视频"});
    EXPECT_TRUE(w.logged("Developer onReward------"));
    EXPECT_TRUE(w.logged("Developer onRewardedVideoAdPlayClosed------isReward:true"));
    EXPECT_FALSE(w.showing(kVideo));
    EXPECT_TRUE(Quillon::vidoeScenes::Instance(w.world()).isReady())
        << "the next video was loaded after the close";
}

TEST(RewardedVideo, RequestBeforeAnyVideoHasLoadedShowsWhenOneLoads) {
    AdsWorld w;
    w.ads().Init();
    int rewards = 0;
    w.ads().showVideo([&] { ++rewards; });  // the mediation has not even started
    EXPECT_FALSE(w.showing(kVideo));
    // isTouchLoad marks a request that is waiting for a video; it is cleared once that video
    // shows.
    EXPECT_TRUE(Quillon::vidoeScenes::Instance(w.world()).isTouchLoad);

    ASSERT_TRUE(w.run_until([&] { return w.showing(kVideo); }, 2.0f));
    EXPECT_FALSE(Quillon::vidoeScenes::Instance(w.world()).isTouchLoad);
    w.run(4.0f);
    EXPECT_EQ(rewards, 1);
    // The reload after the close must not show by itself, because the waiting request has already
    // been used up.
    EXPECT_EQ(w.count(kVideo, AdHappening::Shown), 1);
}

TEST(RewardedVideo, OnlyTheLatestOfTwoRequestsIsRewarded) {
    AdsWorld w;
    w.ads().Init();
    std::vector<std::string> rewarded;
    w.ads().showVideo([&] { rewarded.push_back("first"); });
    // Replaces the stored callback before anything has loaded, so the first handler never runs.
    w.ads().showVideo([&] { rewarded.push_back("second"); });
    w.run(6.0f);
    EXPECT_EQ(rewarded, std::vector<std::string>{"second"});
    EXPECT_EQ(w.count(kVideo, AdHappening::Shown), 1) << "two requests, one video";
}

TEST(RewardedVideo, VideoClosedWithoutRewardRunsNoCallbackAndReloads) {
    engine::AdBehaviour skipping = test_support::test_ad_behaviour();
    // The video plays to its end and closes, but the mediation reports no reward.
    skipping.video_rewards = false;
    AdsWorld w(skipping);
    w.start_ads();
    bool rewarded = false;
    w.ads().showVideo([&] { rewarded = true; });
    w.run(5.0f);

    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(w.logged("Developer onRewardedVideoAdPlayClosed------isReward:false"));
    EXPECT_EQ(w.custom_count("视频 激励成功 1"), 0);
    EXPECT_TRUE(w.payment_items().empty()) << "a video is paid for only when it rewards";
    // One load came from the start and one from the close, so a video without a reward is still
    // replaced.
    EXPECT_EQ(w.count(kVideo, AdHappening::LoadRequested), 2);
    EXPECT_TRUE(Quillon::vidoeScenes::Instance(w.world()).isReady());
}

TEST(RewardedVideo, ClosingTheVideoBeforeItsEndGrantsNothing) {
    AdsWorld w;
    w.start_ads();
    bool rewarded = false;
    w.ads().showVideo([&] { rewarded = true; });
    w.run(1.0f);
    ASSERT_TRUE(w.mediation().full_screen_advert());
    // One of three seconds has passed; the tolerance absorbs the size of the time steps.
    EXPECT_NEAR(w.mediation().full_screen_advert()->seconds_left, 2.0, 0.05);
    w.mediation().tap_close();
    // Longer than the two seconds that were left, so a reward still tied to the original end would
    // show up.
    w.run(5.0f);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(w.logged("Developer onRewardedVideoAdPlayClosed------isReward:false"));
}

TEST(RewardedVideo, LoadFailureIsLoggedAndWaitsForTheNextRequest) {
    engine::AdBehaviour empty = test_support::test_ad_behaviour();
    // Every load now ends in failure with code 2001, no fill.
    empty.fill = false;
    AdsWorld w(empty);
    w.start_ads();
    EXPECT_TRUE(w.logged("Developer onRewardedVideoAdLoadFail------:code2001--message:no fill"));
    w.run(10.0f);
    EXPECT_EQ(w.count(kVideo, AdHappening::LoadRequested), 1) << "no retry on its own";

    bool rewarded = false;
    w.ads().showVideo([&] { rewarded = true; });
    // Checked before any time runs: showVideo itself asks for the load.
    EXPECT_EQ(w.count(kVideo, AdHappening::LoadRequested), 2);
    w.run(10.0f);
    EXPECT_FALSE(rewarded);
    // The second load fails too, so the request never turns into a show or a reward.
    EXPECT_EQ(w.custom_count("视频 展示 1"), 0);
}

// A reward handler may ask for the next video at once (a second skin, say):
// the handler being run must not be the one replaced.
TEST(RewardedVideo, RewardHandlerMayAskForTheNextVideo) {
    AdsWorld w;
    w.start_ads();
    std::vector<std::string> rewarded;
    w.ads().showVideo([&] {
        rewarded.push_back("first");
        // This call arrives inside the reward callback, before the current video has closed, so it
        // has to wait for the next video. It also replaces the stored callback while the outer one
        // is still executing.
        w.ads().showVideo([&] { rewarded.push_back("second"); });
        rewarded.push_back("first done");
    });
    // Leaves time for two three-second videos with a reload between them.
    w.run(12.0f);
    // "first done" before "second" shows that the outer handler ran to its end and that the inner
    // one waited for its own video.
    EXPECT_EQ(rewarded, (std::vector<std::string>{"first", "first done", "second"}));
}

}  // namespace

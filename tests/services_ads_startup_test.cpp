// The advertising service's start-up: Init once, the start-up lines, the
// placements prepared only after a successful start, the consent dialog for
// undecided European users, and the app key kept out of every log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/prefs/file_preference_store.h"
#include "support/prefs_temp_folder.h"
#include "support/services_ads.h"

namespace {

using engine::AdFormat;
using engine::AdHappening;
using test_support::AdsWorld;

// Each test builds its own AdsWorld, starts the adverts through the service or directly on the
// mediation, and lets simulated time pass with run. It then compares the mediation's record, the
// log and the analytics events with what the start should have left behind. Start results and
// loads arrive only as time runs, so checks placed before the first run see the state that Init
// alone produced. Tables of cases create a new world for each row, which keeps counts and start
// state from carrying over.
TEST(AdStartup, InitTwiceStartsTheMediationAndTheAnalyticsOnce) {
    AdsWorld w;
    w.ads().Init();
    // The second call arrives while the first start is still pending and the third after it has
    // finished, so both moments of a repeated Init are covered.
    w.ads().Init();
    w.run(1.0f);
    w.ads().Init();
    w.run(0.5f);

    // Happenings that belong to no placement are recorded under AdFormat::None. Zero StartIgnored
    // entries show that the repeated calls were stopped in the service, before they reached the
    // mediation.
    EXPECT_EQ(w.count(AdFormat::None, AdHappening::StartRequested), 1);
    EXPECT_EQ(w.count(AdFormat::None, AdHappening::StartIgnored), 0);
    EXPECT_EQ(w.analytics().events_of("start").size(), 1u);
    EXPECT_EQ(w.count(AdFormat::Interstitial, AdHappening::LoadRequested), 1);
    EXPECT_EQ(w.count(AdFormat::RewardedVideo, AdHappening::LoadRequested), 1);
}

TEST(AdStartup, SuccessfulStartPreparesInterstitialVideoAndBannerInThatOrder) {
    AdsWorld w;
    w.ads().Init();
    // No time has run yet, so the identifiers must already be in place when Init returns; they are
    // static members, not state of this world.
    EXPECT_EQ(Quillon::AdManager::appId, "a0123456789abc");
    EXPECT_EQ(Quillon::AdManager::mPlacementId_rewardvideo_all, test_support::kTestVideoPlacement);
    EXPECT_EQ(Quillon::AdManager::mPlacementId_interstitial_all, test_support::kTestInterstitialPlacement);
    EXPECT_EQ(Quillon::AdManager::mPlacementId_banner_all, test_support::kTestBannerPlacement);
    EXPECT_EQ(w.mediation().channel(), "devtest");
    EXPECT_EQ(w.count(AdFormat::Interstitial, AdHappening::LoadRequested), 0)
        << "nothing loads before the start";

    w.run(1.0f);
    const std::vector<std::string> expected = {
        "Developer Version of the runtime: 0.1.0",
        "Developer init sdk",
        " Developer Screen size : {1080, 1920}",
        "Developer DataConsent: 2",
        "Developer isEUTrafic: false",
        "Developer callback didGetUserLocation(): 2",
        "Developer Develop callback SDK initSuccess",
        "Developer init video....placementId:b0123456789ab1",
    };
    // Only lines that appear in the expected list are kept, in log order and with repeats. Other
    // log lines are tolerated, but a missing, repeated or reordered start-up line fails the
    // comparison.
    std::vector<std::string> seen;
    for (const std::string& line : w.log().lines()) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);

    // Interstitial first, then the video; the banner loads nothing.
    std::vector<AdFormat> loads;
    for (const auto& entry : w.mediation().record()) {
        if (entry.what == AdHappening::LoadRequested) loads.push_back(entry.format);
    }
    EXPECT_EQ(loads, (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::RewardedVideo}));
    // The banner makes no load request, so its callback being set is the sign that it was
    // prepared.
    EXPECT_TRUE(Quillon::bannerScenes::Instance(w.world()).bannerCallback != nullptr);
    EXPECT_TRUE(Quillon::interstitialScenes::Instance(w.world()).isReady());
}

// After a failed start no advert of any kind appears, whatever is asked.
TEST(AdStartup, FailedStartMeansNoAdvertForTheRestOfTheLaunch) {
    engine::AdBehaviour failing = test_support::test_ad_behaviour();
    failing.start_succeeds = false;
    AdsWorld w(failing);
    w.start_ads();
    EXPECT_TRUE(w.logged("Developer callback SDK initFail:the mediation refused to start"));

    // Every placement is asked once after the failure, and the 20 seconds that follow give a
    // deferred show or a delayed retry time to surface.
    bool rewarded = false;
    w.ads().showVideo([&] { rewarded = true; });
    w.ads().showChaping();
    w.ads().showBanner(Quillon::AdManager::Banner_BOTTOM);
    w.ads().bannerVisible(true);
    w.run(20.0f);

    EXPECT_FALSE(rewarded);
    // Banners have their own happening, BannerShown, so each format is checked against both kinds
    // of showing.
    for (AdFormat format : {AdFormat::RewardedVideo, AdFormat::Interstitial, AdFormat::Banner}) {
        EXPECT_EQ(w.count(format, AdHappening::Loaded), 0);
        EXPECT_EQ(w.count(format, AdHappening::Shown), 0);
        EXPECT_EQ(w.count(format, AdHappening::BannerShown), 0);
    }
    EXPECT_FALSE(w.mediation().full_screen_advert());
    EXPECT_FALSE(w.mediation().banner_view());
    EXPECT_EQ(w.count(AdFormat::None, AdHappening::StartRequested), 1) << "nothing retries";
}

// Identifiers that are missing or of the wrong form stop the mediation from
// starting; the game goes on without adverts.
TEST(AdStartup, MissingIdentifiersFailTheStartQuietly) {
    test_support::TempFolder content;  // a content folder without the identifiers file
    engine::WorldOptions options;
    // The folder object is declared before the world and therefore outlives it, so the content
    // path stays valid for the whole test.
    options.content_dir = content.path();
    AdsWorld w(test_support::test_ad_behaviour(), std::move(options));
    w.start_ads();

    EXPECT_TRUE(w.log().contains("ConstApp: settings/app_ids.json is missing"));
    // Only the prefix is compared; the reason that follows it is left free.
    EXPECT_TRUE(w.log().contains("Developer callback SDK initFail:"));
    EXPECT_EQ(w.count(AdFormat::None, AdHappening::Started), 0);
    EXPECT_EQ(w.count(AdFormat::RewardedVideo, AdHappening::LoadRequested), 0);
}

// One row of the consent table: region and consent are fed to the mediation's behaviour, dialog is
// the expected outcome.
struct ConsentCase {
    int region;
    int consent;
    bool dialog;
};

TEST(AdStartup, ConsentDialogOpensOnlyForEuropeanUsersWhoHaveNotDecided) {
    // Only the first row meets both conditions. The second changes the consent and the last two
    // change the region, so each condition is shown to be necessary, and an unknown region counts
    // as not European.
    const ConsentCase cases[] = {
        {engine::kAdRegionEurope, engine::kAdConsentUndecided, true},
        {engine::kAdRegionEurope, engine::kAdConsentPersonalized, false},
        {engine::kAdRegionElsewhere, engine::kAdConsentUndecided, false},
        {engine::kAdRegionUnknown, engine::kAdConsentUndecided, false},
    };
    for (const ConsentCase& c : cases) {
        engine::AdBehaviour behaviour = test_support::test_ad_behaviour();
        behaviour.region = c.region;
        behaviour.consent = c.consent;
        AdsWorld w(behaviour);
        w.start_ads();
        // Names the row in any failure message below, since all rows share the same expectations.
        SCOPED_TRACE("region " + std::to_string(c.region) + " consent " + std::to_string(c.consent));
        EXPECT_EQ(w.mediation().consent_dialog_open(), c.dialog);
        EXPECT_TRUE(w.logged("Developer callback didGetUserLocation(): " + std::to_string(c.region)));
        EXPECT_TRUE(w.logged(std::string("Developer isEUTrafic: ") +
                             (c.region == engine::kAdRegionEurope ? "true" : "false")));
    }
}

// Reads the whole file as raw bytes, so nothing is translated before the search. A path that
// cannot be opened gives an empty string.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The app key is a secret: it reaches the mediation and nothing else, even
// with the mediation's own chatter switched on.
TEST(AdStartup, AppKeyNeverReachesTheLogTheRecordOrTheEventFile) {
    test_support::TempFolder data;
    engine::WorldOptions options;
    // A file-backed preference store gives the analytics a folder to write to, which is what makes
    // the event file checked at the end exist.
    options.preferences = std::make_unique<engine::FilePreferenceStore>(
        engine::FilePreferenceStore::Options{data.path(), "preferences.json", nullptr});
    AdsWorld w(test_support::test_ad_behaviour(), std::move(options));
    w.ads().Init();
    // Chatter is switched on before any time runs, so the rest of the start and all later loads
    // and shows are logged with it.
    w.mediation().set_debug_logging(true);
    w.run(1.0f);
    // Every placement is used so that as many kinds of log line, record entry and event as
    // possible are searched. The first interstitial request comes while the video is up, the
    // second after it has had time to end.
    w.ads().showVideo([] {});
    w.ads().showChaping();
    w.ads().showBanner(Quillon::AdManager::Banner_TOP);
    w.run(8.0f);
    w.ads().showChaping();
    w.run(4.0f);
    // Without this check the searches below would also succeed for a key that had never been
    // loaded.
    ASSERT_EQ(Quillon::AdManager::appKey, test_support::kTestAppKey) << "the key did reach the service";

    const std::string key = test_support::kTestAppKey;
    // A nearly empty log would make the next search meaningless, so a minimum amount of output is
    // required first.
    EXPECT_GT(w.log().lines().size(), 20u);
    EXPECT_FALSE(w.log().contains(key));
    for (const auto& entry : w.mediation().record()) {
        // The record is searched in its printed form, the same text that a failure message would
        // show.
        EXPECT_EQ(engine::describe(entry).find(key), std::string::npos) << engine::describe(entry);
    }
    for (const auto& event : w.analytics().events()) EXPECT_EQ(event.dump().find(key), std::string::npos);
    // ASSERT rather than EXPECT, because the next line dereferences the optional path.
    ASSERT_TRUE(w.analytics().event_file());
    EXPECT_EQ(file_text(*w.analytics().event_file()).find(key), std::string::npos);
}

TEST(AdStartup, MediationStartWithChatterShowsOnlyTheKeyLength) {
    AdsWorld w;
    w.mediation().set_debug_logging(true);
    // Calls the mediation directly, bypassing the service, so the log holds the mediation's own
    // wording for the key: a placeholder with the length, 32, instead of the characters.
    w.mediation().start("a0123456789abc", test_support::kTestAppKey, {});
    w.run(0.5f);
    EXPECT_TRUE(w.log().contains("key <hidden, 32 characters>"));
    EXPECT_FALSE(w.log().contains(test_support::kTestAppKey));
    EXPECT_TRUE(w.mediation().started());
}

// One refused pair of identifiers for the mediation's start.
struct BadStart {
    const char* app_id;
    const char* app_key;
};

TEST(AdStartup, MediationRefusesIdentifiersOfTheWrongForm) {
    // Each row spoils one identifier and keeps the other valid: the first three the app id, the
    // last two the key. The last key has the right length of 32 but ends in g, which is not a
    // hexadecimal digit, so length alone is not enough.
    const BadStart cases[] = {
        {"", test_support::kTestAppKey},
        {"b0123456789abc", test_support::kTestAppKey},  // a placement id, not an app id
        {"a0123456789ABC", test_support::kTestAppKey},  // upper case
        {"a0123456789abc", "0123456789abcdef"},         // too short a key
        {"a0123456789abc", "0123456789abcdef0123456789abcdeg"},
    };
    for (const BadStart& c : cases) {
        // A new mediation for each row lets the failure count below be exactly 1.
        AdsWorld w;
        w.mediation().start(c.app_id, c.app_key, {});
        w.run(0.5f);
        EXPECT_FALSE(w.mediation().started()) << c.app_id << " / " << c.app_key;
        EXPECT_EQ(w.count(AdFormat::None, AdHappening::StartFailed), 1);
    }
}

}  // namespace

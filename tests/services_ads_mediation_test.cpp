// The simulated ad mediation itself: its behaviour from the settings file,
// the environment and runner modes, and the rules of its placements that the
// game relies on (one full-screen advert at a time, notifications never from
// inside the call, listeners that are gone).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "support/prefs_temp_folder.h"
#include "support/services_ads.h"

namespace {

using engine::AdBehaviour;
using engine::AdFormat;
using engine::AdHappening;
using test_support::AdsWorld;

// A mode string and what must hold after applying it: whether it was recognised, and each field of
// the behaviour that a mode can change.
struct ModeCase {
    const char* mode;
    bool known;
    bool start_succeeds;
    bool fill;
    bool video_rewards;
    double load_seconds;
    int region;
};

// Modes combine with "+" or ",", with spaces allowed around them: "slow + no-reward" gives 6 s
// loads and no reward. One unknown name rejects the whole string, so "no-fill+fast" returns false
// and leaves fill on, although "no-fill" alone is valid.
TEST(AdModes, EachModeChangesItsPartOfTheBehaviour) {
    const AdBehaviour base = test_support::test_ad_behaviour();
    const ModeCase cases[] = {
        {"default", true, true, true, true, 0.5, engine::kAdRegionElsewhere},
        {"", true, true, true, true, 0.5, engine::kAdRegionElsewhere},
        {"no-fill", true, true, false, true, 0.5, engine::kAdRegionElsewhere},
        {"init-fail", true, false, true, true, 0.5, engine::kAdRegionElsewhere},
        {"no-reward", true, true, true, false, 0.5, engine::kAdRegionElsewhere},
        {"slow", true, true, true, true, 6.0, engine::kAdRegionElsewhere},
        {"eu", true, true, true, true, 0.5, engine::kAdRegionEurope},
        {"slow + no-reward", true, true, true, false, 6.0, engine::kAdRegionElsewhere},
        {"no-fill,eu", true, true, false, true, 0.5, engine::kAdRegionEurope},
        {"fast", false, true, true, true, 0.5, engine::kAdRegionElsewhere},
        {"no-fill+fast", false, true, true, true, 0.5, engine::kAdRegionElsewhere},
    };
    for (const ModeCase& c : cases) {
        // Each case starts from a fresh copy of the base, so one mode's changes cannot carry over
        // into the next.
        AdBehaviour b = base;
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(engine::apply_ad_mode(c.mode, b), c.known);
        EXPECT_EQ(b.start_succeeds, c.start_succeeds);
        EXPECT_EQ(b.fill, c.fill);
        EXPECT_EQ(b.video_rewards, c.video_rewards);
        EXPECT_EQ(b.load_seconds, c.load_seconds);
        EXPECT_EQ(b.region, c.region);
    }
}

TEST(AdSettings, FileGivesTheBaseAndItsModeProblemsAreLoggedNotFatal) {
    engine::Log log;
    engine::LogCapture capture(log);
    // Mixes three usable members with four faulty ones: a string where a boolean belongs, a
    // negative time, an unlisted consent and an unknown name. Each fault must cost only its own
    // member and leave one message.
    const engine::AdSettings settings = engine::parse_ad_settings(R"({
        "mode": "no-reward",
        "load_seconds": 2.5,
        "fill": "yes",
        "video_seconds": -1,
        "region": "europe",
        "consent": "maybe",
        "speed": 3
    })",
                                                                  log);
    EXPECT_EQ(settings.mode, "no-reward");
    EXPECT_EQ(settings.base.load_seconds, 2.5);
    EXPECT_EQ(settings.base.region, engine::kAdRegionEurope);
    // A default-constructed behaviour supplies the expected values for the rejected members, so
    // the test keeps working if a built-in default changes.
    const AdBehaviour defaults;
    EXPECT_EQ(settings.base.fill, defaults.fill);
    EXPECT_EQ(settings.base.video_seconds, defaults.video_seconds);
    EXPECT_EQ(settings.base.consent, defaults.consent);
    EXPECT_TRUE(capture.contains("settings/ads.json: fill: expected true or false, found a string; ignored"));
    EXPECT_TRUE(capture.contains(
        "settings/ads.json: video_seconds: expected a number of seconds, 0 or more; ignored"));
    EXPECT_TRUE(capture.contains("settings/ads.json: consent: expected one of"));
    EXPECT_TRUE(capture.contains("settings/ads.json: speed: unknown member (known: mode,"));

    // A second capture keeps the messages of this parse apart from those above. Text that is not
    // JSON at all still yields usable settings with mode "default".
    engine::LogCapture again(log);
    EXPECT_EQ(engine::parse_ad_settings("not json", log).mode, "default");
    EXPECT_TRUE(again.contains("settings/ads.json: not valid JSON"));
    EXPECT_TRUE(again.contains("using the built-in behaviour"));
}

TEST(AdSettings, EnvironmentReplacesTheFilesModeAndARunnerOptionReplacesBoth) {
    test_support::TempFolder content;
    std::filesystem::create_directories(content.path() / "settings");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the world below reads it.
    std::ofstream(content.path() / "settings" / "ads.json") << R"({"mode": "no-fill", "load_seconds": 1.0})";
    engine::WorldOptions options;
    options.content_dir = content.path();
    engine::World world(std::move(options));
    auto& mediation = world.service<engine::AdMediation>();

    // The lookup function stands in for the process environment, so a variable set on the machine
    // running the tests cannot change the result. Returning no value leaves the file's own mode in
    // force.
    mediation.configure([](const char*) { return std::optional<std::string>(); });
    EXPECT_EQ(mediation.mode(), "no-fill");
    EXPECT_FALSE(mediation.behaviour().fill);
    EXPECT_EQ(mediation.behaviour().load_seconds, 1.0);

    mediation.configure([](const char* name) {
        return std::string(name) == engine::kAdModeVariable ? std::optional<std::string>("init-fail")
                                                            : std::optional<std::string>();
    });
    EXPECT_EQ(mediation.mode(), "init-fail");
    // Modes do not pile up: each is applied to the file's base, so moving from "no-fill" to
    // "init-fail" turns fill on again while the start now fails.
    EXPECT_TRUE(mediation.behaviour().fill) << "the environment's mode replaces the file's";
    EXPECT_FALSE(mediation.behaviour().start_succeeds);

    EXPECT_TRUE(mediation.use_mode("slow"));
    EXPECT_TRUE(mediation.behaviour().start_succeeds);
    // "slow" overrides the file's load_seconds of 1.0 with 6.0, and start_succeeds is true again
    // because "init-fail" was dropped.
    EXPECT_EQ(mediation.behaviour().load_seconds, 6.0);
    EXPECT_FALSE(mediation.use_mode("nonsense"));
    EXPECT_EQ(mediation.mode(), "slow") << "an unknown mode changes nothing";
}

// Default world options make this read the project's own settings file, so a misspelled member or
// bad value there fails the test through the log line it causes.
TEST(AdSettings, ShippedSettingsFileReadsCleanly) {
    engine::World world;
    engine::LogCapture capture(world.log());
    auto& mediation = world.service<engine::AdMediation>();
    mediation.configure([](const char*) { return std::optional<std::string>(); });
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_EQ(mediation.mode(), "default");
    EXPECT_TRUE(mediation.behaviour().start_succeeds);
    EXPECT_TRUE(mediation.behaviour().fill);
}

// Records what a listener hears, and when.
class HeardVideo : public engine::RewardedVideoListener {
  public:
    // One entry per notification in order of arrival, error codes included, so a test can compare
    // the whole sequence at once.
    std::vector<std::string> heard;
    void on_loaded(const std::string&) override { heard.push_back("loaded"); }
    void on_load_failed(const std::string&, const engine::AdError& e) override {
        heard.push_back("load-failed " + std::to_string(e.code));
    }
    void on_play_failed(const std::string&, const engine::AdError& e) override {
        heard.push_back("play-failed " + std::to_string(e.code));
    }
    void on_rewarded(const std::string&) override { heard.push_back("rewarded"); }
    // The flag is written into the entry, so a video closed after its reward can be told from one
    // closed without it.
    void on_closed(const std::string&, bool rewarded) override {
        heard.push_back(rewarded ? "closed rewarded" : "closed");
    }
};

// A mediation that has been started and has a recording listener attached, ready for load and show
// calls.
struct StartedMediation {
    AdsWorld w;
    // The fixture owns the listener. Tests read `heard` through this pointer, or reset it to see
    // what the mediation does once its listener has gone.
    std::shared_ptr<HeardVideo> video = std::make_shared<HeardVideo>();
    StartedMediation() {
        w.mediation().start("a0123456789abc", test_support::kTestAppKey, {});
        w.mediation().rewarded_video().set_listener(video);
        // Gives the start time to complete before a test makes its first request.
        w.run(0.5f);
    }
    engine::RewardedVideoAds& ads() { return w.mediation().rewarded_video(); }
};

TEST(AdMediation, NotificationsArriveFromTheNextStepNeverFromInsideTheCall) {
    StartedMediation m;
    // Both calls are bound to fail: the first names an unknown placement (1002), the second shows
    // a video that was never loaded (3001). The list is still empty after both, and one short run
    // then delivers them in call order. Callers may therefore finish their own work before any
    // callback reaches them.
    m.ads().load("not-a-placement", engine::AdExtras::object());
    m.ads().show(test_support::kTestVideoPlacement);
    EXPECT_TRUE(m.video->heard.empty());
    m.w.run(0.05f);
    EXPECT_EQ(m.video->heard, (std::vector<std::string>{"load-failed 1002", "play-failed 3001"}));
}

TEST(AdMediation, OneFullScreenAdvertAtATime) {
    StartedMediation m;
    // The plain base listener is enough here, because the outcome is read from the mediation's
    // record and from is_ready.
    auto interstitial = std::make_shared<engine::InterstitialListener>();
    m.w.mediation().interstitial().set_listener(interstitial);
    m.ads().load(test_support::kTestVideoPlacement, engine::AdExtras::object());
    m.w.mediation().interstitial().load(test_support::kTestInterstitialPlacement, engine::AdExtras::object());
    // Both loads run side by side and need 0.5 s, so both adverts are ready before the first show;
    // the refusal below is then due to the video on screen and not to a missing load.
    m.w.run(0.6f);
    m.ads().show(test_support::kTestVideoPlacement);
    m.w.mediation().interstitial().show(test_support::kTestInterstitialPlacement);
    // The record holds the refusal as soon as show returns, with no run in between; only listeners
    // have to wait for the next step.
    EXPECT_EQ(m.w.count(AdFormat::Interstitial, AdHappening::ShowFailed), 1);
    EXPECT_TRUE(m.w.mediation().interstitial().is_ready(test_support::kTestInterstitialPlacement))
        << "the refused interstitial stays loaded";
    // Long enough for the video to play to its end. The reward comes before the close, and the
    // refused interstitial has not disturbed either.
    m.w.run(3.5f);
    EXPECT_EQ(m.video->heard, (std::vector<std::string>{"loaded", "rewarded", "closed rewarded"}));
}

TEST(AdMediation, ListenerThatIsGoneHearsNothingAndBreaksNothing) {
    StartedMediation m;
    m.ads().load(test_support::kTestVideoPlacement, engine::AdExtras::object());
    // Drops the fixture's reference while the load is still under way, so the result arrives with
    // nobody to tell. The load must complete all the same and leave the video ready.
    m.video.reset();
    m.w.run(0.6f);
    EXPECT_TRUE(m.ads().is_ready(test_support::kTestVideoPlacement));
}

TEST(AdMediation, RecordReadsAsATrace) {
    StartedMediation m;
    m.ads().load(test_support::kTestVideoPlacement, engine::AdExtras::object());
    m.w.run(0.6f);
    m.ads().show(test_support::kTestVideoPlacement);
    // Lets the video run through to its reward and close, so the record covers one full life from
    // load to close.
    m.w.run(3.5f);
    std::vector<std::string> lines;
    for (const auto& entry : m.w.mediation().record()) {
        const std::string line = engine::describe(entry);
        // Entries of other formats are left out. Each line's first word is cut off at the first
        // space, which keeps the comparison to format, placement and event; a line without a space
        // would stay whole, because npos + 1 wraps to 0.
        if (entry.format == AdFormat::RewardedVideo) lines.push_back(line.substr(line.find(' ') + 1));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "rewarded-video b0123456789ab1 load", "rewarded-video b0123456789ab1 loaded",
                         "rewarded-video b0123456789ab1 shown", "rewarded-video b0123456789ab1 rewarded",
                         "rewarded-video b0123456789ab1 closed rewarded"}));
}

}  // namespace

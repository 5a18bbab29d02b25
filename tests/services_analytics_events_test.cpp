// The analytics events: level states, custom events with one parameter,
// advert payments (one request, three reports of success about 3 s apart),
// start-up with a device profile, and the event file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/ad_identifiers.h"
#include "engine/prefs/file_preference_store.h"
#include "support/prefs_temp_folder.h"
#include "support/services_ads.h"

namespace {

using Quillon::AnalyticsEvents;
using test_support::AdsWorld;

// The tests send events through AnalyticsEvents and read them back as JSON, from the list in
// memory or from the event file. AnalyticsEvents is reached through the world, so each new
// AdsWorld starts with no events or payment records. For payments, ShowCharge sends one request
// and stores a count of outstanding reports in ChargeDic, which physics steps then work off. Most
// checks rely on events staying in the order they were sent.
struct LevelCase {
    int state;
    const char* mission;
    const char* cause;
    const char* type;  // nullptr: nothing is sent
};

TEST(AnalyticsEvents, LevelStatesSendTheirEventAndOtherStatesNothing) {
    // The last two states, 3 and -1, match no level state and must be dropped without an event.
    const LevelCase cases[] = {
        {AnalyticsEvents::LV_BEGIN, "默认模式", "", "mission_begin"},
        {AnalyticsEvents::LV_COMPLET, "连线模式第7关", "", "mission_complete"},
        {AnalyticsEvents::LV_FAILED, "连线模式第3关", "lost", "mission_fail"},
        {3, "默认模式", "", nullptr},
        {-1, "默认模式", "", nullptr},
    };
    for (const LevelCase& c : cases) {
        AdsWorld w;
        AnalyticsEvents::event_lv(w.world(), c.state, c.mission, c.cause);
        const auto& events = w.analytics().events();
        SCOPED_TRACE("state " + std::to_string(c.state));
        // Leaves the row here, because there is no first event for the checks below to look at.
        if (c.type == nullptr) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["type"], c.type);
        EXPECT_EQ(events[0]["mission"], c.mission);
        // The cause is compared only for a failed level, the one state whose row carries one.
        if (c.state == AnalyticsEvents::LV_FAILED) {
            EXPECT_EQ(events[0]["cause"], c.cause);
        }
        EXPECT_TRUE(w.log().contains(c.mission));
    }
}

TEST(AnalyticsEvents, CustomEventIsNamedByItsIdWithOneParameter) {
    AdsWorld w;
    AnalyticsEvents::event_custom(w.world(), "视频", "展示", "1");
    const auto events = w.analytics().events_of("custom");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], "视频");
    // The second argument becomes the parameter's name and the third its value, kept as the string
    // "1" and not turned into a number.
    EXPECT_EQ(events[0]["parameters"], (nlohmann::ordered_json{{"展示", "1"}}));
    EXPECT_TRUE(w.log().contains("视频 展示 1"));
}

TEST(AnalyticsEvents, DictionaryEventSendsItsParametersUnchanged) {
    AdsWorld w;
    // The key b stands before a on purpose: a container that sorts its keys would swap them. The
    // values mix a number, a string and an array.
    const nlohmann::ordered_json parameters = {{"b", 2}, {"a", "x"}, {"list", {1, 2}}};
    AnalyticsEvents::event_dic(w.world(), "shop", parameters);
    const auto events = w.analytics().events_of("custom");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"], parameters);
    // Compares the serialised text, in which the order of the keys is visible.
    EXPECT_EQ(events[0]["parameters"].dump(), parameters.dump()) << "in the order given";
}

TEST(AnalyticsEvents, InitStartsWithTheStatsIdsAndRegistersTheDevice) {
    AdsWorld w;
    AnalyticsEvents::Instance(w.world()).init();
    const auto& events = w.analytics().events();
    // init sends exactly three events, in this order: start, profile, account type. Later tests
    // count on that number.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["type"], "start");
    EXPECT_EQ(events[0]["app_id"], "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(events[0]["channel"], "devtest");
    EXPECT_EQ(events[1]["type"], "profile");
    // The device id doubles as the account id, so the profile belongs to the device and not to a
    // signed-in user.
    EXPECT_EQ(events[1]["account_id"], w.analytics().device_id());
    EXPECT_TRUE(engine::is_hex_digits(w.analytics().device_id(), 32, false));
    EXPECT_EQ(events[2]["type"], "account_type");
    EXPECT_EQ(events[2]["account_type"], 0);
}

TEST(AnalyticsEvents, EventsBeforeStartAreSentAndMarkedSo) {
    AdsWorld w;
    AnalyticsEvents::event_lv(w.world(), AnalyticsEvents::LV_BEGIN, "默认模式", "");
    AnalyticsEvents::Instance(w.world()).init();
    AnalyticsEvents::event_lv(w.world(), AnalyticsEvents::LV_BEGIN, "默认模式", "");
    const auto begins = w.analytics().events_of("mission_begin");
    ASSERT_EQ(begins.size(), 2u);
    // The flag records the state at the moment of sending; starting later does not rewrite the
    // earlier event.
    EXPECT_EQ(begins[0]["started"], false);
    EXPECT_EQ(begins[1]["started"], true);
}

// A wall-clock reading in seconds and the whole-second stamp expected from it.
struct StampCase {
    double wall_clock;
    std::int64_t stamp;
};

TEST(AnalyticsEvents, TimeStampIsTheWallClockRoundedToWholeSeconds) {
    // The half second rounds up, so 1700000000.5 gives 1700000001. Cutting off the fraction would
    // give 1700000000 in all three rows.
    const StampCase cases[] = {
        {1700000000.2, 1700000000}, {1700000000.5, 1700000001}, {1700000000.7, 1700000001}};
    for (const StampCase& c : cases) {
        AdsWorld w;
        w.wall_clock = c.wall_clock;
        EXPECT_EQ(AnalyticsEvents::Instance(w.world()).GetTimeStamp(), c.stamp);
    }
}

// Payment successes per order id, counted after each physics step.
class PaymentSteps {
  public:
    // Keeps only a reference, so the world must outlive this counter.
    explicit PaymentSteps(AdsWorld& w) : w_(w) {}
    // Rebuilt from the full event list on each call, so it is always current. An order id seen for
    // the first time starts at zero before it is incremented.
    std::map<std::string, int> successes() const {
        std::map<std::string, int> out;
        for (const auto& e : w_.analytics().events_of("payment_success"))
            ++out[e["order_id"].get<std::string>()];
        return out;
    }
    int total() const { return static_cast<int>(w_.analytics().events_of("payment_success").size()); }

  private:
    AdsWorld& w_;
};

TEST(AnalyticsEvents, OneAdvertShownGivesOneRequestAndThreeSuccessesThreeSecondsApart) {
    AdsWorld w;
    AnalyticsEvents& analytics = AnalyticsEvents::Instance(w.world());
    w.run(1.3f);  // the report cycle is running before the advert
    analytics.ShowCharge("插屏");

    const auto requests = w.analytics().events_of("payment_request");
    ASSERT_EQ(requests.size(), 1u);
    // The order id is the time stamp written as text, and it is also the key of the record in
    // ChargeDic.
    EXPECT_EQ(requests[0]["order_id"], "1700000000");
    EXPECT_EQ(requests[0]["item_id"], "插屏");
    EXPECT_EQ(requests[0]["amount"], 1.0);
    EXPECT_EQ(requests[0]["currency"], "CNY");
    EXPECT_EQ(requests[0]["virtual_amount"], 1.0);
    EXPECT_EQ(requests[0]["payment_type"], "AD");
    // The value is the number of success reports still owed: it starts at 3, and the record goes
    // when none are left.
    EXPECT_EQ(analytics.ChargeDic.at("1700000000"), 3);

    PaymentSteps payments(w);
    std::vector<int> report_steps;
    // The first report comes within 151 steps and the other two 151 steps apart, so all are done
    // before step 453. The remaining steps show that no fourth one follows.
    for (int step = 0; step < 600; ++step) {
        // Read before the step, because the step itself acts on this value and may change it.
        const bool due = analytics._lastTime > AnalyticsEvents::kReportSeconds;
        const int before = payments.total();
        w.world().run_frame(engine::Clock::kFixedStep);  // one physics step
        const int sent = payments.total() - before;
        // Checks both directions: a report goes out when the cycle is due and fewer than three
        // were sent, and at no other step.
        EXPECT_EQ(sent > 0, due && before < 3) << "step " << step;
        if (sent > 0) report_steps.push_back(step);
    }
    ASSERT_EQ(report_steps.size(), 3u);
    EXPECT_LT(report_steps[0], 151) << "the first success follows the cycle already running";
    // A report falls due only when _lastTime is above kReportSeconds, not equal to it; a full
    // cycle is pinned at 151 physics steps.
    EXPECT_EQ(report_steps[1] - report_steps[0], 151);
    EXPECT_EQ(report_steps[2] - report_steps[1], 151);
    EXPECT_EQ(payments.successes(), (std::map<std::string, int>{{"1700000000", 3}}));
    EXPECT_TRUE(analytics.ChargeDic.empty()) << "the record is removed after its third report";
}

// Two adverts within one second must not share (and so lose) a record.
TEST(AnalyticsEvents, AdvertsWithinOneSecondKeepTheirOwnRecords) {
    AdsWorld w;
    AnalyticsEvents& analytics = AnalyticsEvents::Instance(w.world());
    w.run(0.1f);
    analytics.ShowCharge("插屏");
    // The stamp is the same as for the first advert and its order id is taken, so this one moves
    // on to 1700000001.
    analytics.ShowCharge("视频");
    w.wall_clock += 0.9;  // the second that the second advert borrowed
    // The clock now rounds to 1700000001, which the second advert already uses, so the third gets
    // 1700000002.
    analytics.ShowCharge("插屏");

    std::vector<std::string> orders;
    for (const auto& e : w.analytics().events_of("payment_request")) orders.push_back(e["order_id"]);
    EXPECT_EQ(orders, (std::vector<std::string>{"1700000000", "1700000001", "1700000002"}));
    // Long enough for three report cycles of about three seconds each.
    w.run(12.0f);
    EXPECT_EQ(PaymentSteps(w).successes(),
              (std::map<std::string, int>{{"1700000000", 3}, {"1700000001", 3}, {"1700000002", 3}}));
}

TEST(AnalyticsEvents, AdvertsShownByThePlacementsArePaidFor) {
    AdsWorld w;
    w.start_ads();
    w.ads().showChaping();
    w.run(3.0f);
    // The empty callback is enough here, but the video must still play to its reward: that is when
    // it is paid for, hence the four seconds after a three-second video.
    w.ads().showVideo([] {});
    w.run(4.0f);
    EXPECT_EQ(w.payment_items(), (std::vector<std::string>{"插屏", "视频"}));
}

// Parses each line on its own. A line that is not complete JSON makes parse throw, so an event
// broken over two lines fails the calling test.
std::vector<nlohmann::ordered_json> file_lines(const std::filesystem::path& path) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// Options for a world whose preferences live in the given folder. Two worlds built on the same
// folder behave like two launches of one installation.
engine::WorldOptions file_world(const std::filesystem::path& folder) {
    engine::WorldOptions options;
    options.preferences = std::make_unique<engine::FilePreferenceStore>(
        engine::FilePreferenceStore::Options{folder, "preferences.json", nullptr});
    return options;
}

TEST(AnalyticsEventFile, EveryEventIsOneLineNextToThePreferences) {
    test_support::TempFolder data;
    // Declared outside the block so that it survives the first world, which is destroyed at the
    // block's end before the second one opens the same folder.
    std::string first_device;
    {
        AdsWorld w(test_support::test_ad_behaviour(), file_world(data.path()));
        AnalyticsEvents::Instance(w.world()).init();
        AnalyticsEvents::event_custom(w.world(), "跳过关卡", "第3关", "1");
        // The byte \xff must not stop the event from being written, and the line break in the
        // parameter name must be escaped to keep the event on one line.
        AnalyticsEvents::event_custom(w.world(), "bad\xff text", "line\nbreak", "1");  // not UTF-8
        first_device = w.analytics().device_id();
        ASSERT_EQ(w.analytics().event_file(), data.path() / "analytics_events.jsonl");
        const auto lines = file_lines(*w.analytics().event_file());
        // Five events: three from init and two custom ones, which is why the custom events sit at
        // indexes 3 and 4.
        ASSERT_EQ(lines.size(), w.analytics().events().size());
        EXPECT_EQ(lines[3], w.analytics().events()[3]);
        // After parsing, the name has its real line break back, so escaping lost nothing.
        EXPECT_EQ(lines[4]["parameters"].begin().key(), "line\nbreak");
    }
    // The next launch appends, and keeps the device id.
    AdsWorld w(test_support::test_ad_behaviour(), file_world(data.path()));
    AnalyticsEvents::Instance(w.world()).init();
    // The id was stored in the first launch; a fresh one would make the same device look like a
    // new account.
    EXPECT_EQ(w.analytics().device_id(), first_device);
    // Five lines from the first launch plus three from this init make eight.
    EXPECT_EQ(file_lines(data.path() / "analytics_events.jsonl").size(), 8u);
}

TEST(AnalyticsEventFile, UnwritableFolderKeepsEventsInMemoryAndSaysSoOnce) {
    test_support::TempFolder data;
    const std::filesystem::path blocked = data.path() / "not-a-folder";
    // A regular file at the folder's path makes every write below it fail, without depending on
    // file permissions.
    std::ofstream(blocked) << "a file where the folder should be";
    AdsWorld w;
    w.analytics().write_to_folder(blocked);
    AnalyticsEvents::event_custom(w.world(), "a", "b", "1");
    // The second failure must stay silent, yet its event must still be kept in memory.
    AnalyticsEvents::event_custom(w.world(), "a", "b", "2");
    EXPECT_EQ(w.analytics().events().size(), 2u);
    int complaints = 0;
    // The comparison adds 1 for a matching line and 0 for any other.
    for (const std::string& line : w.log().lines())
        complaints += line.find("cannot append") != std::string::npos;
    EXPECT_EQ(complaints, 1);
}

}  // namespace

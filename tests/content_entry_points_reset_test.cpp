// reset_static_entry_points() gives every static entry point of the game back
// its state at launch: each is made to hold something, the registry resets,
// and what it holds must read as after a fresh launch again. The handles are
// checked while their world still lives, so it is the reset that empties
// them, not the destruction of their objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/data/soldier_msg.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/main_menu.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_events.h"
#include "game/services/banner_scenes.h"
#include "game/services/const_app.h"
#include "game/services/interstitial_scenes.h"
#include "game/services/tools.h"
#include "game/services/vidoe_scenes.h"

namespace {
namespace entry_points_reset {

// What one static entry point holds, told as text, and a way to make it hold
// something a fresh launch does not.
struct Probe {
    // Must match the registry's owner text, and it also becomes the suffix of the test's name, so
    // keep it unique and made of letters, digits and underscores only.
    const char* owner;  // as static_entry_points() names it
    // A plain function pointer, so the lambdas in the table below can capture nothing; all they
    // get is the world of the running test.
    void (*change)(engine::World& world);
    // Called three times per test and compared as text, so it must only read, and must give the
    // same text for the same state.
    std::string (*state)();
};

// A component published as T::instance, on an object kept inactive so that
// nothing of it runs.
template <class T>
void publish(engine::World& world) {
    // The object is switched off before the component is added, so the component never sits on an
    // active object, not even for a moment.
    engine::SceneObject& object = world.create_object("published");
    object.set_active(false);
    T::instance = &object.add_component<T>();
}

// A launch's handle leads nowhere: not into this world, nor into any other.
template <class T>
std::string handle_state() {
    // Only the registry pointer is looked at. Which object the handle names does not show in the
    // text, so publishing is noticed only when the handle led nowhere before.
    return T::instance.registry() == nullptr ? "no handle" : "a handle";
}

std::string ad_manager_state() {
    using Quillon::AdManager;
    // The bars keep the fields apart, so a value that lands in the wrong field, or an empty one,
    // still changes the text. After the probe's change it reads "a handle
    // [app|key|video|interstitial|banner]".
    return handle_state<AdManager>() + " [" + AdManager::appId + "|" + AdManager::appKey + "|" +
           AdManager::mPlacementId_rewardvideo_all + "|" + AdManager::mPlacementId_interstitial_all + "|" +
           AdManager::mPlacementId_banner_all + "]";
}

std::string const_app_state() {
    using Quillon::ConstApp;
    // The first piece is turned into a std::string because the plus sign cannot join two bare
    // character pointers.
    return std::string(ConstApp::loaded() ? "read" : "unread") + " [" + ConstApp::Stats_appId + "|" +
           ConstApp::Stats_channelId + "|" + ConstApp::Ads_Android_appId + "|" +
           ConstApp::Ads_Android_appKey + "|" + ConstApp::Ads_Android_mPlacementId_rewardvideo_all + "|" +
           ConstApp::Ads_Android_mPlacementId_interstitial_all + "|" +
           ConstApp::Ads_Android_mPlacementId_banner_all + "]";
}

std::string run_state() {
    const Quillon::Quillon& run = Quillon::Quillon::instance();
    // After the probe's change this reads "4 2 7 1 3". The spaces matter: without them 1 and 12
    // would read the same as 11 and 2.
    return std::to_string(run.game_num) + " " + std::to_string(run.restart_num) + " " +
           std::to_string(run.choice_chapter_id) + " " + std::to_string(run.failed_restart_num) + " " +
           std::to_string(run.success_next_num);
}

std::string formation_state() {
    std::string out;
    // The whole list goes into the text, so a place added, removed, moved or reordered makes a
    // difference.
    for (const Quillon::soldier_item& place : Quillon::soldier_msg::instance().msg) {
        out += std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.z) + " ";
    }
    return out;
}

std::string counting_state() {
    const Quillon::Tools& tools = Quillon::Tools::Instance();
    // Whether a count is running is part of the text, so a reset that put back the numbers but
    // left the count going would not pass for a launch state.
    return std::to_string(tools.startNum) + " to " + std::to_string(tools.targetNum) + " over " +
           std::to_string(tools.duration) + (tools.StartChange() ? " counting" : " still");
}

// One row for each owner, in no required order. Rows that only hold a handle pair publish and
// handle_state for the same class; with two different classes the test's guard against an
// unchanged state would fail.
const Probe kProbes[] = {
    {"Holder", &publish<Quillon::Holder>, &handle_state<Quillon::Holder>},
    {"Quillon",
     [](engine::World&) {
         Quillon::Quillon& run = Quillon::Quillon::instance();
         // Give each field a value it does not have at launch. The guard in the test compares the
         // whole text only, so a field left at its launch value here would go unchecked without
         // notice.
         run.game_num = 4;
         run.restart_num = 2;
         run.choice_chapter_id = 7;
         run.failed_restart_num = 1;
         run.success_next_num = 3;
     },
     &run_state},
    {"soldier_msg",
     [](engine::World&) {
         // One place is edited and one is added, so a reset has to restore both the values and the
         // length. front() needs the formation to hold at least one place at launch.
         Quillon::soldier_msg::instance().msg.front().x = 9.0f;
         Quillon::soldier_msg::instance().msg.emplace_back(1.0f, 2.0f, 3.0f);
     },
     &formation_state},
    {"GameController", &publish<Quillon::GameController>, &handle_state<Quillon::GameController>},
    {"GameMapController", &publish<Quillon::GameMapController>, &handle_state<Quillon::GameMapController>},
    {"MainController", &publish<Quillon::MainController>, &handle_state<Quillon::MainController>},
    {"Main", &publish<Quillon::Main>, &handle_state<Quillon::Main>},
    {"ChapterController", &publish<Quillon::ChapterController>, &handle_state<Quillon::ChapterController>},
    {"DialogController", &publish<Quillon::DialogController>, &handle_state<Quillon::DialogController>},
    {"GameUIController", &publish<Quillon::GameUIController>, &handle_state<Quillon::GameUIController>},
    {"GuideController", &publish<Quillon::GuideController>, &handle_state<Quillon::GuideController>},
    {"Tools",
     [](engine::World&) { Quillon::Tools::Instance().ChangeTo(10, 60, 2.0f, 100, nullptr, nullptr); },
     &counting_state},
    {"AdManager",
     [](engine::World& world) {
         publish<Quillon::AdManager>(world);
         // These strings are static members and outlive the world, so the end of the world does
         // nothing to them.
         Quillon::AdManager::appId = "app";
         Quillon::AdManager::appKey = "key";
         Quillon::AdManager::mPlacementId_rewardvideo_all = "video";
         Quillon::AdManager::mPlacementId_interstitial_all = "interstitial";
         Quillon::AdManager::mPlacementId_banner_all = "banner";
     },
     &ad_manager_state},
    {"vidoeScenes",
     [](engine::World& world) {
         publish<Quillon::vidoeScenes>(world);
         // An empty lambda is enough: a callback that holds any callable tests as true, and this
         // test never calls it.
         Quillon::vidoeScenes::callback = [] {};
     },
     [] {
         return handle_state<Quillon::vidoeScenes>() + (Quillon::vidoeScenes::callback ? " a reward" : "");
     }},
    {"interstitialScenes", &publish<Quillon::interstitialScenes>, &handle_state<Quillon::interstitialScenes>},
    {"bannerScenes", &publish<Quillon::bannerScenes>, &handle_state<Quillon::bannerScenes>},
    {"AnalyticsEvents", &publish<Quillon::AnalyticsEvents>, &handle_state<Quillon::AnalyticsEvents>},
    {"ConstApp", [](engine::World& world) { Quillon::ConstApp::use(world.resources(), world.log()); },
     &const_app_state},
};

// GoogleTest finds this by the namespace of Probe, so it has to stay beside the struct. Failure
// output then shows the owner instead of raw bytes.
void PrintTo(const Probe& probe, std::ostream* out) {
    *out << probe.owner;
}

class StaticEntryPointReset : public ::testing::TestWithParam<Probe> {};

TEST_P(StaticEntryPointReset, givesBackTheStateAtLaunch) {
    const Probe& probe = GetParam();
    // Clears what earlier tests in the same process left behind, so the text taken next does not
    // depend on the order of the tests.
    Quillon::reset_static_entry_points();
    const std::string at_launch = probe.state();
    {
        engine::World world;
        // Declared after the world and so destroyed before it, while the world's log still exists.
        engine::LogCapture quiet(world.log());
        probe.change(world);
        // Without this guard a probe that changes nothing would pass whatever the reset does. A
        // failure leaves the test here, past the last reset, which is why each test also starts
        // with one.
        ASSERT_NE(probe.state(), at_launch) << "the probe must change what it reads";
        Quillon::reset_static_entry_points();
        EXPECT_EQ(probe.state(), at_launch);
    }
    // The world is gone by now; the next test in the process starts from reset entry points.
    Quillon::reset_static_entry_points();
}

// Names each test after its owner, as in
// Each/StaticEntryPointReset.givesBackTheStateAtLaunch/Holder, so one entry point can be run alone
// with a filter.
INSTANTIATE_TEST_SUITE_P(Each, StaticEntryPointReset, ::testing::ValuesIn(kProbes),
                         [](const auto& param) { return std::string(param.param.owner); });

// A new entry point in the registry needs a probe here, or its reset is never checked.
TEST(StaticEntryPointProbes, coverEveryEntryPointOfTheRegistry) {
    for (const Quillon::StaticEntryPoint& entry : Quillon::static_entry_points()) {
        const bool probed = std::any_of(std::begin(kProbes), std::end(kProbes),
                                        [&](const Probe& probe) { return entry.owner == probe.owner; });
        // An expectation, not an assertion, so one run lists every owner that lacks a probe. A
        // probe for an owner the registry does not name is not reported here.
        EXPECT_TRUE(probed) << entry.owner << " has no probe in this test";
    }
}

}  // namespace entry_points_reset
}  // namespace

/*
 * Lists the functions that put the game's process-wide state back, and runs them. Both public
 * functions work from the one table, so a row added there is seen by callers that inspect the list
 * and is run by the reset as well. The table is built at compile time, so it needs no set-up
 * before the first call.
 */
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

namespace Quillon {

namespace {

// The records first, then the level, the menus, the level screens and the
// services. Each reset only forgets its own state, so the order is for the
// reader.
constexpr StaticEntryPoint kStaticEntryPoints[] = {
    {"Holder", &Holder::reset_instance_for_tests},
    {"Quillon", &Quillon::reset_instance_for_tests},
    {"soldier_msg", &soldier_msg::reset_instance_for_tests},
    {"GameController", &GameController::reset_instance_for_tests},
    {"GameMapController", &GameMapController::reset_instance_for_tests},
    {"MainController", &MainController::reset_instance_for_tests},
    {"Main", &Main::reset_instance_for_tests},
    {"ChapterController", &ChapterController::reset_instance_for_tests},
    {"DialogController", &DialogController::reset_instance_for_tests},
    {"GameUIController", &GameUIController::reset_instance_for_tests},
    {"GuideController", &GuideController::reset_instance_for_tests},
    {"Tools", &Tools::reset_instance_for_tests},
    {"AdManager", &AdManager::reset_for_tests},
    {"vidoeScenes", &vidoeScenes::reset_for_tests},
    {"interstitialScenes", &interstitialScenes::reset_for_tests},
    {"bannerScenes", &bannerScenes::reset_for_tests},
    {"AnalyticsEvents", &AnalyticsEvents::reset_for_tests},
    {"ConstApp", &ConstApp::reset_for_tests},
};

}  // namespace

// The span points into the table, which lasts as long as the process, so callers may keep it.
std::span<const StaticEntryPoint> static_entry_points() {
    return kStaticEntryPoints;
}

void reset_static_entry_points() {
    // Goes down the table row by row without a null check, so each row must name a function. A
    // reset that threw would leave the rows after it untouched.
    for (const StaticEntryPoint& entry : kStaticEntryPoints) entry.reset();
}

}  // namespace Quillon

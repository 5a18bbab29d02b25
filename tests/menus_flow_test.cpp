/*
 * Plays launches of the game from scripts of presses and waits, and judges them by what the run
 * wrote down: scenes entered, texts shown, adverts, sounds and the saved record. A flow test
 * appends its steps to those that reach the menu, hands the script to run_from_start and checks
 * the exit code before it reads the rest. Where a launch needs a past, earlier_launch first writes
 * a record into a temporary preferences folder, and options.prefs_dir points the run at that
 * folder. Runs given the same folder carry progress on from one to the next. The last test leaves
 * the runner aside and checks how a bad store argument is refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/figures/ui_figure.h"
#include "game/content/sim_arguments.h"
#include "game/content/sim_script.h"
#include "game/data/quillon.h"
#include "tests/support/menus_runs.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::Json;

constexpr const char* kLevelLine = "Canvas/menu/levelBar/chapterText";

// The shipped number of levels of a mode ("default_mission_data" or "line_mission_data").
std::string levels_of(const char* mode) {
    // The expected count is read from the content itself, so adding or removing levels does not
    // break the level line checks.
    const Json tables =
        test_support::read_json_file(test_support::shipped_content() / "tables/missions.json");
    return std::to_string(tables.at(mode).size());
}

TEST(MenuFlow, launchMenuLevelNextLevelAndBackToTheMenu) {
    Json script = test_support::enter_main_steps();
    test_support::append(script, Json::parse(R"([{"press": "Canvas/menu/btnStart"}, {"wait": 0.5}])"));
    // Level indexes count from zero: index 0 is the scene map_0_0 and reads as level 1 on the
    // menu.
    test_support::append(script, test_support::win_level_steps(0));
    test_support::append(script,
                         Json::parse(R"([{"wait": 1}, {"press": "Canvas/success/panel/next"}, {"wait": 2},
                                                 {"press": "Canvas/hud/btnMain"}, {"wait": 2}])"));
    const test_support::PlayedRun run = test_support::run_from_start(script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    // The list keeps the order of entry, so the second "Main" is the return to the menu after the
    // next level was opened but not won.
    EXPECT_EQ(test_support::scenes_of(run),
              (std::vector<std::string>{"start", "Main", "map_0_0", "map_0_1", "Main"}));
    // The level line is the counter plus one. It reads 1 on the first visit to the menu (counter
    // 0) and 2 on the second (counter 1), because one level was won in between.
    EXPECT_EQ(test_support::texts_at(run, kLevelLine),
              (std::vector<std::string>{"关卡 1 / " + levels_of("default_mission_data"),
                                        "关卡 2 / " + levels_of("default_mission_data")}));
    // The win is worth 30 coins, and the coin bar shows them on the second visit.
    EXPECT_EQ(test_support::texts_at(run, "Canvas/menu/coinBar/coinText"),
              (std::vector<std::string>{"0", "30"}));
    const Json end = run.lines.back();
    // The last line gives the zero-based counter, so 1 here is the level the menu calls 2.
    EXPECT_EQ(end["level"], 1);
    EXPECT_EQ(end["coin"], 30);
}

TEST(MenuFlow, restartCountStartsAgainOnEnteringTheMenu) {
    // Level 7: the tutorials of the first level and of the hint levels hold the HUD's
    // buttons, and a second restart of levels 1, 2, 4, 5 and 10 shows an advert.
    test_support::TempFolder prefs;
    // The counter is zero-based too: 6 opens level 7.
    test_support::earlier_launch(prefs.path(),
                                 [](Quillon::PlayerData& data) { data.default_chapter_level = 6; });
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    Json script = test_support::enter_main_steps();
    test_support::append(script, Json::parse(R"([{"press": "Canvas/menu/btnStart"}, {"wait": 1},
                                                 {"press": "Canvas/hud/btnRestart"}, {"wait": 1},
                                                 {"press": "Canvas/hud/btnRestart"}, {"wait": 1}])"));
    const test_support::PlayedRun in_level = test_support::run_from_start(script, options);
    ASSERT_EQ(in_level.outcome.exit_code, Quillon::kRunFinished) << in_level.outcome.message;
    // The count lives in a process-wide object, so it can still be read once the run has ended. It
    // must be read before the next run, which enters the menu and sets it back.
    EXPECT_EQ(Quillon::Quillon::instance().restart_num, 2);

    test_support::append(script, Json::parse(R"([{"press": "Canvas/hud/btnMain"}, {"wait": 2}])"));
    // This run does not continue the first one. The lengthened script is played again from the
    // start, both restarts included, so the zero below can come only from the last return to the
    // menu.
    const test_support::PlayedRun back = test_support::run_from_start(script, options);
    ASSERT_EQ(back.outcome.exit_code, Quillon::kRunFinished) << back.outcome.message;
    EXPECT_EQ(test_support::scenes_of(back).back(), "Main");
    EXPECT_EQ(Quillon::Quillon::instance().restart_num, 0);
}

TEST(MenuFlow, bannerIsAskedForOnlyWhileAdvertsAreNotRemoved) {
    // The first case shows that a banner does come when adverts remain; without it, the empty
    // result of the second case would prove little.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed);
        test_support::TempFolder prefs;
        test_support::earlier_launch(prefs.path(),
                                     [&](Quillon::PlayerData& data) { data.remove_ads = removed; });
        Quillon::SimOptions options;
        options.prefs_dir = prefs.path();
        Json script = test_support::enter_main_steps();
        test_support::append(script, Json::parse(R"([{"wait": 2}])"));
        const test_support::PlayedRun run = test_support::run_from_start(script, options);
        ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
        std::size_t banner_lines = 0;
        for (const Json& l : test_support::lines_of(run.lines, "ad"))
            if (l["format"] == "banner") ++banner_lines;
        // Any number of banner lines will do, since the test asks whether the banner was requested
        // and not how often.
        EXPECT_EQ(banner_lines > 0, !removed);
        // A request alone does not put a banner on the screen, so the shown event is checked
        // separately.
        EXPECT_EQ(run.adverts("banner-shown").empty(), removed);
    }
}

TEST(MenuFlow, theMenuAsksForTheMusicWhichFollowsTheMusicSwitch) {
    for (const bool music : {true, false}) {
        SCOPED_TRACE(music);
        test_support::TempFolder prefs;
        test_support::earlier_launch(prefs.path(),
                                     [&](Quillon::PlayerData& data) { data.music_state = music; });
        Quillon::SimOptions options;
        options.prefs_dir = prefs.path();
        const test_support::PlayedRun run =
            test_support::run_from_start(test_support::enter_main_steps(), options);
        ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
        std::size_t music_lines = 0;
        // The defaults let a sound line without a name or a music mark be passed over instead of
        // ending the test.
        for (const Json& l : test_support::lines_of(run.lines, "sound"))
            if (l.value("name", "") == "bgm" && l.value("music", false)) ++music_lines;
        // The count is exact: a second request for the same music on the way to the menu would
        // fail here as well.
        EXPECT_EQ(music_lines, music ? 1u : 0u);
    }
}

// Four launches share one folder: one seeds the record, one plays, one visits the wardrobe, and
// the last reads back what the others left. Each builds on the save of the one before, so their
// order matters.
TEST(MenuFlow, relaunchKeepsCoinsProgressSkinsSettingsAndMode) {
    test_support::TempFolder prefs;
    test_support::earlier_launch(prefs.path(), [](Quillon::PlayerData& data) {
        data.default_chapter_level = 10;
        // Levels 0 to 10 are open and 0 to 9 are passed, which leaves index 10, level 11, as the
        // one to win. Ten passed levels are also what line mode asks for.
        for (int i = 0; i <= 10; ++i) data.default_chapter_msg[static_cast<std::size_t>(i)].locked = false;
        for (int i = 0; i < 10; ++i) data.default_chapter_msg[static_cast<std::size_t>(i)].passed = true;
        data.coin = 5;
        // With the line mode guide marked as done, it does not cover the menu buttons the script
        // presses.
        data.guide_line_mode = true;
    });
    // The launch that plays: wins level 11, goes back to the menu and picks line mode.
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    Json script = test_support::enter_main_steps();
    test_support::append(script, Json::parse(R"([{"press": "Canvas/menu/btnStart"}, {"wait": 0.5}])"));
    test_support::append(script, test_support::win_level_steps(10));
    test_support::append(script,
                         Json::parse(R"([{"wait": 1}, {"press": "Canvas/success/panel/main"}, {"wait": 2},
                                                 {"press": "Canvas/menu/modeGroup/btnLine"}, {"wait": 0.5},
                                                 {"press": "Canvas/menu/buttons/btnSet"}, {"wait": 0.5},
                                                 {"press": "Canvas/setLayer/panel/sound/switch"}, {"wait": 0.5}])"));
    const test_support::PlayedRun played = test_support::run_from_start(script, options);
    ASSERT_EQ(played.outcome.exit_code, Quillon::kRunFinished) << played.outcome.message;
    // These are assertions because the later launches rest on them: a script that went astray
    // should stop here and not show up as a lost save.
    ASSERT_EQ(test_support::scenes_of(played),
              (std::vector<std::string>{"start", "Main", "map_0_10", "Main"}));
    const Json saved = played.last_record();
    ASSERT_EQ(saved["chapter_type"], 1);
    ASSERT_EQ(saved["sound_state"], false);

    // A launch in which the wardrobe grants skin 3 for a rewarded video and
    // equips it; the wardrobe's cells are clones of one template, picked by count.
    Json wardrobe = test_support::enter_main_steps();
    // The long wait after the press keeps the run going until the video has been rewarded and the
    // message about equipping has been shown.
    test_support::append(wardrobe, Json::parse(R"([{"press": "Canvas/menu/buttons/btnSkin"}, {"wait": 1},
                                                   {"press": "Canvas/skinLayer/panel/grid/skinItem#3/getBtn"},
                                                   {"wait": 8}])"));
    const test_support::PlayedRun dressed = test_support::run_from_start(wardrobe, options);
    ASSERT_EQ(dressed.outcome.exit_code, Quillon::kRunFinished) << dressed.outcome.message;
    bool equipped_shown = false;
    // The message may stand on any text line, so one match is enough and later lines do not undo
    // it.
    for (const Json& l : test_support::lines_of(dressed.lines, "text"))
        equipped_shown |= l["text"] == "装备成功";
    EXPECT_TRUE(equipped_shown);
    ASSERT_EQ(dressed.last_record()["use_skin"], 3);

    // The last launch opens the menu directly on the same folder, so what it knows of the earlier
    // ones comes from the saved preferences.
    auto relaunch = test_support::menu_world_on(prefs.path());
    relaunch->enter_main();
    const Quillon::PlayerData& data = relaunch->record();
    // The 5 seeded coins and the 30 from winning level 11 make 35; the skin was paid for with a
    // video and took none.
    EXPECT_EQ(data.coin, 35);
    // Winning index 10 moves the counter on to 11.
    EXPECT_EQ(data.default_chapter_level, 11);
    EXPECT_TRUE(data.default_chapter_msg[10].passed);
    EXPECT_EQ(data.chapter_type, 1);
    EXPECT_EQ(data.use_skin, 3);
    EXPECT_TRUE(data.skinMessage->at(3).skin_unlock);
    EXPECT_FALSE(data.sound_state);
    // Line mode has a counter of its own. No line level was won, so it stands at level 1 although
    // the other mode has reached level 12.
    EXPECT_EQ(relaunch->text(kLevelLine), "关卡 1 / " + levels_of("line_mission_data"));
    EXPECT_EQ(relaunch->text("Canvas/menu/coinBar/coinText"), "35");
    // The hero must wear the skin named in the record. The name is optional there, and a missing
    // one compares as an empty string.
    EXPECT_EQ(relaunch->component<engine::UiFigure>("Canvas/menu/hero")->skin(),
              data.skinMessage->at(3).skin_name.value_or(""));
    EXPECT_NE(relaunch->world().find("Canvas/menu/modeGroup/btnLine/outline"), nullptr);
}

// The remove-ads purchase through the runner's store mode: a failure says so
// and keeps the adverts; a success removes them and the menu's button.
TEST(MenuFlow, theRunnersStoreModeDecidesTheRemoveAdsPurchase) {
    struct Case {
        const char* mode;
        bool removed;
    };
    // The two modes are opposite outcomes of the same presses, so the store option alone makes the
    // difference.
    for (const Case c : {Case{"failure", false}, Case{"success", true}}) {
        SCOPED_TRACE(c.mode);
        Quillon::SimOptions options;
        options.store = c.mode;
        Json script = test_support::enter_main_steps();
        test_support::append(script,
                             Json::parse(R"([{"press": "Canvas/menu/buttons/btnRemoveAd"}, {"wait": 1},
                                                    {"press": "Canvas/removeADTips/panel/buy"}, {"wait": 2}])"));
        const test_support::PlayedRun run = test_support::run_from_start(script, options);
        ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
        bool failure_shown = false;
        for (const Json& l : test_support::lines_of(run.lines, "text"))
            failure_shown |= l["text"] == "购买失败，请稍后再试";
        // The failure message must appear when the purchase fails and stay away when it succeeds.
        EXPECT_EQ(failure_shown, !c.removed);
        // The saved record is compared, so the outcome has to reach the save and not just the
        // screen.
        EXPECT_EQ(run.last_record()["remove_ads"], c.removed);
    }
}

TEST(MenuFlow, anUnknownStoreModeIsRefusedWithTheModes) {
    try {
        // If the parser accepts the word, nothing is thrown and the catch block is skipped; the
        // explicit failure below keeps the test from passing in that case.
        Quillon::parse_sim_arguments({"--store", "free"});
        ADD_FAILURE() << "--store free: accepted";
    } catch (const Quillon::RunError& e) {
        // The text is searched for inside the message, so words around it may change, but the
        // refused word and the list of modes may not.
        EXPECT_NE(
            std::string(e.what()).find("\"free\" is not one of default, success, failure, cancelled, slow"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace

// What a player sees on each screen, drawn off screen by the app's own
// launch, script player and painter: the start screen, the main menu, a
// level of each mission at its start and at its end, and the won and failed
// screens. Each screen is drawn once per run of the test program, and once
// more without each object a test asks about, which shows where that object
// is drawn.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <fstream>
#include <functional>
#include <map>

#include "game/content/sim_script.h"
#include "game/content/static_entry_points.h"
#include "game/content/tip_script.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "tests/app_run.h"
#include "tests/app_screen_pictures.h"
#include "tests/support/data_holder.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/menus_runs.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using engine::json::Json;
using quillon_app::AppOptions;
using quillon_app::OffscreenCanvas;
using quillon_app::OffscreenGame;
using test_support::Probe;
using test_support::Screen;
using test_support::ScreenCapture;

constexpr float kNear = 6.0f;  // window pixels of slack around an expected place

std::vector<Quillon::ScriptStep> steps(const Json& script) {
    return Quillon::read_script(script, "test script");
}

// Plays a fresh launch (a new preference folder, the game's statics reset)
// off screen at the test size and hands it to `play`.
template <class Play>
void launch(AppOptions options, Play play) {
    Quillon::reset_static_entry_points();
    {
        test_support::TempFolder prefs;
        options.prefs = prefs.path();
        OffscreenGame game(options, {test_support::kShotWidth, test_support::kShotHeight});
        OffscreenCanvas canvas(test_support::kShotWidth, test_support::kShotHeight);
        ScreenCapture capture(game, canvas);
        play(game, capture);
    }
    Quillon::reset_static_entry_points();
}

void play_frames_until(OffscreenGame& game, const std::function<bool()>& done) {
    for (int frames = 0; !done(); ++frames) {
        if (frames > 60 * 60) throw std::runtime_error("the level never got there");
        game.frame();
    }
}

const Quillon::GameController& level_controller() {
    const Quillon::GameController* level = Quillon::GameController::instance.get();
    if (level == nullptr) throw std::runtime_error("no level controller");
    return *level;
}

const Quillon::PlayerController& hero() {
    const Quillon::PlayerController* player = level_controller().player.get();
    if (player == nullptr) throw std::runtime_error("no hero");
    return *player;
}

const Screen& start_screen() {
    static const Screen screen = [] {
        Screen shot;
        launch({}, [&](OffscreenGame& game, ScreenCapture& capture) {
            game.play_until(3.0);  // the title's intro and the button's entrance are over
            shot = capture.take({"Canvas/start screen/title", "Canvas/start screen/btnStart"});
        });
        return shot;
    }();
    return screen;
}

const Screen& menu_screen() {
    static const Screen screen = [] {
        Screen shot;
        launch({}, [&](OffscreenGame& game, ScreenCapture& capture) {
            game.play(steps(Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"},
                                            {"wait": 2}])")));
            shot = capture.take(
                {"Canvas/menu/levelBar/chapterText", "Canvas/menu/btnStart", "Canvas/menu/hero"});
        });
        return shot;
    }();
    return screen;
}

// A checkpoint's ground, whatever stands on it.
std::string ground_of(const std::string& checkpoint) {
    return "map/" + checkpoint + "/season";
}

std::vector<std::string> checkpoint_grounds(const Quillon::LevelFile& level) {
    std::vector<std::string> paths;
    for (const Quillon::LevelCheckPoint& c : level.checkpoints) paths.push_back(ground_of(c.name));
    return paths;
}

// The level's first second, which its start is drawn after.
Json level_start_steps() {
    return Json::parse(R"([{"wait": 1}])");
}

// After the last encounter is won: the won screen and its entrance.
Json won_screen_steps() {
    return Json::parse(R"([{"wait_until": "won"}, {"wait": 2}])");
}

// A shipped level played along its tip path: at its start, once the last
// encounter is won (before the won screen), and the won screen.
struct WonLevel {
    Quillon::LevelFile level;
    Screen start, end, won;
};

const WonLevel& won_level(int index) {
    static std::map<int, WonLevel> played;
    if (auto it = played.find(index); it != played.end()) return it->second;
    WonLevel run;
    run.level = test_support::shipped_level(index);
    AppOptions options;
    options.level = "map_0_" + std::to_string(index);
    launch(options, [&](OffscreenGame& game, ScreenCapture& capture) {
        game.play(steps(level_start_steps()));
        std::vector<std::string> start = checkpoint_grounds(run.level);
        start.insert(start.begin(), {"player", "Canvas/hud/title"});
        run.start = capture.take(start);
        Json script = Quillon::tap_script(run.level, run.level.tips, true);
        script.erase(script.size() - 1);  // the wait for the won screen
        game.play(steps(script));
        play_frames_until(game, [] { return level_controller().is_win; });
        run.end = capture.take({"player", ground_of(run.level.tips.back())});
        game.play(steps(won_screen_steps()));
        run.won = capture.take({"Canvas/success/panel/next", "Canvas/success/panel/banner",
                                "Canvas/success/panel/ribbonTitle", "Canvas/success/panel/earnedLabel",
                                "Canvas/success/panel/earned", "Canvas/success/panel/coinsLabel",
                                "Canvas/success/panel/coins", "Canvas/success/panel/stepLabel"});
    });
    return played.emplace(index, std::move(run)).first->second;
}

// A level of each mission.
struct MissionCase {
    const char* mission;
    int level;
};
const MissionCase kMissions[] = {{"FIGHT", 1}, {"BOSS", 9}, {"SAVE", 4}};

// The FIGHT level whose first fight is a draw, lost at the first tap.
constexpr int kLostLevel = 1;
constexpr const char* kLosingTap = "map/twin";

struct LostLevel {
    Screen lost, failed;  // the fight just lost, and the failed screen over it
};

const LostLevel& lost_level() {
    static const LostLevel run = [] {
        LostLevel shots;
        AppOptions options;
        options.level = "map_0_" + std::to_string(kLostLevel);
        launch(options, [&](OffscreenGame& game, ScreenCapture& capture) {
            game.play(steps(Json::array({Json{{"wait_until", "idle"}}, Json{{"tap", kLosingTap}}})));
            // The hero sets off, arrives and fights.
            play_frames_until(game, [] { return hero().on_my_way; });
            play_frames_until(game, [] { return !hero().on_my_way; });
            shots.lost = capture.take({});
            game.play(steps(Json::parse(R"([{"wait_until": "failed"}, {"wait": 2}])")));
            shots.failed = capture.take({"Canvas/failed/panel/replay", "Canvas/failed/panel/banner",
                                         "Canvas/failed/panel/ribbonTitle", "Canvas/failed/panel/encourage"});
        });
        return shots;
    }();
    return run;
}

// The object drew something, around where the game put it.
void expect_drawn_at_its_place(const Probe& p) {
    SCOPED_TRACE(p.path);
    EXPECT_GT(p.changed, 100) << "hiding it changes the picture";
    EXPECT_TRUE(p.changed_box.contains(p.expected, kNear))
        << "what it draws, x " << p.changed_box.left << ".." << p.changed_box.right << " y "
        << p.changed_box.top << ".." << p.changed_box.bottom << ", covers its place " << p.expected.x << ", "
        << p.expected.y;
    EXPECT_LE(p.changed_box.width(), 2.0f * p.reach + 2.0f * kNear) << "and stays near it";
    EXPECT_LE(p.changed_box.height(), 2.0f * p.reach + 2.0f * kNear);
    if (!p.rect) return;
    const engine::PixelRect& r = *p.rect;
    EXPECT_GE(static_cast<float>(p.changed_box.left), r.position.x - kNear) << "inside its rectangle";
    EXPECT_GE(static_cast<float>(p.changed_box.top), r.position.y - kNear);
    EXPECT_LE(static_cast<float>(p.changed_box.right), r.position.x + r.size.x + kNear);
    EXPECT_LE(static_cast<float>(p.changed_box.bottom), r.position.y + r.size.y + kNear);
}

// A picture centred on its object, as a checkpoint's ground is.
void expect_centred_on_its_place(const Probe& p) {
    expect_drawn_at_its_place(p);
    SCOPED_TRACE(p.path);
    EXPECT_NEAR(static_cast<float>(p.changed_box.left + p.changed_box.right) * 0.5f, p.expected.x, kNear);
    EXPECT_NEAR(static_cast<float>(p.changed_box.top + p.changed_box.bottom) * 0.5f, p.expected.y, kNear);
}

// A text: its colours fill part of its rectangle, and would not without it.
void expect_text_shown(const Probe& p) {
    SCOPED_TRACE(p.path);
    ASSERT_TRUE(p.text);
    EXPECT_GT(p.text_pixels, 150);
    EXPECT_LT(p.text_pixels_without * 4, p.text_pixels) << "the colours are the text's, not the background's";
}

double share_differing(const Screen& a, const Screen& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

TEST(AppScreens, EveryScreenIsAFullPicture) {
    struct Case {
        const char* name;
        const Screen* screen;
    };
    std::vector<Case> cases = {{"start screen", &start_screen()}, {"menu", &menu_screen()}};
    for (const MissionCase& m : kMissions) {
        const WonLevel& run = won_level(m.level);
        cases.push_back({"level start", &run.start});
        cases.push_back({"level end", &run.end});
        cases.push_back({"won screen", &run.won});
    }
    cases.push_back({"failed screen", &lost_level().failed});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.screen->pixels.size(),
                  static_cast<std::size_t>(test_support::kShotWidth * test_support::kShotHeight));
        std::map<std::uint32_t, std::size_t> counts;
        for (std::uint32_t p : c.screen->pixels) ++counts[p];
        std::size_t largest = 0;
        for (const auto& [colour, count] : counts) largest = std::max(largest, count);
        EXPECT_GT(counts.size(), 500u) << "pictures, not flat colour";
        EXPECT_LT(largest, c.screen->pixels.size() / 2) << "no colour covers half the screen";
    }
}

TEST(AppScreens, StartScreenAndMenuDrawTheirTitleButtonsAndTexts) {
    for (const Probe& p : start_screen().probes) expect_drawn_at_its_place(p);
    for (const Probe& p : menu_screen().probes) expect_drawn_at_its_place(p);
    expect_text_shown(menu_screen().probe("Canvas/menu/levelBar/chapterText"));
}

TEST(AppScreens, LevelsDrawTheHeroAndCheckpointsWhereTheLevelPutsThem) {
    for (const MissionCase& m : kMissions) {
        SCOPED_TRACE(m.mission);
        const WonLevel& run = won_level(m.level);
        ASSERT_EQ(run.level.mission, m.mission);
        const Quillon::LevelCheckPoint* start = run.level.find(run.level.hero.start);
        const Quillon::LevelCheckPoint* last = run.level.find(run.level.tips.back());
        ASSERT_TRUE(start && start->at && last && last->at);

        const Probe& hero = run.start.probe("player");
        EXPECT_NEAR(hero.world_at.x, start->at->x, 0.01f) << "the hero starts on its checkpoint";
        EXPECT_NEAR(hero.world_at.y, start->at->y, 0.01f);
        expect_drawn_at_its_place(hero);
        for (const Quillon::LevelCheckPoint& c : run.level.checkpoints) {
            const Probe& ground = run.start.probe(ground_of(c.name));
            EXPECT_NEAR((ground.world_at - *c.at).length(), 0.0f, 0.01f) << c.name;
            expect_centred_on_its_place(ground);
        }
        expect_text_shown(run.start.probe("Canvas/hud/title"));

        const Probe& arrived = run.end.probe("player");
        EXPECT_LT((arrived.world_at - *last->at).length(), 1.5f) << "the hero ends at the last tip";
        expect_drawn_at_its_place(arrived);
        expect_centred_on_its_place(run.end.probe(ground_of(run.level.tips.back())));
    }
}

TEST(AppScreens, ResultScreensCoverTheLevelWithTheirPanel) {
    for (const MissionCase& m : kMissions) {
        SCOPED_TRACE(m.mission);
        const WonLevel& run = won_level(m.level);
        EXPECT_GT(share_differing(run.won, run.end), 0.6) << "the won screen covers the level";
        for (const Probe& p : run.won.probes) expect_drawn_at_its_place(p);
    }
    const LostLevel& lost = lost_level();
    EXPECT_GT(share_differing(lost.failed, lost.lost), 0.6) << "the failed screen covers the level";
    for (const Probe& p : lost.failed.probes) expect_drawn_at_its_place(p);
}

// How much warmer than blue the picture is on average: golden rays and stars
// make a win warm, the failed screen's dusk is cool.
double warmth(const Screen& screen) {
    double sum = 0.0;
    for (std::uint32_t argb : screen.pixels)
        sum += test_support::channel(argb, 16) - test_support::channel(argb, 0);
    return sum / static_cast<double>(screen.pixels.size());
}

TEST(AppScreens, ResultScreensSayWhatTheyAreAndTheFailedOneIsNoLookAlikeOfAWin) {
    const WonLevel& run = won_level(1);
    for (const char* text : {"ribbonTitle", "earnedLabel", "earned", "coinsLabel", "coins", "stepLabel"})
        expect_text_shown(run.won.probe(std::string("Canvas/success/panel/") + text));
    const LostLevel& lost = lost_level();
    for (const char* text : {"ribbonTitle", "encourage"})
        expect_text_shown(lost.failed.probe(std::string("Canvas/failed/panel/") + text));
    EXPECT_GT(warmth(run.won), 10.0);
    EXPECT_LT(warmth(lost.failed), 0.0);
}

// The app's own screenshot, made by a separate process from a script file,
// is the picture the checks above looked at.
TEST(AppScreens, TheAppsScreenshotIsTheCheckedPicture) {
    const int index = 4;
    const WonLevel& run = won_level(index);
    test_support::TempFolder folder;
    // The steps the in-process run played, as one script.
    Json script = level_start_steps();
    test_support::append(script, Quillon::tap_script(run.level, run.level.tips, true));
    script.push_back(won_screen_steps().back());
    const auto script_file = folder.path() / "won.json", picture = folder.path() / "won.png";
    std::ofstream(script_file) << script.dump();
    ASSERT_EQ(test_support::run_app_without_display(
                  QUILLON_APP_PATH,
                  {"--level", "map_0_" + std::to_string(index), "--prefs", (folder.path() / "prefs").string(),
                   "--screenshot", picture.string(), "--after", "0", "--script", script_file.string()}),
              0);
    const test_support::PngPicture png = test_support::read_png(picture);
    ASSERT_EQ(png.width, test_support::kShotWidth);
    ASSERT_EQ(png.height, test_support::kShotHeight);
    ASSERT_EQ(png.pixels.size(), run.won.pixels.size());
    test_support::PixelBox differing;
    for (std::size_t i = 0; i < png.pixels.size(); ++i)
        if (png.pixels[i] != run.won.pixels[i])
            differing.add(static_cast<int>(i % test_support::kShotWidth),
                          static_cast<int>(i / test_support::kShotWidth));
    EXPECT_TRUE(differing.empty()) << "pixels differ in x " << differing.left << ".." << differing.right
                                   << " y " << differing.top << ".." << differing.bottom;
}

}  // namespace

#else

TEST(AppScreens, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

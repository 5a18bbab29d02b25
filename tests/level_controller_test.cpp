// The level controller: what it finds and reports when the level starts, the
// set-up one physics step later, the tips, the default-mode tap and the light effect.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/level_scene.h"

namespace {

using Quillon::CheckPoint;
using Quillon::CheckPointType;
using Quillon::GameController;
using Quillon::MissionType;
using test_support::LevelScene;
using test_support::shown;
using test_support::tip_text;

// Matches a whole line, so a part of a reported event is not enough.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A - B joined by a road, C off on its own; the hero on A; a camera.
struct Level {
    LevelScene scene;
    CheckPoint& a = scene.add_check_point("A", {0, 0});
    CheckPoint& b = scene.add_check_point("B", {4, 0}, CheckPointType::PROPS);
    CheckPoint& c = scene.add_check_point("C", {0, 4}, CheckPointType::PROPS);
    Quillon::LandRoad& road = scene.add_road("AB", a, b);
    Quillon::PlayerController& hero = scene.add_hero(a);
    engine::Camera& camera = scene.add_camera();
    // A reference bound in the constructor and declared last, so the level is added when the
    // points, the road, the hero and the camera are already in the scene.
    GameController& level;

    explicit Level(MissionType mission = MissionType::FIGHT) : level(scene.add_level(mission)) {}
    // Plays until the hero holds its start point.
    void start() {
        // The 0.2 s cover the physics step after which the level sets itself up. Values that the
        // level reads at its start must be set before this call.
        scene.finish();
        scene.run(0.2f);
    }
};

TEST(LevelController, findsTheMapTheHeroTheTowersAndTheEffectsWhenCreated) {
    Level l;
    engine::SceneObject& tower_object = l.scene.world().create_object("tower");
    auto& tower = tower_object.add_component<Quillon::TowerArcher>();
    // An inactive tower. The level must list active ones only, so it expects a single entry below.
    l.scene.world()
        .create_object("hidden tower")
        .add_component<Quillon::TowerArcher>()
        .object()
        .set_active(false);
    // The counter lives in a shared instance that other tests also raise, so the test compares
    // with the value before the start and not with a fixed number.
    const int levels_before = Quillon::Quillon::instance().game_num;
    l.scene.finish();

    EXPECT_EQ(GameController::instance.get(), &l.level);
    EXPECT_EQ(Quillon::Quillon::instance().game_num, levels_before + 1);
    EXPECT_EQ(l.level.map.get(), &l.scene.map_controller());
    EXPECT_EQ(l.level.player.get(), &l.hero);
    EXPECT_EQ(l.level.eff.get(), l.scene.map().transform().find("eff"));
    ASSERT_EQ(l.level.towers.size(), 1u);
    EXPECT_EQ(l.level.towers[0].get(), &tower);

    // The shared pointer to the current level must be cleared with the level itself, or the next
    // level's users would reach a destroyed object.
    l.scene.world().destroy_immediate(l.level.object());
    EXPECT_EQ(GameController::instance.get(), nullptr);
}

TEST(LevelController, reportsTheLevelStartAndShowsTheBannerUnlessAdvertsAreRemoved) {
    struct Case {
        int chapter_type;
        int level_index;
        bool remove_ads;
        const char* event;
    };
    // The line-mode event numbers its level from 1, so index 6 is reported as 7. The default-mode
    // event carries no number, and its index of 4 leaves no trace in the text.
    const Case cases[] = {
        {0, 4, false, "event_lv 0 默认模式 "},
        {1, 6, false, "event_lv 0 连线模式第7关 "},
        {0, 0, true, "event_lv 0 默认模式 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Level l;
        // The player's data is set before start(), because both the event and the banner are
        // decided as the level starts.
        l.scene.holder().player_data.chapter_type = c.chapter_type;
        l.scene.holder().player_data.remove_ads = c.remove_ads;
        Quillon::Quillon::instance().choice_chapter_id = c.level_index;
        l.start();

        std::vector<std::string> expected{c.event};
        if (!c.remove_ads) expected.push_back("bannerVisible 1");
        // The whole list is compared, so the order (event, then banner) and the absence of further
        // calls are checked too.
        EXPECT_EQ(l.scene.service_calls(), expected);
    }
}

TEST(LevelController, setsTheLevelUpOnePhysicsStepAfterItStarts) {
    struct Case {
        MissionType mission;
        int roars;
    };
    for (const Case& c :
         {Case{MissionType::BOSS, 1}, Case{MissionType::FIGHT, 0}, Case{MissionType::SAVE, 0}}) {
        SCOPED_TRACE(Quillon::to_int(c.mission));
        Level l(c.mission);
        // The list runs against the names, B before A, so the numbers "1" and "2" must come from
        // the place in this list.
        l.level.game_tips = {&l.b.object(), &l.a.object()};
        l.scene.finish();
        // One frame of a millisecond is long enough to start the objects but too short for a
        // physics step, which the assertion below confirms. Set-up that ran too early would show
        // up in the three checks that follow.
        l.scene.world().run_frame(0.001f);  // everything has started, no physics step yet
        ASSERT_EQ(l.scene.world().clock().physics_steps(), 0u);
        EXPECT_EQ(tip_text(l.b), "");
        EXPECT_EQ(l.hero.animation_player->current_animation(0), "");
        EXPECT_TRUE(l.scene.sounds().empty());

        l.scene.run_physics_step();
        const auto sounds = l.scene.sounds();
        // Counts the roar alone, so other sounds of the set-up do not matter.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Quillon::Quillon::boss_show), c.roars);
        EXPECT_EQ(tip_text(l.b), "1");
        EXPECT_EQ(tip_text(l.a), "2");
        EXPECT_EQ(l.hero.animation_player->current_animation(0), "idle") << "the hero has been set up";
    }
}

TEST(LevelController, aLineModeLevelSetsOnlyTheHeroUp) {
    // A boss mission on purpose: it roars in the default mode, so the silence here is due to the
    // game type. That type is set before start(), as the set-up depends on it.
    Level l(MissionType::BOSS);
    l.level.game_type = Quillon::GameType::LINE;
    l.level.game_tips = {&l.b.object()};
    l.start();

    EXPECT_TRUE(l.scene.sounds().empty()) << "no roar in the line mode";
    EXPECT_EQ(tip_text(l.b), "");
    EXPECT_EQ(l.hero.animation_player->current_animation(0), "idle");
}

TEST(LevelController, showTipsSpendsOneTipReportsItAndShowsThePath) {
    struct Case {
        const char* name;
        bool with_path;
    };
    for (const Case& c : {Case{"with a tip path", true}, Case{"with an empty tip path", false}}) {
        SCOPED_TRACE(c.name);
        Level l;
        if (c.with_path) l.level.game_tips = {&l.a.object(), &l.b.object()};
        Quillon::Quillon::instance().choice_chapter_id = 2;
        l.start();
        // Set after the start, so that the count is known right before the call. It must fall from
        // 2 to 1 in both cases: a tip is spent even if the level has no path to show.
        l.scene.holder().player_data.tips_count = 2;

        l.level.show_tips();
        EXPECT_EQ(l.scene.holder().player_data.tips_count, 1);
        EXPECT_TRUE(l.level.is_show_tips);
        // The level index of 2 is reported as level 3, counted from 1.
        EXPECT_TRUE(has(l.scene.service_calls(), "event_custom 使用关卡提示 第3关 1"));
        // The hero has entered A: only B still shows a tip, the next point ("1").
        EXPECT_FALSE(shown(l.a.tips));
        EXPECT_EQ(shown(l.b.tips), c.with_path);
        if (c.with_path) {
            // B is second in the path, yet it reads "1", because the numbering goes on from the
            // point the hero has already entered.
            EXPECT_EQ(tip_text(l.b), "1");
        }
    }
}

TEST(LevelController, aTapOnAReachableCheckpointSendsTheHeroThere) {
    Level l;
    l.start();
    // The ring marks B as reachable, so a failure further down is about the tap and not about the
    // road.
    ASSERT_TRUE(shown(l.b.aperture));

    // A little off the point's centre at (4, 0), as a tap need not hit it exactly.
    l.scene.tap({4.2f, 0.1f});
    EXPECT_TRUE(l.hero.on_my_way);
    EXPECT_EQ(l.hero.next_point.get(), &l.b);
    EXPECT_EQ(l.b.click_player->current_animation(0), "click");
}

TEST(LevelController, aTapOnNothingOrOnAnUnreachableCheckpointLeavesTheHeroStanding) {
    Level l;
    l.start();
    // The first place is empty ground. The second is C, which can be hit but has no road to A.
    for (engine::Vec2 at : {engine::Vec2{2.0f, 2.0f}, engine::Vec2{0.0f, 4.0f}}) {
        l.scene.tap(at);
        EXPECT_FALSE(l.hero.on_my_way);
    }
}

// A running tutorial with its hint mark ("guide") over B.
struct Tutorial : Level {
    // Both are made by functions run as member initialisers. That works because the Level base,
    // with its scene, is already complete by then.
    Quillon::GuideController& guide = add_guide();
    engine::SceneObject& mark = add_mark();

    Quillon::GuideController& add_guide() {
        auto& g = scene.world().create_object("guide").add_component<Quillon::GuideController>();
        // Well above the two steps a test takes, so the tutorial does not reach its end during a
        // test.
        g.all_guide = 10;
        return g;
    }
    engine::SceneObject& add_mark() {
        engine::SceneObject& m = scene.world().create_object("hint mark");
        m.set_tag("guide");
        // The same place as checkpoint B, so a tap there could go to either. The tag set above is
        // what sets the mark apart from a checkpoint.
        m.transform().set_position({4, 0, 0});
        m.add_component<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, true);
        return m;
    }
};

TEST(LevelController, aTapOnTheTutorialsMarkOnlyAdvancesTheTutorial) {
    Tutorial t;
    t.start();
    t.guide.can_touch = true;

    t.scene.tap({4.0f, 0.0f});  // the mark lies over B
    // The mark takes the tap and B gets none of it, although B is reachable and the hero would
    // otherwise set off.
    EXPECT_EQ(t.guide.guide_step, 1);
    EXPECT_FALSE(t.hero.on_my_way);
}

TEST(LevelController, aTapOnAnyCheckpointAdvancesTheTutorialWhetherTheHeroGoesOrNot) {
    Tutorial t;
    // With the mark out of the way, a tap at (4, 0) reaches B itself.
    t.mark.set_active(false);
    t.start();
    ASSERT_FALSE(t.guide.can_touch) << "the default-mode tutorial waits for its caller";

    // The step is counted before or apart from the question whether the hero can go, so a tap on
    // an unreachable point counts as well. can_touch is still false, and these taps must advance
    // the tutorial all the same.
    t.scene.tap({0.0f, 4.0f});  // C: no road leads there
    EXPECT_EQ(t.guide.guide_step, 1);
    EXPECT_FALSE(t.hero.on_my_way);

    t.scene.tap({4.0f, 0.0f});  // B
    EXPECT_EQ(t.guide.guide_step, 2);
    EXPECT_TRUE(t.hero.on_my_way);
}

TEST(LevelController, theLineModeIgnoresDefaultModeTaps) {
    Level l;
    l.level.game_type = Quillon::GameType::LINE;
    l.start();
    // Given by hand so that the hero does have a point to leave from. B is joined to it by a road,
    // so the game type is what keeps the hero still.
    l.hero.stand_check_point = &l.a;
    l.scene.tap({4.0f, 0.0f});
    EXPECT_FALSE(l.hero.on_my_way);
}

TEST(LevelController, aLineModeReleaseAfterWhichTheHeroStaysLeavesTheLevelReadyForTheNextTouch) {
    Level l;
    l.level.game_type = Quillon::GameType::LINE;
    l.start();
    // Closed by hand to stand for a touch that has been taken. check_path() runs as a routine over
    // later frames and must open it again, even if the hero goes nowhere; otherwise the level
    // would take no more touches.
    l.level.can_touch = false;

    l.level.start_routine(l.level.check_path());
    l.scene.run(0.1f);
    EXPECT_TRUE(l.level.can_touch);
}

TEST(LevelController, showEffClonesTheLightEffectUnderEffAtDepthMinusFive) {
    Level l;
    engine::SceneObject& light = l.scene.world().create_object("light");
    light.set_active(false);
    l.level.light_eff = &light;
    l.start();

    l.level.show_eff({1.5f, -2.0f, 3.0f});
    const engine::SceneObject* eff = l.level.eff.get();
    // Exactly one child: one call makes one effect.
    ASSERT_EQ(eff->transform().child_count(), 1);
    const engine::Vec3 p = eff->transform().child(0)->transform().position();
    EXPECT_EQ(eff->transform().child(0)->name(), "light");
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    // The depth of 3 passed in is replaced by -5, while x and y are kept.
    EXPECT_FLOAT_EQ(p.z, -5.0f);
}

}  // namespace

// The level format and builder: the layout a level scene gets, roads that
// the physics joins to exactly their two checkpoints, the faults a level
// file is refused for, and the shipped levels and prefabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_error.h"
#include "engine/world/world.h"
#include "game/content/game_content.h"
#include "game/content/level_file.h"
#include "game/content/level_geometry.h"
#include "game/content/level_scene.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/level/land_road.h"
#include "game/level/machine_river.h"
#include "game/level/machine_switch.h"
#include "game/level/machine_thorn.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"
#include "game/opponents/tower_archer.h"
#include "game/screens/game_ui_controller.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::Json;

// Every kind of thing on one map: a straight row, a road up, a diagonal road
// and a tower beside the first road.
constexpr const char* kMixedLevel = R"({
  "mission": "BOSS", "season": "AUTUMN",
  "hero": {"start": "home", "power": 12, "moving_speed": 4, "soldiers": 2},
  "checkpoints": [
    {"name": "home", "at": [-4, -6]},
    {"name": "guard", "at": [-1, -6], "enemy": {"power": 5, "count": 3}},
    {"name": "lever", "at": [2, -6], "switch": {}},
    {"name": "sword", "at": [-1, -2], "prop": {"type": "DOUBLE", "amount": 2}},
    {"name": "cage", "at": [2, -2], "captive": {"power": 3}},
    {"name": "keep", "at": [4, 2], "boss": {"power": 40, "skin": 1}}
  ],
  "roads": [
    {"from": "home", "to": "guard"},
    {"from": "guard", "to": "lever"},
    {"from": "guard", "to": "sword", "thorn": {"power": 2}},
    {"from": "sword", "to": "cage", "river": {}},
    {"from": "cage", "to": "keep"}
  ],
  "towers": [{"name": "archers", "at": [-2.5, -4.5], "guards": ["home", "guard"], "power": 1, "archers": 2}],
  "tips": ["guard", "sword", "cage", "keep"]
})";

// A level scene built by hand from its document, after the start scene's holder.
class LevelBuild : public ::testing::Test {
  protected:
    // The entry points are static, so they outlive a world. They are reset before the holder is
    // made and once more after the world is gone, so a level built by one case does not meet what
    // an earlier case left there.
    LevelBuild() : world(test_support::content_world()) {
        Quillon::reset_static_entry_points();
        // The holder of the start scene, with the shipped tables.
        world->create_object("holder").add_component<Quillon::Holder>();
        // One frame runs with the holder alone, so it is already in play before build() adds a
        // level beside it.
        world->run_frame(test_support::kFrame);
    }
    // The world goes first and the statics are reset after it, so whatever the teardown still does
    // to them is cleared as well. The other order could leave traces for the next case.
    ~LevelBuild() override {
        world.reset();
        Quillon::reset_static_entry_points();
    }

    // Takes the same two steps for any level text: read_level turns the parsed JSON into a
    // LevelFile, and level_scene_document turns that into a scene document, which is built into
    // the world that already holds the holder. The path serves as the source label here; no such
    // file is written. The LevelFile is kept in the fixture so that a case can compare the built
    // scene with what was read.
    void build(const char* level_text) {
        level = Quillon::read_level(Json::parse(level_text), "levels/test.json");
        engine::build_scene_document(*world, Quillon::level_scene_document(level), "levels/test.json");
    }
    // Throws when the path leads nowhere, so callers can chain on the result without a null check.
    // GoogleTest reports the exception as a failure that names the missing path.
    engine::SceneObject& find(const std::string& path) {
        engine::SceneObject* o = world->find(path);
        if (o == nullptr) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Things do not hang directly on their checkpoint: each sits in a container child named after
    // its kind, such as "Enemy" or "Machine". The first child of that container is returned. A
    // missing or empty container gives null, while a missing checkpoint throws in find().
    engine::SceneObject* thing(const std::string& point, const std::string& kind) {
        engine::SceneObject* container = find("map/" + point).transform().find(kind);
        return container != nullptr && container->transform().child_count() > 0
                   ? container->transform().child(0)
                   : nullptr;
    }
    // Frames until the roads and checkpoints have met in a physics step.
    void settle() {
        // Roads learn their checkpoints from physics contacts and not from the builder, so
        // check_array and road_list may be read only after these frames. The layout case below
        // does without them because it looks at what the build itself leaves behind.
        for (int i = 0; i < 4; ++i) world->run_frame(test_support::kFrame);
    }

    // Held by pointer so that the destructor can end the world before it resets the statics.
    std::unique_ptr<engine::World> world;
    // What read_level made of the text last given to build(); the road case walks its road list.
    Quillon::LevelFile level;
};

// Follows values of kMixedLevel through to the components that carry them in play. It runs no
// frame after the build, so the names, tags, children and references it finds come from building
// alone.
TEST_F(LevelBuild, layTheMapOutWithTheNamesTagsAndChildrenTheGameLooksUp) {
    build(kMixedLevel);
    std::vector<std::string> roots;
    for (const engine::ObjectRef& r : world->roots()) {
        // An entry in the root list may be an empty reference, so it is tested before its name is
        // read. The holder is left out because the fixture made it, not the level.
        if (r && r->name() != "holder") roots.push_back(r->name());
    }
    // Comparing vectors checks the order of the roots as well as their names, so a new root object
    // or a changed order in the builder shows up here.
    EXPECT_EQ(roots, (std::vector<std::string>{"Main Camera", "map", "player", "GameController", "Canvas",
                                               "templates"}));
    for (const char* child : {"back", "eff", "marshalPoint", "soldierPapa"}) {
        EXPECT_NE(find("map").transform().find(child), nullptr) << child;
    }
    // The hero entry asks for "soldiers": 2, and each of them becomes one child of soldierPapa.
    EXPECT_EQ(find("map/soldierPapa").transform().child_count(), 2);
    EXPECT_EQ(find("Main Camera").tag(), "MainCamera");

    for (const char* point : {"home", "guard", "lever", "sword", "cage", "keep"}) {
        EXPECT_EQ(find(std::string("map/") + point).tag(), "checkPoint") << point;
    }
    auto type_of = [&](const char* p) {
        return find(std::string("map/") + p).get_component<Quillon::CheckPoint>()->check_point_type;
    };
    // A checkpoint's type follows from the thing its entry carries: home carries nothing and gets
    // NULL_, a switch makes lever a MACHINE, and a captive makes cage a SOLDIER point. The boss on
    // keep is checked further down through its component.
    EXPECT_EQ(type_of("home"), Quillon::CheckPointType::NULL_);
    EXPECT_EQ(type_of("guard"), Quillon::CheckPointType::ENEMY);
    EXPECT_EQ(type_of("lever"), Quillon::CheckPointType::MACHINE);
    EXPECT_EQ(type_of("sword"), Quillon::CheckPointType::PROPS);
    EXPECT_EQ(type_of("cage"), Quillon::CheckPointType::SOLDIER);

    const auto* enemy = thing("guard", "Enemy")->get_component<Quillon::EnemyDefault>();
    ASSERT_NE(enemy, nullptr);
    // "power" in the level file arrives as combat_effectiveness and "count" as show_num, so
    // {"power": 5, "count": 3} must read 5 and 3 here.
    EXPECT_EQ(enemy->combat_effectiveness, 5);
    EXPECT_EQ(enemy->show_num, 3);
    // The boss sits in the same "Enemy" container as an ordinary enemy and is told apart by
    // is_boss, which is reached through BaseEnemy.
    const auto* boss = thing("keep", "Enemy")->get_component<Quillon::BaseEnemy>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->is_boss);
    const auto* prop = thing("sword", "Prop")->get_component<Quillon::Props>();
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->prop_type, Quillon::PropType::DOUBLE);
    // The prop's "amount" of 2 ends up in double_zoom, as its type is DOUBLE.
    EXPECT_EQ(prop->double_zoom, 2);
    EXPECT_NE(prop->animation_player.get(), nullptr);
    // The captive's "power" of 3 becomes the amount by which the freed unit raises the hero's
    // side, own_increase_zoom.
    EXPECT_EQ(thing("cage", "Soldier")->get_component<Quillon::OwnUnitHelper>()->own_increase_zoom, 3);
    EXPECT_NE(thing("lever", "Machine")->get_component<Quillon::MachineSwitch>(), nullptr);

    // A road object is named road_<from>_<to> in the order its entry gives the two ends, so the
    // road from sword to cage is not found as road_cage_sword.
    engine::SceneObject& river_road = find("map/road_sword_cage");
    EXPECT_EQ(river_road.tag(), "LandRoad");
    // The river makes this road a MACHINE road, and the river component sits on the first child of
    // the road's "machine" child.
    EXPECT_EQ(river_road.get_component<Quillon::LandRoad>()->road_type, Quillon::LandRoadType::MACHINE);
    EXPECT_NE(
        river_road.transform().find("machine")->transform().child(0)->get_component<Quillon::MachineRiver>(),
        nullptr);
    // A thorn hangs in the same "machine" child as a river does, but it is also known by its own
    // tag. Its power of 2 is carried in zoom.
    engine::SceneObject* thorn =
        find("map/road_guard_sword").transform().find("machine")->transform().child(0);
    EXPECT_EQ(thorn->tag(), "thorn");
    EXPECT_EQ(thorn->get_component<Quillon::MachineThorn>()->zoom, 2);

    const auto& controller = *find("GameController").get_component<Quillon::GameController>();
    EXPECT_EQ(controller.mission_type, Quillon::MissionType::BOSS);
    EXPECT_EQ(controller.season_type, Quillon::season::AUTUMN);
    // The builder puts the hero's start before the listed tips: home, guard, sword, cage, keep
    // make 5 entries, so index 0 is home and index 2 is sword. The size is asserted because the
    // next lines index into the list.
    ASSERT_EQ(controller.game_tips.size(), 5u) << "the start point leads the four tips";
    EXPECT_EQ(controller.game_tips[0].get(), &find("map/home"));
    EXPECT_EQ(controller.game_tips[2].get(), &find("map/sword"));
    ASSERT_NE(controller.light_eff.get(), nullptr);
    // The light effect is an object under "templates", and its inactive state in the hierarchy
    // keeps it out of play although the controller holds a reference to it.
    EXPECT_EQ(controller.light_eff->transform().parent()->name(), "templates");
    EXPECT_FALSE(controller.light_eff->active_in_hierarchy()) << "templates stay out of play";

    const auto& hero = *find("player").get_component<Quillon::PlayerController>();
    EXPECT_EQ(hero.combat_effectiveness, 12);
    EXPECT_FLOAT_EQ(hero.moving_speed, 4.0f);
    EXPECT_EQ(hero.check->object().tag(), "player");
    ASSERT_NE(hero.soldier_fabs.get(), nullptr);
    EXPECT_EQ(hero.soldier_fabs->name(), "soldier");
    // The hero stands on the x and y of its start checkpoint, home at (-4, -6), with a depth of -7
    // that the level file does not mention.
    EXPECT_EQ(hero.transform().position(), (engine::Vec3{-4, -6, -7}));

    const auto& tower = *find("map/archers").get_component<Quillon::TowerArcher>();
    ASSERT_EQ(tower.check_array.size(), 2u);
    // The tower keeps its guarded checkpoints in the order of "guards", so ["home", "guard"] puts
    // guard at index 1. The entries must be the very components on the map, hence the comparison
    // of pointers.
    EXPECT_EQ(tower.check_array[1].get(), find("map/guard").get_component<Quillon::CheckPoint>());

    const auto& hud = *find("Canvas/hud").get_component<Quillon::GameUIController>();
    EXPECT_EQ(hud.success->name(), "success");
    EXPECT_EQ(hud.failed->name(), "failed");
    EXPECT_EQ(hud.no_way->name(), "noWay");
    EXPECT_NE(hud.helper.get(), nullptr);
}

// Contacts decide which checkpoints a road joins, so a collider that is too long or too short
// would change the result. Each road read from the file is compared with the checkpoints its built
// object has met.
TEST_F(LevelBuild, joinEveryRoadToExactlyItsTwoCheckpoints) {
    build(kMixedLevel);
    settle();
    auto point = [&](const std::string& name) {
        return find("map/" + name).get_component<Quillon::CheckPoint>();
    };
    for (const Quillon::LevelRoad& r : level.roads) {
        const auto& road = *find("map/road_" + r.from + "_" + r.to).get_component<Quillon::LandRoad>();
        std::set<const Quillon::CheckPoint*> ends;
        for (const auto& end : road.check_array) ends.insert(end.get());
        // The set alone would hide a checkpoint that was entered twice: home, guard, home still
        // makes a set of two. The count of 2 on the list itself rules that out.
        EXPECT_EQ(road.check_array.size(), 2u) << r.from << " - " << r.to;
        EXPECT_EQ(ends, (std::set<const Quillon::CheckPoint*>{point(r.from), point(r.to)}))
            << r.from << " - " << r.to;
    }
    // Seen from the other side, guard has the roads to home, lever and sword, which makes 3, while
    // keep has just the one from cage.
    EXPECT_EQ(point("guard")->road_list.size(), 3u);
    EXPECT_EQ(point("keep")->road_list.size(), 1u);
}

TEST_F(LevelBuild, fitTheMapToTheCamerasPortraitView) {
    build(kMixedLevel);
    settle();
    // Two checks work together: the first ties the width the camera shows to kMapWidth, the second
    // pins that constant near 10.75. Changing the constant and the camera together would pass the
    // first and fail the second.
    EXPECT_NEAR(world->main_camera()->visible_size().x, Quillon::level_geometry::kMapWidth, 1e-3f);
    EXPECT_NEAR(Quillon::level_geometry::kMapWidth, 10.75f, 0.01f);
}

// One way to spoil a good level. The first text names the case and appears when the level is
// wrongly accepted, the second holds the top-level members to replace, and the third is a part of
// the expected message.
struct BrokenLevel {
    const char* what;
    const char* level;  // merged over two_fight_level
    const char* message;
};

// A replaced list must bring along what the untouched members still refer to, or another fault
// could be met first. The geometry cases are small sums: home at (-3, -4) and guard at (-1, -4)
// are 2 apart, under the 2.4 a road needs, and the line from home to far at (3, -4) runs through
// guard at (0, -4). Faults in a field are located by its path, as in checkpoints[1].enemy.powr;
// faults of a whole road or checkpoint by index and name, as in roads[2] (home - far).
const BrokenLevel kBrokenLevels[] = {
    {"an unknown field", R"({"mision": "FIGHT"})",
     "levels/broken.json: mision: unknown member (known: mission, season"},
    {"an unknown field of a thing", R"({"checkpoints": [{"name": "home", "at": [-3, -4]},
        {"name": "guard", "at": [0, -4], "enemy": {"powr": 4}}]})",
     "levels/broken.json: checkpoints[1].enemy.powr: unknown member (known: power, count)"},
    {"a field of the wrong kind", R"({"hero": {"start": "home", "power": "ten"}})",
     "levels/broken.json: hero.power: expected an integer, found a string"},
    {"a road to a missing checkpoint", R"({"roads": [{"from": "home", "to": "nowhere"}]})",
     "levels/broken.json: roads[0].to: no checkpoint named \"nowhere\""},
    {"a tip at a missing checkpoint", R"({"tips": ["guard", "gone"]})",
     "tips[1]: no checkpoint named \"gone\""},
    {"a tip path that leaves the roads", R"({"tips": ["pair"]})",
     "tips[0]: no road joins home and pair; the tip path follows the roads"},
    {"a hero on a missing checkpoint", R"({"hero": {"start": "attic", "power": 10}})",
     "hero.start: no checkpoint named \"attic\""},
    {"a hero on an enemy", R"({"hero": {"start": "guard", "power": 10}})",
     "hero.start: the hero starts on an empty checkpoint"},
    {"a road that also touches a third checkpoint",
     R"({"roads": [{"from": "home", "to": "guard"}, {"from": "guard", "to": "pair"}, {"from": "home", "to": "far"}],
         "checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "guard", "at": [0, -4], "enemy": {"power": 4}},
                         {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}, {"name": "far", "at": [3, -4]}]})",
     "roads[2] (home - far): also touches checkpoint guard"},
    {"a road from a checkpoint to itself", R"({"roads": [{"from": "home", "to": "home"}]})",
     "roads[0] (home - home): a road joins two different checkpoints"},
    {"a second road between the same checkpoints",
     R"({"roads": [{"from": "home", "to": "guard"}, {"from": "guard", "to": "home"}]})",
     "roads[1] (guard - home): a second road between the same checkpoints"},
    {"a road too short for its indicator",
     R"({"checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "guard", "at": [-1, -4], "enemy": {"power": 4}},
                         {"name": "pair", "at": [-1, 0], "enemy": {"power": 12}}]})",
     "roads[0] (home - guard): is 2 units long; a road needs at least 2.4"},
    {"checkpoints that overlap",
     R"({"checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "guard", "at": [-2.5, -4], "enemy": {"power": 4}},
                         {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}]})",
     "checkpoints[1] (guard): overlaps checkpoint home"},
    {"a checkpoint off the map",
     R"({"checkpoints": [{"name": "home", "at": [-5.2, -4]}, {"name": "guard", "at": [0, -4], "enemy": {"power": 4}},
                         {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}]})",
     "checkpoints[0] (home): lies outside the map (10.75 x"},
    {"two things on one checkpoint",
     R"({"checkpoints": [{"name": "home", "at": [-3, -4]},
                         {"name": "guard", "at": [0, -4], "enemy": {"power": 4}, "prop": {"type": "DOUBLE"}},
                         {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}]})",
     "checkpoints[1] (guard): a checkpoint carries at most one thing"},
    {"an unknown prop", R"({"checkpoints": [{"name": "home", "at": [-3, -4]},
        {"name": "guard", "at": [0, -4], "prop": {"type": "TRIPLE"}}, {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}]})",
     "checkpoints[1].prop.type: \"TRIPLE\" is not one of DOUBLE, INCREASE"},
    {"a boss mission without a boss", R"({"mission": "BOSS"})", "mission: BOSS needs a boss"},
    {"a rescue without a princess", R"({"mission": "SAVE"})", "mission: SAVE needs a princess"},
    {"an unknown mission", R"({"mission": "WIN"})", "mission: \"WIN\" is not one of BOSS, FIGHT, SAVE"},
    {"a river without a switch",
     R"({"roads": [{"from": "home", "to": "guard", "river": {}}, {"from": "guard", "to": "pair"}]})",
     "roads: a river without a switch could never be crossed"},
    {"a switch without a machine", R"({"checkpoints": [{"name": "home", "at": [-3, -4]},
        {"name": "guard", "at": [0, -4], "switch": {}}, {"name": "pair", "at": [0, 0], "enemy": {"power": 12}}]})",
     "a switch without a machine on any road"},
    {"a tower guarding a missing checkpoint",
     R"({"towers": [{"name": "t", "at": [-1.5, -2], "guards": ["home", "hall"]}]})",
     "towers[0].guards[1]: no checkpoint named \"hall\""},
};

// Carries no state of its own; each table entry becomes a separate case, so one wrong message does
// not hide the others.
class BrokenLevelFiles : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(BrokenLevelFiles, areRefusedWithTheFileAndTheFault) {
    Json level = test_support::two_fight_level();
    const Json changes = Json::parse(GetParam().level);
    // The merge is shallow: a member in the changes replaces the whole member of the good level,
    // and an unknown one such as "mision" is added. {"mission": "BOSS"} therefore keeps the good
    // checkpoints and leaves the absent boss as the fault.
    for (const auto& [key, value] : changes.items()) level[key] = value;
    try {
        Quillon::read_level(level, "levels/broken.json");
        // Reached only if read_level returns. An exception of another type is not caught below and
        // fails the case too.
        FAIL() << GetParam().what << " was accepted";
    } catch (const engine::SceneError& e) {
        // A search for part of the text lets an entry leave out the file name or stop early, as
        // "(10.75 x" does before the map's height.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The name shown for a case is made from its description. GoogleTest wants these names to be
// unique, so two entries must not share a description.
INSTANTIATE_TEST_SUITE_P(Each, BrokenLevelFiles, ::testing::ValuesIn(kBrokenLevels),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// The counterpart of the refusals above: the document they start from is accepted unchanged, so
// what is refused there is the change.
TEST(LevelFiles, ofAGoodLevelAreRead) {
    EXPECT_NO_THROW(Quillon::read_level(test_support::two_fight_level(), "levels/good.json"));
}

// A copy of the shipped content, so that a test can add level files of its own.
class LevelScenes : public ::testing::Test {
  protected:
    // The copy has to be complete before the world is made on it. The game content is installed
    // before the first scene is loaded, and the log capture starts before that load too, so
    // messages from the start scene are included.
    LevelScenes() {
        std::filesystem::copy(QUILLON_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        Quillon::reset_static_entry_points();
        world = test_support::content_world(content.path());
        Quillon::install_game_content(*world);
        log.emplace(world->log());
        world->load_scene_now("start");
        world->run_frame(test_support::kFrame);
    }
    ~LevelScenes() override {
        // The capture was made from the world's log, so it is released while the world still
        // exists.
        log.reset();
        world.reset();
        Quillon::reset_static_entry_points();
    }

    // Declared before the world, so the folder is made first and removed last.
    test_support::ContentFolder content;
    std::unique_ptr<engine::World> world;
    // Optional because a capture can be made only once there is a world whose log it can take.
    std::optional<engine::LogCapture> log;
};

// The file is added after the world was made and is still found, and its name without folder and
// extension serves as the scene name.
TEST_F(LevelScenes, areFoundByTheirSceneNames) {
    content.write("levels/map_0_8.json", test_support::two_fight_level());
    world->load_scene("map_0_8");
    // load_scene only asks for the change; the frame that follows carries it out.
    world->run_frame(test_support::kFrame);
    EXPECT_EQ(world->scene_name(), "map_0_8");
    EXPECT_NE(world->find("map/guard"), nullptr);
}

// A fault in a level met during a frame goes to the log and is not thrown at the caller. The scene
// that was up stays whole, which the name "start" and the surviving holder show.
TEST_F(LevelScenes, refuseABrokenFileAndKeepTheSceneThatIsUp) {
    Json broken = test_support::two_fight_level();
    broken["roads"][0]["to"] = "nowhere";
    content.write("levels/map_0_7.json", broken);
    world->load_scene("map_0_7");
    world->run_frame(test_support::kFrame);
    EXPECT_EQ(world->scene_name(), "start");
    EXPECT_NE(world->find("holder"), nullptr);
    // The streamed lambda runs only when the expectation fails, and then adds the whole captured
    // log to the message.
    EXPECT_TRUE(log->contains("levels/map_0_7.json: roads[0].to: no checkpoint named \"nowhere\"")) << [&] {
        std::string all;
        for (const std::string& l : log->lines()) all += l + "\n";
        return all;
    }();
}

TEST_F(LevelScenes, ofEveryShippedLevelBuild) {
    int levels = 0;
    // The names come from the shipped folder for both game modes in turn, while the scenes are
    // loaded from the copy made by the fixture.
    std::vector<std::string> names = Quillon::level_names_in(QUILLON_CONTENT_DIR, Quillon::GameType::DEFAULT);
    for (std::string& line : Quillon::level_names_in(QUILLON_CONTENT_DIR, Quillon::GameType::LINE))
        names.push_back(std::move(line));
    for (const std::string& name : names) {
        // Cleared for each level, so that a "not built" message found below belongs to the level
        // just loaded and not to an earlier one.
        log->clear();
        world->load_scene_now(name);
        EXPECT_EQ(world->scene_name(), name);
        EXPECT_NE(world->find("map"), nullptr) << name;
        EXPECT_FALSE(log->contains("not built")) << name;
        ++levels;
    }
    // Without this, an empty folder would pass, since the loop would have nothing to check and 0
    // files would match 0 levels.
    EXPECT_GT(levels, 0);
    // Nothing else lies there: a stray file is a level of neither mode.
    const auto files = std::distance(
        std::filesystem::directory_iterator(std::filesystem::path(QUILLON_CONTENT_DIR) / "levels"), {});
    // The iterator counts each direct entry of the folder, subfolders included. With 12 loaded
    // levels and 13 entries, one entry is claimed by neither mode and this fails.
    EXPECT_EQ(files, levels);
}

TEST_F(LevelScenes, canBuildEveryShippedPrefabOnItsOwn) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUILLON_CONTENT_DIR) / "prefabs")) {
        const std::string name = entry.path().stem().string();
        // The smallest document that uses a prefab: one object that names it and adds nothing. A
        // prefab that relies on values from a level would show that here. The objects built so far
        // stay in the world while the next prefab is built.
        const Json document{{"objects", Json::array({Json{{"prefab", name}}})}};
        EXPECT_NO_THROW(engine::build_scene_document(*world, document, name)) << name;
    }
}

}  // namespace

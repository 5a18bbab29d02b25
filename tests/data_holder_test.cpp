// The holder's lifecycle and the design tables it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/design_tables.h"
#include "game/data/holder.h"
#include "game/data/json_manager.h"
#include "support/data_fresh_statics.h"
#include "support/data_holder.h"
#include "support/frames.h"
#include "support/prefs_temp_folder.h"

namespace {

using Quillon::Holder;

using HolderTest = test_support::FreshGameStatics;

// A content folder of the test's own, for table files.
class TableFolder {
  public:
    // The folders are made first because an ofstream does not create them, and "tables/skins.json"
    // needs its "tables" folder. The stream is a temporary, so it is flushed and closed when the
    // statement ends and a loader can read the whole file straight afterwards.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((folder_.path() / relative).parent_path());
        std::ofstream(folder_.path() / relative) << text;
    }
    // Only the path is handed over, not the folder itself, so a test declares its TableFolder
    // before the world that reads from it and so keeps it alive longer.
    engine::WorldOptions world_options() const {
        engine::WorldOptions options;
        options.content_dir = folder_.path();
        return options;
    }
    // For tests that call the table loaders directly and need no world.
    engine::Resources resources() const { return engine::Resources(folder_.path()); }

  private:
    test_support::TempFolder folder_;
};

// The 58 animation-name lists, in table order.
const std::vector<std::string> kBaseHelperLists = {
    "player_standby_animation_name",
    "player_attack_animation_name",
    "player_run_animation_name",
    "player_celebrate_animation_name",
    "player_failed_animation_name",
    "player_die_animation_name",
    "player_get_item_animation_name",
    "player_war_success_or_get_item_celebrate_animation_name",
    "player_jump_animation_name",
    "player_land_animation_name",
    "player_delivery_attack_animation_name",
    "player_die_standby_animation_name",
    "entourage_standby_animation_name",
    "entourage_attack_animation_name",
    "entourage_run_animation_name",
    "entourage_celebrate_animation_name",
    "entourage_failed_animation_name",
    "entourage_die_animation_name",
    "entourage_war_success_or_get_item_celebrate_animation_name",
    "entourage_die_standby_animation_name",
    "enemy_standby_animation_name",
    "enemy_attack_animation_name",
    "enemy_run_animation_name",
    "enemy_celebrate_animation_name",
    "enemy_failed_animation_name",
    "enemy_die_standby_animation_name",
    "walk_boss_standby_animation_name",
    "walk_boss_attack_animation_name",
    "walk_boss_beeattack_animation_name",
    "walk_boss_die_animation_name",
    "walk_boss_run_animation_name",
    "double_prop_animation_name",
    "gain_prop_animation_name",
    "debuff_animation_name",
    "machine_switch_open_standby_animation_name",
    "machine_switch_close_animation_name",
    "machine_switch_close_standby_animation_name",
    "kidnapped_soldier_animation_name",
    "kidnapped_princess_animation_name",
    "debuff_active_animation_name",
    "kidnapped_princess_saved_animation_name",
    "player_skin_name",
    "entourage_skin_name",
    "walk_boss_skin_name",
    "check_point_click_animation_name",
    "get_item_animation_name",
    "fight_smoke_animation_name",
    "machine_thorn_close_animation_name",
    "machine_thorn_close_standby_animation_name",
    "machine_thorn_open_animation_name",
    "machine_thorn_open_standby_animation_name",
    "archer_standby_animation_name",
    "archer_attack_animation_name",
    "dragon_standby_animation_name",
    "dragon_show_animation_name",
    "dragon_attack_animation_name",
    "dragon_up_animation_name",
    "dragon_die_animation_name",
};

// Every list named, each with one name of its own, except those in `leave_out`.
std::string base_helper_text(const std::vector<std::string>& leave_out = {}) {
    engine::json::Json json = engine::json::Json::object();
    for (const std::string& list : kBaseHelperLists) {
        // Names in leave_out must match a list exactly. A misspelt one removes nothing, and a case
        // that counts on a missing list would then get a complete table.
        if (std::find(leave_out.begin(), leave_out.end(), list) == leave_out.end()) {
            // Each value is derived from its own key, so "dragon_up_animation_name" holds
            // "dragon_up_animation_name_0". A loader that puts a list into the wrong member is
            // caught by the value alone.
            json[list] = engine::json::Json::array({list + "_0"});
        }
    }
    return json.dump();
}

// The two lists differ in length, three levels against one, so a test that counts them notices if
// they are swapped.
const char* const kMissionsTable = R"({"default_mission_data":[0,1,2],"line_mission_data":[2]})";
const char* const kSkins =
    R"({"skin":[{"skin_name":"knight","skin_unlock":true,"skin_unlock_type":"coin"}]})";

TEST_F(HolderTest, PublishesItselfWhenItStartsAndLoadsTheRecord) {
    engine::World world;
    Holder& holder = test_support::add_holder(world);
    // Adding the component publishes and stores nothing yet; that waits for the first frame. These
    // two checks fix the state before it, so the ones after the frame prove that the start did the
    // work.
    EXPECT_FALSE(Holder::instance);
    EXPECT_FALSE(world.preferences().has_key("PlayerData"));
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(Holder::instance.get(), &holder);
    // The key was absent before the frame, so a first start without a stored record also writes
    // one.
    EXPECT_TRUE(world.preferences().has_key("PlayerData"));
    EXPECT_EQ(holder.player_data.version, 2);
}

TEST_F(HolderTest, IsTheSameObjectAfterASceneLoad) {
    engine::World world;
    world.scenes().add("start", [](engine::World& w) { test_support::add_holder(w); });
    world.scenes().add("Main", [](engine::World& w) { w.create_object("menu"); });
    world.load_scene_now("start");
    world.run_frame(test_support::kFrame);
    Holder* first = Holder::instance.get();
    ASSERT_NE(first, nullptr);
    // The five coins mark this record. A holder rebuilt with a fresh record during the scene
    // change would not show them at the end.
    first->player_data.get_coin(5);

    // Unlike load_scene_now, this call is given frames to run in before the test looks at the new
    // scene.
    world.load_scene("Main");
    world.run_frame(test_support::kFrame);
    world.run_frame(test_support::kFrame);
    ASSERT_EQ(world.scene_name(), "Main");
    // Finding the menu proves that the new scene was really built, so the holder survived a load
    // that took place and not one that failed.
    EXPECT_NE(world.find("menu"), nullptr);
    EXPECT_EQ(Holder::instance.get(), first);
    EXPECT_EQ(world.find_component<Holder>(), first);
    EXPECT_EQ(Holder::instance->player_data.coin, 5);
}

TEST_F(HolderTest, IsEmptyOnceTheHolderIsDestroyed) {
    {
        engine::World world;
        Holder& holder = test_support::add_holder(world);
        world.run_frame(test_support::kFrame);
        // The object is destroyed through the world's normal path, and a frame runs before the
        // check so that the removal has been carried out.
        world.destroy(holder.object());
        world.run_frame(test_support::kFrame);
        EXPECT_FALSE(Holder::instance);
    }
    {
        engine::World world;
        test_support::add_holder(world);
        world.run_frame(test_support::kFrame);
        // Without this check the last expectation could pass simply because the static had never
        // been set in this second world.
        ASSERT_TRUE(Holder::instance);
    }
    // The world went with its holder; the static must not lead into it.
    EXPECT_FALSE(Holder::instance);
}

TEST_F(HolderTest, FillsTheTablesTheSceneLeftEmptyFromTheContentFolder) {
    TableFolder content;
    content.write("tables/missions.json", kMissionsTable);
    content.write("tables/skins.json", kSkins);
    content.write("tables/base_helper.json", base_helper_text());
    engine::World world(content.world_options());
    // The component is added directly, without the support helper, so its tables are still empty
    // when it starts and have to come from the folder.
    Holder& holder = world.create_object("holder").add_component<Holder>();
    world.run_frame(test_support::kFrame);

    // The numbers 0, 1 and 2 in the table become BOSS, FIGHT and SAVE, in file order. Renumbering
    // the enum would change what existing tables mean, and this check would fail.
    EXPECT_EQ(holder.mission_data.default_mission_data,
              (std::vector<Quillon::MissionType>{Quillon::MissionType::BOSS, Quillon::MissionType::FIGHT,
                                                 Quillon::MissionType::SAVE}));
    // The record gets one chapter message for each mission, so the three default levels and the
    // single line level give 3 and 1.
    EXPECT_EQ(holder.player_data.default_chapter_msg.size(), 3u);
    EXPECT_EQ(holder.player_data.line_chapter_msg.size(), 1u);
    ASSERT_EQ(holder.skin_data.skin->size(), 1u);
    EXPECT_EQ(holder.player_data.skinMessage, holder.skin_data.skin);
    EXPECT_EQ(holder.base_helper.dragon_die_animation_name,
              (std::vector<std::string>{"dragon_die_animation_name_0"}));
}

TEST_F(HolderTest, StartsOnTheShippedTables) {
    engine::World world;
    Holder& holder = world.create_object("holder").add_component<Holder>();
    world.run_frame(test_support::kFrame);
    // The catalogue size is a fixed number here and has to change together with the shipped table.
    // The chapter counts below are compared with the loaded missions instead, so adding levels
    // does not break them.
    EXPECT_EQ(holder.skin_data.skin->size(), 8u);
    EXPECT_FALSE(holder.base_helper.player_standby_animation_name.empty());
    EXPECT_EQ(holder.player_data.default_chapter_msg.size(), holder.mission_data.default_mission_data.size());
    EXPECT_EQ(holder.player_data.line_chapter_msg.size(), holder.mission_data.line_mission_data.size());
}

TEST_F(HolderTest, KeepsTheTablesTheSceneProvides) {
    // Nothing is written to this folder, so the four missions found below can only be the ones set
    // on the holder before it started.
    TableFolder empty_content;
    engine::World world(empty_content.world_options());
    Holder& holder = test_support::add_holder(world, 4, 1);
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(holder.mission_data.default_mission_data.size(), 4u);
    EXPECT_EQ(holder.player_data.default_chapter_msg.size(), 4u);
}

TEST(DesignTables, ShippedCatalogueAndMissionsLoad) {
    engine::World world;
    const Quillon::SkinData skins = Quillon::load_skin_data(world.resources());
    std::vector<std::string> names;
    // A missing name becomes "?", so it appears as a readable mismatch in the comparison below.
    for (const auto& skin : *skins.skin) names.push_back(skin.skin_name.value_or("?"));
    EXPECT_EQ(names, (std::vector<std::string>{"knight", "viking", "ninja", "pirate", "samurai", "astronaut",
                                               "wizard", "robot"}));
    // The catalogue must offer each way to get a skin at least once: owned from the start, bought
    // with coins, or unlocked by some other means. A coin skin counts only if it is locked and its
    // price is above zero, and a locked skin of a type other than "coin" counts as the third kind.
    bool owned = false, for_coins = false, for_video = false;
    for (const auto& skin : *skins.skin) {
        owned = owned || skin.skin_unlock;
        for_coins =
            for_coins || (!skin.skin_unlock && skin.skin_unlock_type == "coin" && skin.skin_unlock_need > 0);
        for_video = for_video || (!skin.skin_unlock && skin.skin_unlock_type != "coin");
    }
    EXPECT_TRUE(owned && for_coins && for_video);

    const Quillon::MissionData missions = Quillon::load_mission_data(world.resources());
    EXPECT_FALSE(missions.default_mission_data.empty());
    EXPECT_FALSE(missions.line_mission_data.empty());
}

TEST(DesignTables, BaseHelperReadsEveryListInTableOrder) {
    TableFolder content;
    content.write("tables/base_helper.json", base_helper_text());
    Quillon::BaseHelper names = Quillon::load_base_helper(content.resources());
    EXPECT_FALSE(names.empty());
    // Written back, the table names the same 58 lists in the same order.
    EXPECT_EQ(names.to_json_text(), base_helper_text());
}

TEST(DesignTables, BrokenTablesAreRefusedWithTheirPath) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
    };
    // Each case breaks one table and names the file that the error must mention. The misspelt
    // member comes on top of both required lists, so unknown members have to be refused as well as
    // missing ones. Mission 3 is refused because the known values are 0 to 2.
    const Case cases[] = {
        {"not JSON", "tables/missions.json", "{"},
        {"not an object", "tables/missions.json", "[0]"},
        {"a list missing", "tables/missions.json", R"({"default_mission_data":[0]})"},
        {"a misspelt member", "tables/missions.json",
         R"({"default_mission_data":[0],"line_mission_data":[0],"line_misison_data":[1]})"},
        {"no level", "tables/missions.json", R"({"default_mission_data":[],"line_mission_data":[0]})"},
        {"no such mission", "tables/missions.json",
         R"({"default_mission_data":[3],"line_mission_data":[0]})"},
        {"a mission as text", "tables/missions.json",
         R"({"default_mission_data":["BOSS"],"line_mission_data":[0]})"},
        {"no skin", "tables/skins.json", R"({"skin":[]})"},
        {"a nameless skin", "tables/skins.json", R"({"skin":[{"skin_unlock":true}]})"},
        {"a list missing", "tables/base_helper.json", base_helper_text({"dragon_up_animation_name"})},
        {"a list of numbers", "tables/base_helper.json", R"({"player_standby_animation_name":[1]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + c.file);
        // A new folder for each case means that no table from an earlier case is left for the
        // loader to find.
        TableFolder content;
        content.write(c.file, c.text);
        const engine::Resources resources = content.resources();
        try {
            // The name is copied into a std::string so that the comparisons below look at the text
            // and not at pointer addresses.
            const std::string file = c.file;
            if (file == "tables/missions.json") Quillon::load_mission_data(resources);
            if (file == "tables/skins.json") Quillon::load_skin_data(resources);
            if (file == "tables/base_helper.json") Quillon::load_base_helper(resources);
            // Reached only when the loader returned normally, which means it accepted a broken
            // table. An exception of another type is not caught below and fails the test too.
            ADD_FAILURE() << "loaded";
        } catch (const Quillon::DesignTableError& error) {
            EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
        }
    }
    // A table that is not there at all raises the same error type as a malformed one, so callers
    // have one exception to handle.
    TableFolder empty_content;
    EXPECT_THROW(Quillon::load_skin_data(empty_content.resources()), Quillon::DesignTableError);
}

TEST(RandomName, DrawsEveryNameOfTheListAndNothingFromAnEmptyOne) {
    engine::Random random(11);
    EXPECT_EQ(Quillon::random_name({}, random), "");
    EXPECT_EQ(Quillon::random_name({"only"}, random), "only");
    std::set<std::string> seen;
    // With three names, the chance that 200 even draws miss a given one is (2/3)^200, which is
    // practically zero, and the fixed seed makes the outcome the same on every run.
    for (int i = 0; i < 200; ++i) seen.insert(Quillon::random_name({"a", "b", "c"}, random));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(HolderTest, JsonManagerParsesTheSkinTextAndSurvivesSceneLoads) {
    engine::World world;
    world.scenes().add(
        "start", [](engine::World& w) { w.create_object("json").add_component<Quillon::JsonManager>(); });
    world.scenes().add("Main", [](engine::World&) {});
    world.load_scene_now("start");
    world.run_frame(test_support::kFrame);
    world.load_scene_now("Main");
    auto* manager = world.find_component<Quillon::JsonManager>();
    ASSERT_NE(manager, nullptr);
    // The text is parsed by an explicit call on the manager that came through the scene change, so
    // this also shows that it still works there.
    manager->init_self();
    EXPECT_EQ(manager->skin_msg.skin_name, "knight");
    EXPECT_TRUE(manager->skin_msg.skin_unlock);

    TableFolder content;
    // The text is valid JSON, but the name is a number, so the failure comes from the member's
    // type and not from the syntax.
    content.write("tables/skin_text.json", R"({"skin_name":7})");
    engine::World other(content.world_options());
    engine::LogCapture log(other.log());
    auto& broken = other.create_object("json").add_component<Quillon::JsonManager>();
    // This marker shows that a failed parse leaves the earlier message as it was, neither cleared
    // nor half filled.
    broken.skin_msg.skin_name = "before";
    broken.init_self();
    EXPECT_EQ(broken.skin_msg.skin_name, "before");
    broken.skin_text = "tables/none.json";
    broken.init_self();
    // One line for the wrong type and one for the missing file. The capture starts before the
    // manager is created, so any further line logged on the way would break the count.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace

// The shipped line-mode levels as a set: the line mission table lists
// exactly the level files that exist, and each file is one the game builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/content/game_content.h"
#include "game/content/line_level_scene.h"
#include "tests/support/levels_shipped.h"

namespace {

TEST(ShippedLineLevels, missionTableListsExactlyTheLevelsThatExist) {
    const test_support::Json table =
        test_support::read_json_file(test_support::shipped_content() / "tables/missions.json");
    const test_support::Json& missions = table.at("line_mission_data");
    const std::vector<int> indexes = test_support::shipped_line_level_indexes();
    ASSERT_FALSE(indexes.empty());
    ASSERT_EQ(indexes.size(), missions.size()) << "one mission entry per level file";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        ASSERT_EQ(indexes[i], static_cast<int>(i)) << "level files are numbered from 0 without gaps";
        const Quillon::LineLevelFile level = test_support::shipped_line_level(static_cast<int>(i));
        const std::filesystem::path file =
            test_support::shipped_content() / Quillon::level_file_of("map_1_" + std::to_string(i));
        EXPECT_EQ(missions[i].get<int>(), Quillon::to_int(level.mission_type))
            << "map_1_" << i << ": the HUD's title and the level's own mission agree";
        EXPECT_NO_THROW(Quillon::check_level_file("map_1_" + std::to_string(i), file)) << file;
    }
}

}  // namespace

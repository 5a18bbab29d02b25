// The shipped line-mode levels as a set: the line mission table lists
// exactly the level files that exist, and each file is one the game builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/content/game_content.h"
#include "game/content/line_level_scene.h"
#include "tests/support/levels_shipped.h"

namespace {

// The indexes N of every content/levels/map_1_N.json, in order.
std::vector<int> shipped_line_level_indexes() {
    std::vector<int> indexes;
    for (const auto& entry :
         std::filesystem::directory_iterator(test_support::shipped_content() / "levels")) {
        int index = 0;
        if (entry.path().extension() == ".json" &&
            Quillon::is_line_level_name(entry.path().stem().string(), &index))
            indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

TEST(ShippedLineLevels, missionTableListsExactlyTheLevelsThatExist) {
    const test_support::Json table =
        test_support::read_json_file(test_support::shipped_content() / "tables/missions.json");
    const test_support::Json& missions = table.at("line_mission_data");
    const std::vector<int> indexes = shipped_line_level_indexes();
    ASSERT_FALSE(indexes.empty());
    ASSERT_EQ(indexes.size(), missions.size()) << "one mission entry per level file";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        ASSERT_EQ(indexes[i], static_cast<int>(i)) << "level files are numbered from 0 without gaps";
        const std::filesystem::path file =
            test_support::shipped_content() / Quillon::level_file_of("map_1_" + std::to_string(i));
        const Quillon::LineLevelFile level = Quillon::read_line_level_file(file, file.string());
        EXPECT_EQ(missions[i].get<int>(), Quillon::to_int(level.mission_type))
            << "map_1_" << i << ": the HUD's title and the level's own mission agree";
        EXPECT_NO_THROW(Quillon::check_level_file("map_1_" + std::to_string(i), file)) << file;
    }
}

}  // namespace

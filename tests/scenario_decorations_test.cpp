// Decoration spots of a level file, as a player sees them: pictures of the
// level's season standing behind the roads and checkpoints; and the places a
// spot may not take (off the map, over a checkpoint and its plate, a tower or
// a road), refused naming the file and the spot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/scene_error.h"
#include "game/content/line_level_file.h"
#include "tests/support/scenario_runs.h"

namespace {
namespace decoration_scenarios {

using test_support::Json;
using test_support::PlayedRun;

// Reads the file anew on each call, so a test can change its copy freely. The fixture already
// holds seven decorations, numbers 0 to 6, which is why a spot appended to it is reported as
// decorations[7].
Json fixture_level() {
    return test_support::read_json_file(std::filesystem::path(QUILLON_TEST_DATA_DIR) /
                                        "decorations_level.json");
}

class ScenarioDecorations : public ::testing::TestWithParam<const char*> {
  protected:
    test_support::ContentFolder content;
};

// Takes one snapshot of the map and compares positions in its list, which follows drawing order: a
// smaller index is drawn earlier and so lies further back.
TEST_P(ScenarioDecorations, showTheSeasonsPicturesBehindTheRoadsAndCheckpoints) {
    const std::string season = GetParam();
    Json level = fixture_level();
    level["season"] = season;
    const PlayedRun run =
        test_support::play_scenario(content, level, Json::parse(R"([{"wait": 1}, {"snapshot": "map"}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    std::string folder = "decor/" + season + "/";
    // The level file spells the season in capitals and the sprite folders in small letters:
    // "decor/SPRING/" becomes "decor/spring/". The cast to unsigned char is needed because
    // std::tolower is undefined for negative values.
    for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int pictures = 0;
    std::size_t last_decoration = 0;
    // 0 also stands for "none found yet", which is what the loop tests before storing an index.
    std::size_t first_ground = 0;  // the first road or checkpoint drawn
    std::vector<std::string> spots;
    // The script has a single snapshot step, so these lines all belong to one moment and their
    // indexes can be compared.
    const std::vector<Json> shown = test_support::lines_of(run.lines, "snapshot");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string path = shown[i]["path"];
        if (path.starts_with("map/decorations/")) {
            ASSERT_TRUE(shown[i].contains("sprite")) << path;
            const std::string sprite = shown[i]["sprite"];
            EXPECT_TRUE(sprite.starts_with(folder)) << path << " shows " << sprite;
            ++pictures;
            last_decoration = i;
            // Cuts the path after the spot's own name, so "map/decorations/a/b" gives
            // "map/decorations/a" and several parts of one spot count as one. Without a further
            // slash, find() returns npos and the whole path is kept.
            const std::string spot = path.substr(0, path.find('/', std::string("map/decorations/").size()));
            if (std::find(spots.begin(), spots.end(), spot) == spots.end()) spots.push_back(spot);
        } else if (first_ground == 0 && (path.starts_with("map/road_") || path.ends_with("/season"))) {
            first_ground = i;
        }
    }
    // Seven spots, each dressed 7 times in 10 with three parts shown 4 in 10.
    EXPECT_GE(pictures, 3) << "too few pictures for seven spots";
    // By those odds about 5.9 pictures are expected (7 x 0.7 x 3 x 0.4), spread over about 3.8
    // spots, as a dressed spot shows at least one part 78 times in 100. Both floors of 3 lie below
    // these averages.
    EXPECT_GE(spots.size(), 3u);
    ASSERT_GT(first_ground, 0u);
    // Comparing the last decoration with the first road or checkpoint covers every pair between
    // them.
    EXPECT_LT(last_decoration, first_ground) << "scenery is drawn behind the roads and checkpoints";
}

INSTANTIATE_TEST_SUITE_P(EachSeason, ScenarioDecorations,
                         ::testing::Values("SPRING", "SUMMER", "AUTUMN", "WINTER"));

struct MisplacedSpot {
    const char* what;
    Json at;
    const char* message;
};

void PrintTo(const MisplacedSpot& c, std::ostream* out) {
    *out << c.what;
}

const MisplacedSpot kMisplacedSpots[] = {
    {"off the map", Json::array({4.6, -2}), "decorations[7]: reaches off the map"},
    {"over a checkpoint's plate", Json::array({3, -1.9}), "decorations[7]: overlaps checkpoint scout"},
    {"on a road", Json::array({0, -3.1}), "decorations[7]: overlaps the road scout - twin"},
    {"on a tower", Json::array({-3, 3.3}), "decorations[7]: overlaps tower archers"},
};

class MisplacedDecorations : public ::testing::TestWithParam<MisplacedSpot> {
  protected:
    test_support::ContentFolder content;
};

TEST_P(MisplacedDecorations, areRefusedNamingTheFileAndTheSpot) {
    Json level = fixture_level();
    // The tower is added in every case, not just the one about towers, so the other spots must
    // still be refused for their own reason.
    level["towers"] = Json::array(
        {Json{{"name", "archers"}, {"at", {-3.2, 3.6}}, {"guards", {"twin", "camp"}}, {"power", 1}}});
    level["decorations"].push_back(Json{{"at", GetParam().at}});
    // The script is empty because the level is refused before any step could matter.
    const PlayedRun run = test_support::play_scenario(content, level, Json::array());
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunBrokenContent);
    EXPECT_NE(run.outcome.message.find(std::string("map_0_0.json: ") + GetParam().message), std::string::npos)
        << run.outcome.message;
}

INSTANTIATE_TEST_SUITE_P(Each, MisplacedDecorations, ::testing::ValuesIn(kMisplacedSpots),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST(Decorations, mayStandUnderTheHudAndBesideOneAnother) {
    Json level = fixture_level();
    // Under the title and the buttons at the top, and two spots overlapping.
    level["decorations"].push_back(Json{{"at", {0, 7.6}}});
    // These two spots are 0.6 apart across and 0.4 apart in height, close enough to overlap each
    // other.
    level["decorations"].push_back(Json{{"at", {-4.2, 7.4}}});
    level["decorations"].push_back(Json{{"at", {-3.6, 7.0}}});
    test_support::ContentFolder content;
    const PlayedRun run = test_support::play_scenario(content, level, Json::array());
    // With no steps to fail, a finished run means that the level file was accepted with all three
    // added spots.
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
}

// The line mode takes the same spots: behind the walls, lights and ropes,
// and no obstacle to the hero's routes, which still win by the solution.
TEST(LineDecorations, standBehindThePlayAndLeaveTheRoutesOpen) {
    // This copy serves twice: it is played as it stands, and later it is the base for the
    // misplaced spots.
    Json level = test_support::read_json_file(std::filesystem::path(QUILLON_TEST_DATA_DIR) /
                                              "decorations_line_level.json");
    test_support::ContentFolder content;
    content.write("map_1_0.json", level);
    Quillon::SimOptions options;
    // The script only waits and takes a snapshot; the win checked below comes from the solution.
    options.solution = true;
    const PlayedRun run =
        test_support::play_target((content.path() / "map_1_0.json").string(),
                                  Json::parse(R"([{"wait": 1}, {"snapshot": "map"}])"), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_TRUE(test_support::screen_shown(run, "success"));
    int pictures = 0;
    std::size_t last_decoration = 0;
    std::size_t first_play = 0;  // the first wall, light or rope drawn
    const std::vector<Json> shown = test_support::lines_of(run.lines, "snapshot");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string path = shown[i]["path"];
        if (path.starts_with("map/decorations/")) {
            // The empty default makes a decoration without a sprite fail this check instead of
            // throwing on a missing key.
            EXPECT_TRUE(shown[i].value("sprite", "").starts_with("decor/spring/")) << path;
            ++pictures;
            last_decoration = i;
        } else if (first_play == 0 && (path.starts_with("map/walls") || path.starts_with("map/lights") ||
                                       path.starts_with("map/ropes"))) {
            first_play = i;
        }
    }
    EXPECT_GE(pictures, 3);
    ASSERT_GT(first_play, 0u);
    EXPECT_LT(last_decoration, first_play);

    // These cases call the reader directly, without a run; the path passed in is only the name its
    // messages must start with. std::pair turns each literal into a const char*, so entries with
    // messages of different lengths still share one type.
    for (const auto& [at, message] :
         {std::pair{Json::array({0, -3.2}), "decorations[7]: overlaps walls[1]"},
          std::pair{Json::array({3.75, -5.3}), "decorations[7]: overlaps light f"},
          std::pair{Json::array({2.75, 1.0}), "decorations[7]: overlaps item guard"}}) {
        // Starts from a new copy each time so that the added spot stays number 7; adding to the
        // same level would make the second one number 8.
        Json misplaced = level;
        misplaced["decorations"].push_back(Json{{"at", at}});
        try {
            Quillon::read_line_level(misplaced, "levels/map_1_0.json");
            // Reached only when the reader accepts the spot. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << message << " was accepted";
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("levels/map_1_0.json: ") + message),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace decoration_scenarios
}  // namespace

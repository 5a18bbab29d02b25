// The rules punish a wrong turn: a fight the hero cannot win by strictly
// greater power, a trap that kills it, or a road into a dead end. One such
// order per hand-made rules fixture (tests/data/occupation_rules, found
// with tools/solver), played in the runner; and each fixture's own tips
// win, so that the wrong turn is a turn away from a win.
#include <gtest/gtest.h>

#include "tests/support/levels_shipped.h"

namespace {

enum class Ending { failed, no_way };

struct WrongTurn {
    int level;
    std::vector<std::string> taps;
    Ending ending;
    const char* why;
};

const WrongTurn kWrongTurns[] = {
    {1, {"twin"}, Ending::failed, "8 against 8 is a draw, and a draw loses"},
    {2, {"west_cage", "guard"}, Ending::failed, "one captive is not enough for the guard"},
    {3, {"stakes", "east_guard"}, Ending::failed, "the stakes take power before the fight"},
    {4, {"chest", "scouts", "ogre"}, Ending::failed, "doubling before the fight leaves the hero short"},
    {5, {"east_guard", "east_camp"}, Ending::failed, "the thorn road costs too much"},
    {6, {"lever", "guard"}, Ending::failed, "the captive was left behind"},
    {7, {"guards", "king"}, Ending::failed, "the king is too strong without the sword"},
    {8, {"east_post", "west_post", "gatehouse", "hall"}, Ending::failed, "the strong archers take 5"},
    {9, {"west_guard", "dragon"}, Ending::failed, "the dragon needs more than 17"},
    {10, {"old_lever", "cage"}, Ending::failed, "the old lever opens nothing; the open thorns kill"},
    {11, {"chest", "raiders"}, Ending::no_way, "no road leads on from the raiders"},
    {12, {"cage", "guards", "lever", "dragon"}, Ending::failed, "without the hut's captive 27 meets 27"},
    {13,
     {"banner", "guards", "dragon", "hall"},
     Ending::failed,
     "the dragon before the chest leaves too little"},
    {14, {"cage", "guards", "stakes", "sword", "ogre"}, Ending::failed, "the stakes instead of the banner"},
};

void PrintTo(const WrongTurn& turn, std::ostream* out) {
    *out << "map_0_" << turn.level << " " << ::testing::PrintToString(turn.taps) << ": " << turn.why;
}

std::string turn_name(const ::testing::TestParamInfo<WrongTurn>& turn) {
    return "map_0_" + std::to_string(turn.param.level);
}

class WrongTurnTest : public ::testing::TestWithParam<WrongTurn> {};

TEST_P(WrongTurnTest, loses) {
    const WrongTurn& turn = GetParam();
    const auto run = test_support::play_fixture_level(turn.level, turn.taps, /*until_won=*/false);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const test_support::Json& end = run.lines.back();
    EXPECT_EQ(end["is_win"], false);
    if (turn.ending == Ending::failed) {
        EXPECT_TRUE(test_support::screen_shown(run, "failed")) << turn.why;
        EXPECT_EQ(end["over"], true);
    } else {
        EXPECT_TRUE(test_support::screen_shown(run, "no_way")) << turn.why;
        EXPECT_EQ(end["stand_point"], turn.taps.back());
    }
}

TEST_P(WrongTurnTest, isATurnAwayFromTheFixturesOwnWin) {
    const WrongTurn& turn = GetParam();
    const std::filesystem::path file = test_support::occupation_fixture_file(turn.level);
    const Quillon::LevelFile level = Quillon::read_level_file(file, file.string());
    const auto run = test_support::play_fixture_level(turn.level, level.tips, /*until_won=*/true);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.lines.back()["is_win"], true);
}

INSTANTIATE_TEST_SUITE_P(Levels, WrongTurnTest, ::testing::ValuesIn(kWrongTurns), turn_name);

}  // namespace

// The line solver's search on a small two-gate level (tests/data/line_solver):
// the resumed search, which also settles moves on the level's grid, must give
// the answers of playing every sequence from the level's start, and the
// measures must be those of the whole tree of ways to play, states reached
// twice counted on every way.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/content/game_content.h"
#include "tools/line_solver/line_solver.h"

namespace {

using namespace Quillon::line_solver;

const std::filesystem::path kLevel =
    std::filesystem::path(QUILLON_TEST_DATA_DIR) / "line_solver" / "map_1_0.json";

SolverOptions options_of(bool resume) {
    SolverOptions options;
    options.depth = 2;
    options.resume = resume;
    return options;
}

// The sums over the whole tree, every sequence played from the start.
struct Brute {
    long long ways = 0;
    long long wins = 0;
    double chance = 0.0;
};

Brute brute_force(const Quillon::LineLevelFile& level, const std::vector<Quillon::RopeMove>& moves,
                  const RopeEnds& ropes, int left) {
    Brute sums;
    int accepted = 0;
    for (const Quillon::RopeMove& move : moves_from(level, ropes)) {
        std::vector<Quillon::RopeMove> next = moves;
        next.push_back(move);
        const MovesOutcome outcome = play_moves(kLevel, next, options_of(false));
        EXPECT_EQ(outcome.fault, "");
        if (!outcome.won && !outcome.over && outcome.ropes == ropes) continue;  // sprang back
        ++accepted;
        if (outcome.won) {
            ++sums.ways;
            ++sums.wins;
            sums.chance += 1.0;
        } else if (outcome.over || left == 1) {
            ++sums.ways;
        } else {
            const Brute below = brute_force(level, next, outcome.ropes, left - 1);
            sums.ways += below.ways;
            sums.wins += below.wins;
            sums.chance += below.chance;
        }
    }
    if (accepted == 0) return {1, 0, 0.0};
    sums.chance /= accepted;
    return sums;
}

TEST(LineSolver, ResumedSearchGivesTheAnswersOfReplayingEverySequence) {
    const Quillon::LineLevelFile level = Quillon::read_line_level_file(kLevel, kLevel.string());
    const Solution resumed = solve(kLevel, level, options_of(true));
    const Solution replayed = solve(kLevel, level, options_of(false));
    ASSERT_EQ(resumed.fault, "");
    ASSERT_EQ(replayed.fault, "");
    ASSERT_TRUE(replayed.shortest.has_value());
    // The grid settles some moves without a run, and the answers stay those
    // of playing every one.
    EXPECT_EQ(replayed.played, replayed.runs);
    EXPECT_LT(resumed.played, resumed.runs);
    EXPECT_GT(resumed.played, 0);
    EXPECT_EQ(resumed.shortest, replayed.shortest);
    EXPECT_EQ(resumed.runs, replayed.runs);
    EXPECT_EQ(resumed.wins, replayed.wins);
    EXPECT_EQ(resumed.losses, replayed.losses);
    EXPECT_EQ(resumed.stranded, replayed.stranded);
    ASSERT_EQ(resumed.endings.size(), replayed.endings.size());
    for (std::size_t i = 0; i < resumed.endings.size(); ++i) {
        EXPECT_EQ(resumed.endings[i].moves, replayed.endings[i].moves);
        EXPECT_EQ(resumed.endings[i].kind, replayed.endings[i].kind);
        EXPECT_EQ(resumed.endings[i].power, replayed.endings[i].power);
    }
    ASSERT_EQ(resumed.first_moves.size(), replayed.first_moves.size());
    for (std::size_t i = 0; i < resumed.first_moves.size(); ++i) {
        EXPECT_EQ(resumed.first_moves[i].moves, replayed.first_moves[i].moves);
        EXPECT_EQ(resumed.first_moves[i].kind, replayed.first_moves[i].kind);
    }
    // Opening the west gate from either end leaves the ropes in two places
    // with the same way open: both are followed as states of their own.
    const RopeEnds start = starting_ropes(level);
    int west_opened = 0;
    for (const Choice& choice : resumed.followed.at(resumed.start)) {
        if (choice.move[0] == "a" || choice.move[0] == "b") {
            EXPECT_NE(choice.next.ropes, start);
            ++west_opened;
        }
    }
    EXPECT_EQ(west_opened, 4);
}

TEST(LineSolver, MeasuresAreThoseOfTheWholeTree) {
    const Quillon::LineLevelFile level = Quillon::read_line_level_file(kLevel, kLevel.string());
    const Solution solution = solve(kLevel, level, options_of(true));
    ASSERT_EQ(solution.fault, "");
    const Quillon::measures::LevelMeasures m = measures_of(solution, "map_1_0");
    const Brute all = brute_force(level, {}, starting_ropes(level), 2);
    EXPECT_EQ(m.mode, "line");
    EXPECT_EQ(m.level, "map_1_0");
    EXPECT_EQ(m.play_orders, all.ways);
    EXPECT_EQ(m.winning_orders, all.wins);
    EXPECT_DOUBLE_EQ(m.random_win, all.chance);
    EXPECT_GT(m.random_win, 0.0);
    EXPECT_LT(m.random_win, 1.0);
    EXPECT_EQ(m.shortest_win, 2);
    // Some first move leaves no win within two moves, some wins.
    EXPECT_GT(m.dead_first_moves, 0.0);
    EXPECT_LT(m.dead_first_moves, 1.0);
    EXPECT_GE(m.critical_choices, 1);
}

}  // namespace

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
    // The reference plays every sequence; the resumed search settles some on the grid.
    options.judge = resume;
    return options;
}

void expect_same_endings(const std::vector<Ending>& got, const std::vector<Ending>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].moves, expected[i].moves);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].power, expected[i].power);
    }
}

// Two solutions of the same level agree on everything the search answers.
void expect_same_answers(const Solution& got, const Solution& expected) {
    EXPECT_EQ(got.fault, expected.fault);
    EXPECT_EQ(got.depth, expected.depth);
    EXPECT_EQ(got.shortest, expected.shortest);
    EXPECT_EQ(got.runs, expected.runs);
    EXPECT_EQ(got.wins, expected.wins);
    EXPECT_EQ(got.losses, expected.losses);
    EXPECT_EQ(got.stranded, expected.stranded);
    expect_same_endings(got.endings, expected.endings);
    expect_same_endings(got.first_moves, expected.first_moves);
    EXPECT_EQ(got.start, expected.start);
    ASSERT_EQ(got.followed.size(), expected.followed.size());
    for (const auto& [state, choices] : expected.followed) {
        ASSERT_TRUE(got.followed.count(state));
        const std::vector<Choice>& mine = got.followed.at(state);
        ASSERT_EQ(mine.size(), choices.size());
        for (std::size_t i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(mine[i].move, choices[i].move);
            EXPECT_EQ(mine[i].kind, choices[i].kind);
            EXPECT_EQ(mine[i].next, choices[i].next);
        }
    }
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
    // of playing every one: forked, or replayed from the start as in the
    // browser, with the waits cut short and the grid judging from the
    // state's first run.
    EXPECT_EQ(replayed.played, replayed.runs);
    EXPECT_LT(resumed.played, resumed.runs);
    EXPECT_GT(resumed.played, 0);
    expect_same_answers(resumed, replayed);
    SolverOptions judged = options_of(false);
    judged.judge = true;
    const Solution replayed_judged = solve(kLevel, level, judged);
    EXPECT_LT(replayed_judged.played, replayed_judged.runs);
    expect_same_answers(replayed_judged, replayed);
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

// A search reports, as each depth below its own is done, what a search
// that deep answers, and goes on to answer as it would without reporting.
TEST(LineSolver, EachShallowerDepthIsReportedAsASearchThatDeep) {
    const Quillon::LineLevelFile level = Quillon::read_line_level_file(kLevel, kLevel.string());
    for (const bool resume : {true, false}) {
        SolverOptions deep = options_of(resume);
        deep.depth = 3;
        std::vector<Solution> reported;
        deep.on_depth = [&](const Solution& shallow) { reported.push_back(shallow); };
        const Solution answered = solve(kLevel, level, deep);
        ASSERT_EQ(reported.size(), 2u) << resume;
        for (const int depth : {1, 2}) {
            SolverOptions just = options_of(resume);
            just.depth = depth;
            const Solution expected = solve(kLevel, level, just);
            // A search one move deep has not met the winning sequences of two.
            EXPECT_EQ(expected.shortest.has_value(), depth == 2);
            expect_same_answers(reported[depth - 1], expected);
            EXPECT_EQ(Quillon::measures::to_json(measures_of(reported[depth - 1], "map_1_0")),
                      Quillon::measures::to_json(measures_of(expected, "map_1_0")));
        }
        SolverOptions quiet = options_of(resume);
        quiet.depth = 3;
        expect_same_answers(answered, solve(kLevel, level, quiet));
    }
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

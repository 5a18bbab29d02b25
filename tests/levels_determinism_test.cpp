// A shipped level played twice with the same seed and script gives the same
// trace, line for line: nothing in a run depends on the clock, the order of
// containers or an earlier run in the same process.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/levels_shipped.h"

namespace {

std::vector<std::string> text_lines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ShippedLevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelReplay, givesTheSameTraceForTheSameSeedAndScript) {
    const int index = GetParam();
    const Quillon::LevelFile level = test_support::shipped_level(index);
    Quillon::SimOptions options;
    options.seed = 4242;
    const auto first = test_support::play_shipped_level(index, level.tips, /*until_won=*/true, options);
    const auto second = test_support::play_shipped_level(index, level.tips, /*until_won=*/true, options);
    ASSERT_EQ(first.outcome.exit_code, Quillon::kRunFinished) << first.outcome.message;
    EXPECT_EQ(first.lines.back()["is_win"], true) << "the tip path wins whatever the seed";

    const std::vector<std::string> a = text_lines(first.trace);
    const std::vector<std::string> b = text_lines(second.trace);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs:\n  " << a[i] << "\n  " << b[i];
            break;
        }
    }
    EXPECT_EQ(a.size(), b.size());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelReplay,
                         ::testing::ValuesIn(test_support::shipped_level_indexes()),
                         test_support::level_name);

}  // namespace

// Every shipped level, played with a fixed seed and the random picks and
// figure animations in the trace, gives the trace whose hash the committed
// table holds (tests/data/golden_traces.json): a change that alters what a
// level plays, on this machine or in the web build that checks the same
// table, shows here. Meant changes rewrite the table with one command.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/content_cache.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"
#include "tests/support/levels_shipped.h"

namespace {

using test_support::Json;

constexpr const char* kRewrite =
    "If the change of what the levels play is meant, rewrite the table with tools/golden_traces.py --write "
    "(tests/data/golden_traces.json) and commit it.";

const Json& golden_table() {
    static const Json table =
        test_support::read_json_file(std::filesystem::path(QUILLON_TEST_DATA_DIR) / "golden_traces.json");
    return table;
}

std::string fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The scene names of every shipped level, default mode first.
std::vector<std::string> shipped_scenes() {
    std::vector<std::string> scenes;
    for (int i : test_support::shipped_level_indexes()) scenes.push_back("map_0_" + std::to_string(i));
    for (int i : test_support::shipped_line_level_indexes()) scenes.push_back("map_1_" + std::to_string(i));
    return scenes;
}

const Json* run_of(const std::string& scene) {
    for (const Json& run : golden_table().at("runs"))
        if (run.at("level") == scene) return &run;
    return nullptr;
}

TEST(GoldenTraces, fnv1a64IsTheOneTheTableIsWrittenWith) {
    // The published test vectors of the 64-bit FNV-1a hash.
    EXPECT_EQ(fnv1a64(""), "cbf29ce484222325");
    EXPECT_EQ(fnv1a64("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(fnv1a64("foobar"), "85944171f73967e8");
}

TEST(GoldenTraces, tableHoldsEveryShippedLevelAndNoOther) {
    std::vector<std::string> listed;
    for (const Json& run : golden_table().at("runs")) listed.push_back(run.at("level"));
    EXPECT_EQ(listed, shipped_scenes()) << kRewrite;
}

// Plays `scene` as the table says and checks its hash; with a `cache`, the
// run shares its parsed content with every other run handed the same one.
void expect_golden_trace(const std::string& scene,
                         const std::shared_ptr<engine::ContentCache>& cache = nullptr) {
    const Json* run = run_of(scene);
    ASSERT_NE(run, nullptr) << "no golden hash for " << scene << ". " << kRewrite;

    Quillon::SimOptions options;
    options.seed = golden_table().at("seed");
    options.trace_random = true;
    options.target = scene;
    options.content_cache = cache;
    std::optional<Json> script;
    int index = 0;
    if (Quillon::is_default_level_name(scene, &index)) {
        const Quillon::LevelFile level = test_support::shipped_level(index);
        ASSERT_EQ(run->value("script", Json()), Quillon::tap_script(level, level.tips, /*until_won=*/true))
            << "the table's script for " << scene << " is not the level's tip path as played now. "
            << kRewrite;
        script = run->at("script");
    } else {
        ASSERT_EQ(run->value("solution", false), true) << scene << " plays its solution. " << kRewrite;
        options.solution = true;
        script = Json::array();
    }

    std::ostringstream trace;
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, trace, script);
    ASSERT_EQ(outcome.exit_code, Quillon::kRunFinished) << outcome.message;
    EXPECT_EQ(test_support::trace_lines(trace.str()).back()["is_win"], true);
    EXPECT_EQ(fnv1a64(trace.str()), run->at("fnv1a64").get<std::string>())
        << "the trace of " << scene << " (seed " << options.seed << ", --trace-random"
        << (cache ? ", content shared with earlier runs" : "") << ") is not the one the table "
        << "holds. " << kRewrite;
}

class GoldenTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTrace, hashesAsTheTableSays) {
    expect_golden_trace(GetParam());
}

// Runs that share their parsed content, as a tool playing level after level
// does, play exactly what runs of their own play: a level played after
// others, and again after itself, and levels of both modes in turn.
TEST(GoldenTraces, runsSharingOneContentCachePlayTheSame) {
    const auto cache = std::make_shared<engine::ContentCache>();
    for (const char* scene : {"map_0_3", "map_1_2", "map_0_9", "map_0_3", "map_1_2"}) {
        SCOPED_TRACE(scene);
        expect_golden_trace(scene, cache);
    }
    EXPECT_GT(cache->hits(), cache->parses()) << "the later runs were served from the cache";
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldenTrace, ::testing::ValuesIn(shipped_scenes()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/record.h"
#include "tools/measures/level_measures.h"

// Makes level files from a recipe: candidates laid out on varied shapes,
// kept only when the solver proves them winnable and their measured
// difficulty falls in the recipe's band. The same recipe and seed always
// give the same file.
namespace Quillon::generator {

using engine::json::Json;

struct GeneratorOptions {
    std::filesystem::path content_dir;  // empty: the build's content folder
    std::filesystem::path work_dir;  // where candidates are written for the solver; empty: a temporary folder
    int max_candidates = 400;        // candidates tried before giving up
    bool verbose = false;            // one line per candidate on standard error
};

struct Generated {
    std::optional<Json> level;  // the kept level file's document, with its tip path or solution
    measures::LevelMeasures measures;
    int candidates = 0;    // candidates made
    int not_winnable = 0;  // refused: the solver found no win
    int out_of_band = 0;   // refused: winnable, but too easy or too hard
    std::string why_none;  // when nothing was kept
};

// `recipe` is one level's recipe (docs/levels.md, "The level generator").
Generated generate_occupation(const Json& recipe, std::uint64_t seed, const GeneratorOptions& options);
Generated generate_line(const Json& recipe, std::uint64_t seed, const GeneratorOptions& options);

}  // namespace Quillon::generator

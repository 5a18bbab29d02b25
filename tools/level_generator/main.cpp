// level-generator: makes level files of either mode from recipes, keeping a
// candidate only when the solver proves it winnable and its measured
// difficulty falls in the recipe's band.
//
//   level-generator [--seed N] [--content DIR] [--verbose] [-o FILE] RECIPE_FILE
//   level-generator --campaign CAMPAIGN_FILE [--out DIR] [--only NAME]... [--content DIR] [--verbose]
//
// A recipe file is one recipe; a campaign file is {"mode": ..., "levels":
// [recipe, ...]} where each recipe names its level ("map_0_7") and its seed;
// a recipe with "keep": true names a hand-made level that is not generated.
// The kept level goes to FILE (standard output without -o), or for a
// campaign to DIR/NAME.json; its measures go to standard error.
//
// Exit status: 0 when every recipe gave a level, 1 when one did not, 2 on a
// wrong command line or a recipe that cannot be read.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/command_line.h"
#include "tools/level_generator/generator.h"
#include "tools/level_generator/level_writer.h"

namespace {

using Quillon::generator::Generated;
using Quillon::generator::GeneratorOptions;
using Quillon::generator::Json;

constexpr int kUsage = 2;

std::optional<Json> read_json(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file.string() << ": cannot be read\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::cerr << file.string() << ": not a JSON object\n";
        return std::nullopt;
    }
    return doc;
}

Generated generate(const std::string& mode, const Json& recipe, std::uint64_t seed,
                   const GeneratorOptions& options) {
    if (mode == "line") return Quillon::generator::generate_line(recipe, seed, options);
    return Quillon::generator::generate_occupation(recipe, seed, options);
}

// Generates one recipe and writes the level; false when nothing was kept.
bool run_one(const std::string& name, const std::string& mode, const Json& recipe, std::uint64_t seed,
             const GeneratorOptions& options, const std::optional<std::filesystem::path>& out_file) {
    const Generated made = generate(mode, recipe, seed, options);
    if (!made.level) {
        std::cerr << name << ": no level kept after " << made.candidates << " candidates ("
                  << made.not_winnable << " not winnable, " << made.out_of_band
                  << " out of band): " << made.why_none << "\n";
        return false;
    }
    Quillon::measures::LevelMeasures measures = made.measures;
    measures.level = name;
    std::cerr << to_json(measures).dump() << "\n";
    const std::string text = Quillon::generator::level_text(*made.level);
    if (!out_file) {
        std::cout << text;
        return true;
    }
    std::ofstream out(*out_file);
    out << text;
    if (!out) {
        std::cerr << out_file->string() << ": cannot be written\n";
        return false;
    }
    return true;
}

std::string mode_of(const Json& doc) {
    return doc.contains("mode") && doc["mode"].is_string() ? doc["mode"].get<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    GeneratorOptions options;
    std::optional<std::filesystem::path> out_file;
    std::optional<std::filesystem::path> campaign;
    std::filesystem::path out_dir = "content/levels";
    std::vector<std::string> only;
    std::string recipe_file;
    Quillon::CommandLine line(
        "level-generator",
        "Makes level files of either mode from recipes; a candidate is kept only when the\n"
        "solver proves it winnable and its difficulty falls in the recipe's band.");
    line.add_seed(seed, "seeds the candidates of a single recipe (default 1)");
    line.add_content(options.content_dir);
    CLI::App& app = line.app();
    app.add_flag("--verbose", options.verbose, "one line per candidate on standard error");
    app.add_option("-o,--output", out_file, "where the level goes (default: standard output)")
        ->type_name("FILE");
    app.add_option("--campaign", campaign, "a campaign file: every recipe in it, each with its own seed")
        ->type_name("FILE");
    app.add_option("--out", out_dir, "the folder a campaign's levels go to (default content/levels)")
        ->type_name("DIR");
    app.add_option("--only", only, "with --campaign: only the named levels")->type_name("NAME");
    app.add_option("RECIPE_FILE", recipe_file, "one recipe")->type_name("");
    if (const std::optional<int> status = line.parse_or_end(argc, argv, kUsage)) return *status;
    if (campaign.has_value() == !recipe_file.empty()) {
        std::cerr
            << "level-generator: give either a RECIPE_FILE or --campaign FILE; --help lists the options\n";
        return kUsage;
    }

    if (!campaign) {
        const std::optional<Json> recipe = read_json(recipe_file);
        if (!recipe) return kUsage;
        const std::string name = recipe->value("level", std::filesystem::path(recipe_file).stem().string());
        return run_one(name, mode_of(*recipe), *recipe, seed, options, out_file) ? 0 : 1;
    }

    const std::optional<Json> doc = read_json(*campaign);
    if (!doc || !(*doc)["levels"].is_array()) {
        if (doc) std::cerr << campaign->string() << ": levels: expected a list of recipes\n";
        return kUsage;
    }
    const std::string mode = mode_of(*doc);
    bool all_made = true;
    for (const Json& recipe : (*doc)["levels"]) {
        if (!recipe.is_object() || !recipe["level"].is_string()) {
            std::cerr << campaign->string() << ": a recipe without its level name\n";
            return kUsage;
        }
        const std::string name = recipe["level"].get<std::string>();
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        // A hand-made level (a tutorial) is listed for its place and its
        // teaching, and left as it is.
        if (recipe.value("keep", false)) {
            std::cerr << name << ": kept as it is\n";
            continue;
        }
        const std::uint64_t own_seed = recipe.value("seed", std::uint64_t{1});
        all_made = run_one(name, mode, recipe, own_seed, options, out_dir / (name + ".json")) && all_made;
    }
    return all_made ? 0 : 1;
}

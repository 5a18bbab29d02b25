/*
 * Turns a map file and its list of queries into benchmarks of path requests and grid scans. A
 * folder is searched for maps with queries beside them; a pair is then parsed, checked, rebuilt as
 * box obstacles and scanned, and given up with a message on stderr when the reading, the checks or
 * the comparison of the scan fails. The queries of a good pair are answered once untimed to
 * compare lengths, then registered. The benchmarks of a pair share one scanned case.
 */
#include "bench/pathfinding_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/pathfinding_cases.h"
#include "bench/pathfinding_interleaved.h"
#include "engine/pathfinding/grid_map_file.h"

namespace pathfinding_bench {

namespace {

using engine::GridMap;
using engine::GridQuery;

// As small as a line-mode level's nodes.
constexpr float kNodeSize = 0.25f;
// The listed lengths have 8 decimals; ours add up floats.
constexpr double kLengthTolerance = 1e-4;

// A file that cannot be opened throws the same error type as the query checks, so one catch serves
// both. The stream ends with the call, so what `read` returns must not refer to it.
template <class Read>
auto read_file(const std::filesystem::path& path, Read read) {
    std::ifstream in(path);
    if (!in) throw engine::GridFileError("cannot be opened");
    return read(in);
}

void check_queries(const GridMap& map, const std::vector<GridQuery>& queries) {
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const GridQuery& q = queries[i];
        const std::string which = "query " + std::to_string(i + 1);
        // Compared before the cells are looked up, so a query for another map is reported as that
        // and not as a blocked cell.
        if (q.width != map.width || q.height != map.height)
            throw engine::GridFileError(which + " is for a " + std::to_string(q.width) + " x " +
                                        std::to_string(q.height) + " map");
        if (!map.walkable_at(q.start) || !map.walkable_at(q.goal))
            throw engine::GridFileError(which + " starts or ends on a blocked cell");
    }
}

// How many listed queries the engine answers with a path of the listed length.
void compare_with_list(Case& grid, const std::vector<GridQuery>& queries) {
    int unreached = 0, other_length = 0;
    engine::Path path;
    for (const GridQuery& q : queries) {
        grid.system().find_path(grid.centre_of(q.start), grid.centre_of(q.goal), path);
        if (!path.reached) {
            ++unreached;
        } else if (std::abs(length_of(*grid.graph, path) - q.length) > kLengthTolerance) {
            ++other_length;
        }
    }
    std::printf("%s: %zu queries, %d not reached, %d of another length than listed\n", grid.name.c_str(),
                queries.size(), unreached, other_length);
}

}  // namespace

std::filesystem::path queries_beside(const std::filesystem::path& map) {
    for (std::filesystem::path candidate : {std::filesystem::path(map.string() + ".scen"),
                                            std::filesystem::path(map).replace_extension(".scen")}) {
        if (std::filesystem::is_regular_file(candidate)) return candidate;
    }
    return {};
}

std::vector<FilePair> pairs_in(const std::filesystem::path& folder) {
    std::vector<FilePair> pairs;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".map") continue;
        const std::filesystem::path queries = queries_beside(entry.path());
        if (!queries.empty()) pairs.push_back({entry.path(), queries});
    }
    // Directory entries come in no fixed order; sorting keeps the pairs' order the same from run
    // to run.
    std::sort(pairs.begin(), pairs.end(), [](const FilePair& a, const FilePair& b) { return a.map < b.map; });
    return pairs;
}

std::optional<std::string> register_file_pair(const FilePair& pair) {
    GridMap map;
    std::vector<GridQuery> queries;
    try {
        map = read_file(pair.map, engine::read_grid_map);
    } catch (const engine::GridFileError& e) {
        std::fprintf(stderr, "%s: %s\n", pair.map.c_str(), e.what());
        return std::nullopt;
    }
    // A second try block, so that the message names the query file, also when a query does not fit
    // the map.
    try {
        queries = read_file(pair.queries, engine::read_grid_queries);
        check_queries(map, queries);
    } catch (const engine::GridFileError& e) {
        std::fprintf(stderr, "%s: %s\n", pair.queries.c_str(), e.what());
        return std::nullopt;
    }

    engine::GridSettings settings;
    settings.width = map.width;
    settings.depth = map.height;
    settings.node_size = kNodeSize;
    const std::string name = pair.map.stem().string();
    std::shared_ptr<Case> grid = case_of_boxes(name, settings, boxes_of(map, settings));
    // The listed cells and lengths only mean something on a grid that blocks exactly the cells the
    // file blocks.
    if (engine::grid_map_of(*grid->graph).walkable != map.walkable) {
        std::fprintf(stderr, "%s: the scan of its boxes does not give the map back\n", pair.map.c_str());
        return std::nullopt;
    }
    compare_with_list(*grid, queries);

    std::vector<Request> one_each, several;
    const std::size_t n = queries.size();
    for (std::size_t i = 0; i < n; ++i) {
        one_each.push_back({grid->centre_of(queries[i].start), {grid->centre_of(queries[i].goal)}});
        // Goals a quarter of the list apart: the list runs from short to long.
        Request r{grid->centre_of(queries[i].start), {}};
        // With 10 queries the step is 10 / 4 = 2, so index 9 takes the goals of 9, 1, 3 and 5,
        // wrapping at the end. Below four queries the step is 1 and there are n goals, so no entry
        // is used twice.
        const std::size_t apart = std::max<std::size_t>(1, n / kTargetsAtOnce);
        for (std::size_t k = 0; k < std::min<std::size_t>(kTargetsAtOnce, n); ++k)
            r.targets.push_back(grid->centre_of(queries[(i + k * apart) % n].goal));
        several.push_back(std::move(r));
    }
    // Copied here because both lists are moved away below. Grid 0 is the one case these benchmarks
    // are given.
    std::vector<GridRequest> one_interleaved, several_interleaved;
    for (const Request& r : one_each) one_interleaved.push_back({0, r});
    for (const Request& r : several) several_interleaved.push_back({0, r});
    register_requests(name + "/request", grid, std::move(one_each));
    register_requests(name + "/nearest_of_4", grid, std::move(several));
    register_interleaved(name + "/request_interleaved", {grid}, std::move(one_interleaved));
    register_interleaved(name + "/nearest_of_4_interleaved", {grid}, std::move(several_interleaved));
    register_scan(name + "/scan", grid);
    return name;
}

}  // namespace pathfinding_bench

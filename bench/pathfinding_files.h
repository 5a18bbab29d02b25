// Grid file pairs, a map and its queries, timed as the requests they list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pathfinding_bench {

struct FilePair {
    std::filesystem::path map;
    std::filesystem::path queries;
};

// The queries beside a map X.map: X.map.scen, else X.scen; empty when there are none.
std::filesystem::path queries_beside(const std::filesystem::path& map);
// Every map in `folder` that has queries beside it, by name.
std::vector<FilePair> pairs_in(const std::filesystem::path& folder);

// Reads and checks the pair, says on stdout how the engine's paths compare
// with the listed lengths, and registers "NAME/request" (the queries in
// turn), "NAME/nearest_of_4" (a query's start to its goal and three others
// at once), the same two interleaved with other work ("NAME/request_interleaved",
// "NAME/nearest_of_4_interleaved", pathfinding_interleaved.h) and
// "NAME/scan" (the map's blocked cells as boxes). False, with
// the reason on stderr, for a pair that cannot be read. Returns NAME, the map's stem.
std::optional<std::string> register_file_pair(const FilePair& pair);

}  // namespace pathfinding_bench

// Requests timed one at a time with other memory traffic between them, as
// the game makes them: an enemy's request comes once a physics step, the
// hero's when a rope has moved, each after a frame's worth of other work has
// passed through the caches. A loop of back-to-back requests keeps every
// array of the search in the nearest cache and hides what a request costs
// when it starts cold.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bench/pathfinding_cases.h"

namespace pathfinding_bench {

// Bytes of other work between two requests (--traffic-kib).
void set_traffic_bytes(std::size_t bytes);
std::size_t traffic_bytes();

// A request made on one of several grids: the state the grid was in when
// the game asked.
struct GridRequest {
    std::size_t grid;
    Request request;
};

// One benchmark: the requests in turn, each after the traffic, each timed
// on its own (the clock's own cost taken off); the list over and over,
// each pass with no search remembered from the one before. Counters: the mean time a
// request (ns_per_request) with its median and 90th percentile (p50_ns,
// p90_ns), the nodes a request expands, the time per expanded node, and
// the share of requests answered by the straight route without a search.
void register_interleaved(const std::string& name, std::vector<std::shared_ptr<Case>> grids,
                          std::vector<GridRequest> requests);

}  // namespace pathfinding_bench

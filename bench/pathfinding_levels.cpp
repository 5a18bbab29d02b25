/*
 * Plays line-mode levels in the simulation to get real grids and path requests, and turns them
 * into benchmarks or file pairs. Capturing runs a level's solution: after the first frame with a
 * controller it copies the obstacles, places and scan, and from then on records path requests with
 * the grid they were made on. Registering and exporting both rebuild a case from that copy and
 * take the same routes between its places. Registering also builds cases for the recorded grid
 * states, which the played requests refer to by index.
 */
#include "bench/pathfinding_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "bench/pathfinding_cases.h"
#include "bench/pathfinding_interleaved.h"
#include "engine/core/scene_object.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/content/game_content.h"
#include "game/content/simulation.h"
#include "game/level/game_controller.h"

namespace pathfinding_bench {

namespace {

// What a scan of the level's grid would look at: the boxes on its obstacle
// layers over its area.
std::vector<engine::OrientedBox> obstacles_of(engine::PhysicsWorld& physics, const engine::GridSettings& s) {
    // The margin takes in boxes just past the grid's edge. With 100 nodes of size 0.25 and a
    // diameter of 1 it is 0.5, and the area 25.5 wide.
    const float margin = 2.0f * s.node_size * s.obstacle_diameter;
    const engine::Vec2 area{s.node_size * static_cast<float>(s.width) + margin,
                            s.node_size * static_cast<float>(s.depth) + margin};
    std::vector<engine::OrientedBox> boxes;
    for (engine::BoxCollider* c : physics.overlap_box(s.center.xy(), area)) {
        const int layer = c->object().layer();
        // The range is tested first because a negative or too large shift count is undefined.
        // Layer 8 passes when bit 8 of the mask, worth 256, is set.
        if (layer >= 0 && layer < 32 && ((s.obstacle_layers >> layer) & 1u) != 0)
            boxes.push_back(c->world_box());
    }
    return boxes;
}

// Called after each frame of the run: copies the level out on the first
// frame it is there. Returns the reason when it is there but unusable.
std::string copy_level(engine::World& world, LevelGrid& out) {
    engine::SceneObject* grid_object = world.find("map/grid");
    engine::PathGrid* grid =
        grid_object != nullptr ? grid_object->get_component<engine::PathGrid>() : nullptr;
    if (grid == nullptr) return "no PathGrid on map/grid";
    engine::SceneObject* items = world.find("map/Item");
    if (items == nullptr) return "no map/Item";
    out.settings = grid->settings();
    out.obstacles = obstacles_of(world.physics(), out.settings);
    // A graph for this copy alone, scanned in the same frame as the boxes are read, so that
    // case_of_level can compare the two later.
    engine::GridGraph own(out.settings);
    own.scan(world.physics());
    out.scanned = engine::grid_map_of(own);
    bool hero_found = false;
    for (int i = 0; i < items->transform().child_count(); ++i) {
        const engine::SceneObject* child = items->transform().child(i);
        if (child == nullptr) continue;
        // The first child called player is the hero; a second one goes to the items like a child
        // of another name.
        if (child->name() == "player" && !hero_found) {
            out.hero = child->transform().position();
            hero_found = true;
        } else {
            out.items.push_back({child->name(), child->transform().position()});
        }
    }
    // Marshal points are optional, whereas a missing hero or an empty item list makes the level
    // unusable below.
    if (const engine::SceneObject* points = world.find("map/marshalPoint")) {
        for (int i = 0; i < points->transform().child_count(); ++i) {
            if (const engine::SceneObject* point = points->transform().child(i))
                out.marshal_points.push_back({point->name(), point->transform().position()});
        }
    }
    if (!hero_found) return "no hero (map/Item/player)";
    if (out.items.empty()) return "no items under map/Item";
    return {};
}

// The level's grid as a case: its boxes copied, and its own scan for the
// requests in case the copies scan otherwise (which is then said).
std::shared_ptr<Case> case_of_level(const LevelGrid& level) {
    std::shared_ptr<Case> grid = case_of_boxes(level.name, level.settings, level.obstacles);
    const engine::GridMap copied = engine::grid_map_of(*grid->graph);
    if (copied.walkable != level.scanned.walkable) {
        std::size_t differ = 0;
        for (std::size_t n = 0; n < copied.walkable.size(); ++n)
            differ += copied.walkable[n] != level.scanned.walkable[n];
        std::printf(
            "%s: the copied boxes scan %zu nodes otherwise than the level; its scan is timed on the copies\n",
            level.name.c_str(), differ);
        engine::paint_grid(*grid->graph, level.scanned);
    }
    return grid;
}

// Keeps the requests of a play with the grid states they were made on.
struct Recorder {
    // Enough for the longest play; a request beyond is not kept.
    static constexpr std::size_t kMostRequests = 50000;
    LevelGrid* level;
    const engine::GridGraph* graph = nullptr;
    std::uint64_t link_changes = 0;

    void record(const engine::GridGraph& g, engine::Vec3 from, std::span<const engine::Vec3> targets) {
        if (level->played.size() >= kMostRequests) return;
        // Copying the whole grid out for every request would be slow, so it is done only when the
        // graph or its count of link changes differs from the last time.
        if (&g != graph || g.link_changes() != link_changes || level->grid_states.empty()) {
            graph = &g;
            link_changes = g.link_changes();
            engine::GridMap map = engine::grid_map_of(g);
            // Links can change and leave the same cells walkable; the last state then serves
            // again. Only the last is compared, so a grid going from A to B and back to A is kept
            // as three states.
            if (level->grid_states.empty() || level->grid_states.back().walkable != map.walkable)
                level->grid_states.push_back(std::move(map));
        }
        // The last state is the one in force here, so its index goes with the request. The targets
        // are copied because the span only views the caller's memory.
        level->played.push_back({level->grid_states.size() - 1, from, {targets.begin(), targets.end()}});
    }
};

std::string item_label(const LevelGrid& level, std::size_t i) {
    return "item_" + std::to_string(i + 1) + "_" + level.items[i].name;
}

}  // namespace

std::vector<std::string> line_levels(const std::filesystem::path& content) {
    return Quillon::level_names_in(content, Quillon::GameType::LINE);
}

std::optional<LevelGrid> capture_level(const std::filesystem::path& content, const std::string& name,
                                       std::string& why) {
    LevelGrid level;
    level.name = name;
    bool seen = false;
    Recorder recorder{&level};
    Quillon::SimOptions options;
    options.content_dir = content;
    options.target = name;
    options.solution = true;
    // Captures this function's locals by reference, so it must not be called once the function has
    // returned.
    options.after_frame = [&] {
        Quillon::GameController* controller = Quillon::GameController::instance.get();
        if (controller == nullptr) return;
        // Looked at before the early return below, since the win can come many frames after the
        // copy.
        if (controller->is_win) level.won = true;
        if (seen) return;
        seen = true;
        why = copy_level(controller->world(), level);
        controller->world().service<engine::PathfindingSystem>().watch_requests(
            [&recorder](const engine::GridGraph& graph, engine::Vec3 from,
                        std::span<const engine::Vec3> targets) { recorder.record(graph, from, targets); });
    };
    // The level's first frame, when its objects are made and started and
    // copied out, then its solution.
    const engine::json::Json script = engine::json::Json::array({{{"wait", 1.0 / 60.0}}});
    std::ostringstream trace;
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, trace, script);
    // Once the level was seen the exit code no longer counts: `why` alone decides, and a level
    // that was not won is returned too.
    if (!seen) {
        why = outcome.exit_code != Quillon::kRunFinished ? outcome.message
                                                         : "its level controller never started";
        return std::nullopt;
    }
    if (!why.empty()) return std::nullopt;
    return level;
}

namespace {

// The queries a level's file pair lists: between every two of the hero,
// the items and the marshal points that a path joins on the grid as the
// level starts, from node to node.
std::vector<engine::GridQuery> route_queries(const LevelGrid& level, Case& grid) {
    const engine::GridGraph& graph = *grid.graph;
    std::vector<engine::Vec3> places{level.hero};
    for (const auto* list : {&level.items, &level.marshal_points}) {
        for (const LevelGrid::Item& item : *list) places.push_back(item.at);
    }
    std::vector<engine::GridQuery> queries;
    engine::Path path;
    // A pair is asked in one direction only: a hero and three other places give at most 6 queries.
    for (std::size_t from = 0; from < places.size(); ++from) {
        for (std::size_t to = from + 1; to < places.size(); ++to) {
            grid.system().find_path(places[from], places[to], path);
            if (!path.reached || path.start_moved) continue;
            engine::GridQuery q;
            q.map = level.name + ".map";
            q.width = graph.width();
            q.height = graph.depth();
            // Both cells are read from the path's ends, not from the places, so the query names
            // the very nodes its length was measured between.
            q.start = graph.point_of(graph.node_at(path.points.front().xy()));
            q.goal = graph.point_of(graph.node_at(path.end().xy()));
            q.length = length_of(graph, path);
            // The cast drops the fraction: a length of 10.5 gives 2.625 and so bucket 2.
            q.bucket = static_cast<int>(q.length / 4.0);
            queries.push_back(q);
        }
    }
    return queries;
}

}  // namespace

void register_level(const LevelGrid& level) {
    std::shared_ptr<Case> grid = case_of_level(level);
    for (std::size_t i = 0; i < level.items.size(); ++i)
        register_requests(level.name + "/hero_to_" + item_label(level, i), grid,
                          {{level.hero, {level.items[i].at}}});
    register_scan(level.name + "/scan", grid);
    std::vector<GridRequest> routes;
    for (const engine::GridQuery& q : route_queries(level, *grid))
        routes.push_back({0, {grid->centre_of(q.start), {grid->centre_of(q.goal)}}});
    register_interleaved(level.name + "/route_queries", {grid}, std::move(routes));

    // Two sets of cases in the same order, so that a recorded state's index fits both. They are
    // separate because remembering searches is set on a case's own path service.
    std::vector<std::shared_ptr<Case>> states, as_the_game;
    for (const engine::GridMap& map : level.grid_states) {
        states.push_back(case_of_map(level.name, level.settings, map));
        as_the_game.push_back(case_of_map(level.name, level.settings, map));
        as_the_game.back()->system().remember_searches(true);
    }
    std::vector<GridRequest> as_made, nearest_of_4;
    const std::size_t n = level.played.size();
    for (std::size_t i = 0; i < n; ++i) {
        const LevelGrid::Played& p = level.played[i];
        as_made.push_back({p.grid_state, {p.from, p.targets}});
        Request four{p.from, {}};
        for (std::size_t k = 0; k < std::min<std::size_t>(kTargetsAtOnce, n); ++k) {
            // With 100 requests the step is 25, so request 90 takes the first targets of 90, 15,
            // 40 and 65. Those may come from other grid states, but are asked on the state of
            // request 90.
            const LevelGrid::Played& other =
                level.played[(i + k * std::max<std::size_t>(1, n / kTargetsAtOnce)) % n];
            if (!other.targets.empty()) four.targets.push_back(other.targets.front());
        }
        nearest_of_4.push_back({p.grid_state, std::move(four)});
    }
    // The list is copied here and moved by the next call, so the order of the two matters. Without
    // recorded requests none of the three registers anything.
    register_interleaved(level.name + "/played", as_the_game, as_made);
    register_interleaved(level.name + "/played_searched", states, std::move(as_made));
    register_interleaved(level.name + "/played_nearest_of_4", states, std::move(nearest_of_4));
}

bool export_level(const LevelGrid& level, const std::filesystem::path& folder) {
    std::shared_ptr<Case> grid = case_of_level(level);
    const engine::GridGraph& graph = *grid->graph;
    const std::string map_name = level.name + ".map";
    std::vector<engine::GridQuery> queries = route_queries(level, *grid);
    // register_file_pair picks goals a quarter of the list apart and counts on the list running
    // from short to long. Within a bucket the order of route_queries stays.
    std::stable_sort(
        queries.begin(), queries.end(),
        [](const engine::GridQuery& a, const engine::GridQuery& b) { return a.bucket < b.bucket; });
    std::error_code error;
    // The error is not looked at: without the folder the files do not open, which sets their fail
    // state and is caught after closing.
    std::filesystem::create_directories(folder, error);
    std::ofstream map_file(folder / map_name), query_file(folder / (map_name + ".scen"));
    engine::write_grid_map(engine::grid_map_of(graph), map_file);
    engine::write_grid_queries(queries, query_file);
    // Closed before the check because buffered text may be written only now, and a failure then
    // still sets the fail state.
    map_file.close();
    query_file.close();
    if (map_file.fail() || query_file.fail()) {
        std::fprintf(stderr, "%s: cannot write %s and its queries\n", level.name.c_str(),
                     (folder / map_name).c_str());
        return false;
    }
    std::printf("%s: wrote %s with %zu queries\n", level.name.c_str(), (folder / map_name).c_str(),
                queries.size());
    return true;
}

}  // namespace pathfinding_bench

/*
 * Keeps one graph registered with the PathfindingSystem from awake() to on_destroy(), replacing it
 * when the settings change.
 */
#include "engine/pathfinding/path_grid.h"

#include "engine/pathfinding/pathfinding_system.h"
#include "engine/world/world.h"

namespace engine {

void PathGrid::awake() {
    make_graph();
}

void PathGrid::on_destroy() {
    drop_graph();
}

void PathGrid::set_settings(const GridSettings& settings) {
    settings_ = settings;
    // Without a graph the settings are only stored, and make_graph() picks them up later.
    if (graph_ == nullptr) return;
    drop_graph();
    make_graph();
}

void PathGrid::make_graph() {
    auto& system = world().service<PathfindingSystem>();
    graph_ = &system.add_graph(settings_);
    if (scan_when_created_) graph_->scan(world().physics());
}

void PathGrid::drop_graph() {
    if (graph_ == nullptr) return;
    world().service<PathfindingSystem>().remove_graph(*graph_);
    graph_ = nullptr;
}

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/pathfinding/grid_settings.h"

namespace engine {

class GridGraph;

// A scene's path-finding grid: adds a graph with its settings to the world's
// PathfindingSystem when the object is created, and removes it when the
// component goes, so a grid lives exactly as long as its scene. The centre
// in the settings is in world space, whatever the object's placement.
class PathGrid : public ComponentOf<PathGrid> {
  public:
    PathGrid() = default;
    explicit PathGrid(const GridSettings& settings, bool scan_when_created = true)
        : settings_(settings), scan_when_created_(scan_when_created) {}
    // A copy (a clone) makes a graph of its own.
    PathGrid(const PathGrid& other)
        : ComponentOf<PathGrid>(other),
          settings_(other.settings_),
          scan_when_created_(other.scan_when_created_) {}

    const GridSettings& settings() const { return settings_; }
    // After creation, replaces the graph with a fresh one (scanned if scan_when_created).
    void set_settings(const GridSettings& settings);
    bool scan_when_created() const { return scan_when_created_; }

    // Null until the object has been created (awake).
    GridGraph* graph() const { return graph_; }

    template <class V>
    void visit_fields(V& v) {
        settings_.visit_fields(v);
        v("scan_when_created", scan_when_created_);
    }

  private:
    void awake() override;
    void on_destroy() override;
    void make_graph();
    void drop_graph();

    GridSettings settings_;
    bool scan_when_created_ = true;
    // Owned by the world's PathfindingSystem, which outlives every component.
    GridGraph* graph_ = nullptr;
};

}  // namespace engine

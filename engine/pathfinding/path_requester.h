#pragma once

#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/pathfinding/path.h"
#include "engine/pathfinding/pathfinding_system.h"

namespace engine {

// Asks the world's PathfindingSystem for paths on behalf of its object and
// keeps the last one. Each path is computed before the call returns, handed
// to a PathFollower on the same object (which starts along it at once) and
// then to `on_done`.
//
// `on_done` gets last_path(): it stays valid until this component's next
// request or its destruction, so the callback may destroy the object as
// long as it does not read the path afterwards.
class PathRequester : public ComponentOf<PathRequester> {
  public:
    PathRequester() = default;
    // A copy (a clone) starts without a path.
    PathRequester(const PathRequester& other) : ComponentOf<PathRequester>(other) {}

    void request_path(Vec3 from, Vec3 to, const PathCallback& on_done = {});
    // To whichever of `targets` the search reaches first; see Path::target.
    void request_path(Vec3 from, std::span<const Vec3> targets, const PathCallback& on_done = {});

    const Path& last_path() const { return last_path_; }

  private:
    Path last_path_;
};

}  // namespace engine

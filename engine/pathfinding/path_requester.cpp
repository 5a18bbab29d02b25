#include "engine/pathfinding/path_requester.h"

#include "engine/core/scene_object.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/world/world.h"

namespace engine {

void PathRequester::request_path(Vec3 from, Vec3 to, const PathCallback& on_done) {
    request_path(from, std::span<const Vec3>(&to, 1), on_done);
}

void PathRequester::request_path(Vec3 from, std::span<const Vec3> targets, const PathCallback& on_done) {
    world().service<PathfindingSystem>().find_path(from, targets, last_path_);
    // A follower that is being destroyed is no longer found here.
    if (PathFollower* follower = object().get_component<PathFollower>()) follower->follow(last_path_);
    // Last: the callback may destroy this component.
    if (on_done) on_done(last_path_);
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class BoxCollider;

// 2D contacts between box colliders. (Placeholder interface: the frame calls
// step() once per physics step, after the per-physics-step handlers.)
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world) : world_(world) {}
    void step() {}
    std::vector<BoxCollider*> overlap_point(Vec2) const { return {}; }

private:
    [[maybe_unused]] World& world_;
};

}  // namespace engine

#pragma once

namespace engine {

class World;

// Tweens of positions and floats. (Placeholder interface: the frame calls
// advance() once per frame with the scaled time step.)
class TweenSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    void advance(float) {}

private:
    [[maybe_unused]] World& world_;
};

}  // namespace engine

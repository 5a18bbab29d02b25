#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

// One box of the benchmark scene: a rectangle turned once at the start and
// then carried by a constant velocity that flips at the walls.
struct BoxSpec {
    float x, y;
    float half_width, half_height;
    float rotation_degrees;
    float vx, vy;
};

struct BoxScene {
    float half_side;  // the boxes' centres stay within [-half_side, half_side] on both axes
    std::vector<BoxSpec> boxes;
};

// Boxes cover about this share of the area, so that a box touches one or two
// others at a time at any count.
inline constexpr float kCoverage = 0.15f;

inline BoxScene make_box_scene(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    BoxScene scene;
    // The mean box area is 1 (half extents uniform in [0.3, 0.7]).
    scene.half_side = 0.5f * std::sqrt(static_cast<float>(count) / kCoverage);
    for (int i = 0; i < count; ++i) {
        BoxSpec b;
        b.x = uniform(-scene.half_side, scene.half_side);
        b.y = uniform(-scene.half_side, scene.half_side);
        b.half_width = uniform(0.3f, 0.7f);
        b.half_height = uniform(0.3f, 0.7f);
        b.rotation_degrees = uniform(0.0f, 360.0f);
        b.vx = uniform(-5.0f, 5.0f);
        b.vy = uniform(-5.0f, 5.0f);
        scene.boxes.push_back(b);
    }
    return scene;
}

// Turns a velocity component back when the box is outside the area and still
// leaving it, so that the density stays the same for as long as the bench
// runs. Returns whether it changed anything.
inline bool bounce(float half_side, float x, float y, float& vx, float& vy) {
    bool changed = false;
    if ((x < -half_side && vx < 0.0f) || (x > half_side && vx > 0.0f)) {
        vx = -vx;
        changed = true;
    }
    if ((y < -half_side && vy < 0.0f) || (y > half_side && vy > 0.0f)) {
        vy = -vy;
        changed = true;
    }
    return changed;
}

// A begin or end between boxes i < j, as both engines report it.
struct PairEvent {
    int i, j;
    bool begin;
    friend bool operator<(const PairEvent& a, const PairEvent& b) {
        if (a.i != b.i) return a.i < b.i;
        if (a.j != b.j) return a.j < b.j;
        return a.begin < b.begin;
    }
    friend bool operator==(const PairEvent&, const PairEvent&) = default;
};

inline PairEvent pair_event(int a, int b, bool begin) {
    return a < b ? PairEvent{a, b, begin} : PairEvent{b, a, begin};
}

}  // namespace bench

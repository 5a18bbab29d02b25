#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// The one shared uniform generator. Unseeded in play; tests and the headless
// runner seed it so that a run can be replayed.
class Random {
  public:
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt) { reseed(seed); }
    void reseed(std::optional<std::uint64_t> seed) {
        engine_.seed(seed ? static_cast<std::mt19937::result_type>(*seed) : std::random_device{}());
    }
    // An integer in [min, max_exclusive); min when the range is empty.
    int range(int min, int max_exclusive) {
        if (max_exclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine_);
    }
    // A float in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace engine

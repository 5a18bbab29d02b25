#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// What the game asked the generator for and what it got: an integer in
// [min, max_exclusive), or a float in [min, max].
struct RandomPick {
    enum class Kind { integer, real };
    Kind kind = Kind::integer;
    double min = 0.0;
    double max = 0.0;
    double value = 0.0;
};

// The one shared uniform generator. Unseeded in play; tests and the headless
// runner seed it so that a run can be replayed. Every step below is written
// out here rather than left to a standard library, so that one seed draws the
// same numbers on every platform and compiler (docs/engine.md):
//
// - Seeding: splitmix64 run from the whole 64-bit seed gives the four words
//   of the state, in order. Unseeded, the seed is two 32-bit words of
//   std::random_device (high word first).
// - Raw numbers (`next`): xoshiro256** over that state.
// - Integers in [min, max_exclusive): the span max - min (at most 2^32 - 1)
//   times the top 32 bits of one raw number, as a 64-bit product; its high
//   half is the result's offset from min. A product whose low half is below
//   (2^32 - span) mod span would make some offsets likelier, so it is
//   thrown away and the next raw number is taken (Lemire's method: unbiased,
//   one draw nearly always). An empty range gives min and draws nothing.
// - Floats: the top 24 bits of one raw number times 2^-24 (a float in
//   [0, 1) that float arithmetic holds exactly), then min + (max - min) times
//   that, rounded to float after each operation; rounding can give max
//   itself. An empty range (max <= min) gives min and draws nothing.
class Random {
  public:
    using Observer = std::function<void(const RandomPick&)>;

    explicit Random(std::optional<std::uint64_t> seed = std::nullopt) { reseed(seed); }
    void reseed(std::optional<std::uint64_t> seed);

    // The next raw 64 bits.
    std::uint64_t next();
    // An integer in [min, max_exclusive); min when the range is empty.
    int range(int min, int max_exclusive);
    // A float in [min, max]; min when the range is empty.
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }

    // Hears every integer and float pick (not raw numbers), after it is made;
    // the headless runner traces them. An empty observer stops the reports.
    void set_observer(Observer observer) { observer_ = std::move(observer); }

  private:
    void report(RandomPick::Kind kind, double min, double max, double value) const {
        if (observer_) observer_(RandomPick{kind, min, max, value});
    }

    std::uint64_t state_[4] = {};
    Observer observer_;
};

// One step of splitmix64: moves `state` on and gives the next output.
std::uint64_t splitmix64(std::uint64_t& state);

}  // namespace engine

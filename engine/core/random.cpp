/*
 * Generates random integers and floats from a state that reseed() fills through splitmix64. Both
 * range() overloads draw from next(), which is the xoshiro256** step, and report the value they
 * return. The same seed and the same calls give the same values.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {

namespace {
constexpr std::uint64_t rotate_left(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

std::uint64_t splitmix64(std::uint64_t& state) {
    state += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

void Random::reseed(std::optional<std::uint64_t> seed) {
    std::uint64_t expanding = 0;
    if (seed) {
        expanding = *seed;
    } else {
        std::random_device device;
        const std::uint64_t high = device();
        expanding = (high << 32) | static_cast<std::uint32_t>(device());
    }
    // Expanding the seed this way keeps even seed 0 from leaving the state all zero, which next()
    // could never get out of.
    for (std::uint64_t& word : state_) word = splitmix64(expanding);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotate_left(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotate_left(state_[3], 45);
    return result;
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) {
        report(RandomPick::Kind::integer, min, max_exclusive, min);
        // An empty or reversed range uses up no draw, so the sequence does not advance.
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max_exclusive) - min);
    // The high half of the product is the offset from min: with span 6, a draw of 2^31 gives 3 *
    // 2^32, so offset 3.
    std::uint64_t product = (next() >> 32) * span;
    // Low halves under the threshold are redrawn so that every offset is equally likely; for span
    // 6 the threshold is 4. It is always below span, so the division is skipped for larger low
    // halves.
    if (static_cast<std::uint32_t>(product) < span) {
        // (2^32 - span) mod span, in 32-bit unsigned arithmetic.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = (next() >> 32) * span;
    }
    const int value =
        static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
    report(RandomPick::Kind::integer, min, max_exclusive, value);
    return value;
}

float Random::range(float min, float max) {
    if (!(max > min)) {
        report(RandomPick::Kind::real, min, max, min);
        return min;
    }
    // The top 24 bits fit a float exactly, so unit is at least 0 and below 1.
    const float unit = static_cast<float>(next() >> 40) * 0x1.0p-24f;
    const float value = min + (max - min) * unit;
    report(RandomPick::Kind::real, min, max, value);
    return value;
}

}  // namespace engine

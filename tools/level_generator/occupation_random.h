#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The generator's own random numbers: a fixed algorithm (splitmix64) and
// fixed ways of drawing from it, so that a recipe and a seed give the same
// level with every compiler and standard library (std::uniform_*_
// distribution is not specified bit for bit).
namespace Quillon::generator::occupation {

class Random {
  public:
    Random(std::uint64_t seed, std::uint64_t stream)
        : state_(seed * 0x9E3779B97F4A7C15ull + stream * 0xD1B54A32D192ED03ull + 1) {
        next();
        next();
    }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 to n - 1.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

    // A real number in [lo, hi).
    double real(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
    }

    // A whole number from lo to hi, both included (a recipe's range).
    long long between(double lo, double hi) {
        const long long l = std::llround(lo);
        const long long h = std::max(l, static_cast<long long>(std::llround(hi)));
        return l + static_cast<long long>(next() % static_cast<std::uint64_t>(h - l + 1));
    }

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }

  private:
    std::uint64_t state_;
};

}  // namespace Quillon::generator::occupation

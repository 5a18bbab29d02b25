#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Quillon {

// Power arithmetic is done in 64 bits and saturated to the 32-bit range:
// designers' numbers (a doubling prop on a big power, say) must not overflow,
// which C++ leaves undefined.
inline std::int32_t saturate_power(std::int64_t value) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

inline std::int32_t add_power(std::int32_t a, std::int32_t b) {
    return saturate_power(std::int64_t{a} + b);
}
inline std::int32_t subtract_power(std::int32_t a, std::int32_t b) {
    return saturate_power(std::int64_t{a} - b);
}
inline std::int32_t multiply_power(std::int32_t a, std::int32_t b) {
    return saturate_power(std::int64_t{a} * b);
}

// Pop-up texts: "+" / "-" / "X" followed by the amount in plain decimal.
inline std::string signed_text(const char* sign, std::int32_t amount) {
    return sign + std::to_string(amount);
}

}  // namespace Quillon

#pragma once

// Floating-point text conversions with the behaviour of std::from_chars and
// std::to_chars (general format), for a C++ library that lacks them (see
// web/compat/charconv). from_chars reads the longest decimal prefix ("-"
// allowed, no "+", no spaces, no hex) in the "C" locale; to_chars writes the
// shortest text that reads back to the same value.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace quillon_web_compat {

inline std::size_t decimal_prefix(const char* first, const char* last) {
    const char* p = first;
    auto digits = [&] {
        const char* start = p;
        while (p < last && *p >= '0' && *p <= '9') ++p;
        return p != start;
    };
    if (p < last && *p == '-') ++p;
    const char* body = p;
    auto word = [&](const char* w) {
        const std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(last - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    if (word("infinity") || word("inf") || word("nan")) return static_cast<std::size_t>(p - first);
    p = body;
    const bool whole = digits();
    bool fraction = false;
    if (p < last && *p == '.') {
        ++p;
        fraction = digits();
    }
    if (!whole && !fraction) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* mark = p;
        ++p;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        if (!digits()) p = mark;
    }
    return static_cast<std::size_t>(p - first);
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const std::size_t n = decimal_prefix(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, n);
    errno = 0;
    char* end = nullptr;
    const T read_value = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                                    : static_cast<T>(std::strtod(text.c_str(), &end));
    if (errno == ERANGE && (std::isinf(read_value) || read_value == T(0))) {
        return {first + n, std::errc::result_out_of_range};
    }
    value = read_value;
    return {first + n, std::errc()};
}

template <class T>
T read_back(const char* text) {
    return sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                      : static_cast<T>(std::strtod(text, nullptr));
}

// The standard's plain to_chars: the fewest significant digits that read
// back to the value, written in fixed or scientific form, whichever is
// shorter (fixed on a tie); a fixed whole number is written exactly.
template <class T>
std::to_chars_result write(char* first, char* last, T value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == T(0)) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        char scientific[48];
        int digits = 1;
        for (; digits <= 17; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
            if (read_back<T>(scientific) == value) break;
        }
        // "-d.ddde+XX": the digits without the point, and the exponent.
        const std::string sci(scientific);
        const std::size_t e = sci.find('e');
        const bool negative = sci[0] == '-';
        std::string mantissa = sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        const int exponent = std::atoi(sci.c_str() + e + 1);
        std::string fixed;
        if (exponent >= digits - 1) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
            fixed = whole;
        } else {
            if (exponent >= 0) {
                fixed = mantissa.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                        mantissa.substr(static_cast<std::size_t>(exponent) + 1);
            } else {
                fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
            }
            if (negative) fixed = "-" + fixed;
        }
        text = fixed.size() <= sci.size() ? fixed : sci;
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace quillon_web_compat

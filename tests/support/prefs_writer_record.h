#pragma once

#include <string>

// The record tests/helpers/prefs_writer.cpp saves over and over: number n
// with a pad whose length and letter follow from n, so that a reader can tell
// a whole record from a torn one.
namespace test_support {

inline std::string writer_pad(long long n) {
    return std::string(static_cast<std::size_t>(100 + (n * 37) % 4000), static_cast<char>('a' + n % 26));
}

}  // namespace test_support

// The browser build's own float and double text conversions (its C++
// library has none) must behave as the standard ones, which the desktop's
// library has: the same text written, the same prefix read, the same errors.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "web/compat/float_chars.h"

namespace {

// to_chars writes no terminating zero, so the length comes from the returned pointer.
template <class T>
std::string standard_text(T value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

template <class T>
std::string own_text(T value) {
    char text[64];
    const auto written = quillon_web_compat::write(text, text + sizeof text, value);
    // ASSERT_EQ would return without a value, which a function with a result does not allow, so a
    // failure is recorded and the text is still returned.
    EXPECT_EQ(written.ec, std::errc());
    return std::string(text, written.ptr);
}

TEST(WebFloatChars, writesTheShortestTextThatReadsBackAsTheStandardDoes) {
    // The values include zero, negatives, both fixed and exponent forms, a float close to the
    // largest and the smallest subnormal one, where shortest output is hardest to get right.
    const float floats[] = {0.0f,    0.5f,         0.1f,    1.0f / 3.0f, 100000.0f,   1e6f,    1e-5f,
                            0.0001f, -2.25f,       1.17f,   0.85f,       12345.678f,  3.4e38f, 1e-45f,
                            60.0f,   0.016666668f, -0.001f, 1e21f,       123456789.0f};
    for (const float value : floats) EXPECT_EQ(own_text(value), standard_text(value)) << value;
    // 0.30000000000000004 needs all 17 significant digits, as fewer would read back as a
    // neighbouring double.
    const double doubles[] = {0.0,
                              0.1,
                              1.0 / 3.0,
                              2.5e-8,
                              1e22,
                              1767225600.0,
                              -7.125,
                              0.30000000000000004,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min()};
    for (const double value : doubles) EXPECT_EQ(own_text(value), standard_text(value)) << value;
}

// A third needs far more than three characters. The failure follows the to_chars contract:
// value_too_large, with the pointer at the end of the buffer.
TEST(WebFloatChars, refusesToWriteIntoTooSmallABuffer) {
    char text[3];
    const auto written = quillon_web_compat::write(text, text + sizeof text, 1.0f / 3.0f);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
    EXPECT_EQ(written.ptr, text + sizeof text);
}

TEST(WebFloatChars, readsTheSamePrefixAndValueAsTheStandard) {
    // The cases probe where reading stops: "1e" is 1 with the e left over, "0x10" is 0 up to the
    // x, and a leading plus or space reads nothing. Others overflow, underflow or spell infinity
    // and NaN.
    const std::string_view cases[] = {"1.5",    "-0.25",  "1e3",     "1e",        "1e+", "1.5px",
                                      "+1",     " 1",     "0x10",    ".5",        "5.",  ".",
                                      "-",      "",       "inf",     "-Infinity", "nan", "1e400",
                                      "-1e400", "1e-400", "2.5e-3x", "007",       "1,5", "e5"};
    for (const std::string_view text : cases) {
        for (const bool as_double : {false, true}) {
            const char* first = text.data();
            const char* last = text.data() + text.size();
            // from_chars leaves its target alone on failure, so the 42 must survive in both
            // results when nothing is read or the value is out of range.
            double standard = 42.0, own = 42.0;
            std::from_chars_result expected{}, got{};
            if (as_double) {
                expected = std::from_chars(first, last, standard);
                got = quillon_web_compat::read(first, last, own);
            } else {
                // The argument's type selects the float overload, so floats need variables of
                // their own. Widening them to double is exact and hides no difference.
                float s = 42.0f, o = 42.0f;
                expected = std::from_chars(first, last, s);
                got = quillon_web_compat::read(first, last, o);
                standard = s, own = o;
            }
            const std::string where = std::string(text) + (as_double ? " as double" : " as float");
            EXPECT_EQ(got.ec, expected.ec) << where;
            // Comparing offsets shows that both readers consumed the same prefix, such as three
            // characters of "1.5px".
            EXPECT_EQ(got.ptr - first, expected.ptr - first) << where;
            // NaN is not equal to itself, so it needs a check of its own.
            if (std::isnan(standard)) {
                EXPECT_TRUE(std::isnan(own)) << where;
            } else {
                EXPECT_EQ(own, standard) << where;
            }
        }
    }
}

}  // namespace

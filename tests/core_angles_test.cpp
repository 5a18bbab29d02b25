// The engine's own sines, cosines and arc tangents: exact at whole quarter
// turns and the angles everyone knows, within a unit in the last place of a
// float of the C library's double results everywhere else, and in the
// quadrant each angle belongs to.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/angles.h"

namespace {

// Checks the engine's angle functions, which work in degrees, against two kinds of reference.
// Small tables hold inputs with known results and compare for equality, while long sweeps compare
// against the C library, mostly through within_one_float. The sweeps widen the same float the
// engine receives before they compute the reference, so rounding of the input is not counted as an
// engine error. The arc functions return degrees, which is why their references are divided by
// this factor.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr long double kLongRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;

// Whether `got` is the float nearest to `exact` or one of its two neighbours.
bool within_one_float(float got, double exact) {
    const float nearest = static_cast<float>(exact);
    // The absolute test matters around zero, where neighbouring floats lie far closer together
    // than 1e-12.
    return got == nearest || got == std::nextafter(nearest, 2.0f * nearest + 1.0f) ||
           got == std::nextafter(nearest, 2.0f * nearest - 1.0f) || std::fabs(got - exact) < 1e-12;
}

struct Turn {
    float degrees;
    float sin;
    float cos;
};

struct Known {
    float degrees;
    float value;
};

TEST(Angles, wholeQuarterTurnsAndKnownAnglesAreExact) {
    // 450 is a full turn plus 90 and -720 is two full turns back, so these rows also check that
    // whole turns drop out. EXPECT_EQ takes -0 and 0 as equal, so the sign of a zero is not
    // checked.
    const Turn quarter_turns[] = {{0, 0, 1},   {90, 1, 0},   {180, 0, -1}, {270, -1, 0},
                                  {360, 0, 1}, {-90, -1, 0}, {450, 1, 0},  {-720, 0, 1}};
    for (const Turn& t : quarter_turns) {
        const engine::SinCos r = engine::sin_cos_degrees(t.degrees);
        EXPECT_EQ(r.sin, t.sin) << t.degrees;
        EXPECT_EQ(r.cos, t.cos) << t.degrees;
    }
    for (const Known& k : {Known{30, 0.5f}, Known{150, 0.5f}, Known{-30, -0.5f}, Known{210, -0.5f}})
        EXPECT_EQ(engine::sin_cos_degrees(k.degrees).sin, k.value) << k.degrees;
    for (const Known& k : {Known{60, 0.5f}, Known{120, -0.5f}, Known{300, 0.5f}})
        EXPECT_EQ(engine::sin_cos_degrees(k.degrees).cos, k.value) << k.degrees;
    EXPECT_EQ(engine::sin_degrees(90.0), 1.0) << "a count eased with the sine reaches its target";
    EXPECT_EQ(engine::sin_degrees(0.0), 0.0);
}

TEST(Angles, sinesAndCosinesAreWithinOneFloatOfTheExactValues) {
    // 200000 * 0.0137 is 2740, so the sweep covers a little over seven and a half turns each way.
    for (int i = -200000; i <= 200000; ++i) {
        const float degrees = static_cast<float>(i) * 0.0137f;
        // In long double: a double's rounding of a large angle in radians is
        // itself off by more than the sine's last bit.
        const long double radians = static_cast<long double>(degrees) * kLongRadiansPerDegree;
        const engine::SinCos r = engine::sin_cos_degrees(degrees);
        const auto sin = static_cast<double>(std::sin(radians));
        // ASSERT leaves the test at the first miss, so a broken function does not print hundreds
        // of thousands of failures.
        ASSERT_TRUE(within_one_float(r.sin, sin)) << "sin " << degrees << ": " << r.sin;
        ASSERT_TRUE(within_one_float(r.cos, static_cast<double>(std::cos(radians)))) << "cos " << degrees;
        // The double version is held to a tighter bound: doubles just below 1 are about 1.1e-16
        // apart, so 3e-16 allows fewer than three such steps.
        ASSERT_NEAR(engine::sin_degrees(degrees), sin, 3e-16) << degrees;
    }
}

struct Direction {
    float y;
    float x;
    float degrees;
};

TEST(Angles, arcTangentsLieInTheirQuadrant) {
    // (0, -1) must give 180 and not -180, the origin must give 0, and (3, 0) shows that the length
    // of the vector does not matter.
    const Direction directions[] = {{0, 1, 0},      {1, 1, 45},   {1, 0, 90},   {1, -1, 135}, {0, -1, 180},
                                    {-1, -1, -135}, {-1, 0, -90}, {-1, 1, -45}, {0, 0, 0},    {3, 0, 90}};
    for (const Direction& d : directions)
        EXPECT_EQ(engine::atan2_degrees(d.y, d.x), d.degrees) << d.y << ", " << d.x;
    EXPECT_EQ(engine::atan_degrees(1.0f), 45.0f);
    EXPECT_EQ(engine::atan_degrees(-1.0f), -45.0f);
    EXPECT_EQ(engine::acos_degrees(1.0f), 0.0f);
    EXPECT_EQ(engine::acos_degrees(0.0f), 90.0f);
    EXPECT_EQ(engine::acos_degrees(-1.0f), 180.0f);
    EXPECT_EQ(engine::acos_degrees(0.5f), 60.0f);
    EXPECT_EQ(engine::acos_degrees(2.0f), 0.0f) << "clamped";
    EXPECT_EQ(engine::acos_degrees(-7.0f), 180.0f) << "clamped";
}

TEST(Angles, arcTangentsAreWithinOneFloatOfTheExactValues) {
    for (int i = -3000; i <= 3000; ++i) {
        for (int j : {-977, -13, -1, 1, 29, 1021}) {
            const float y = static_cast<float>(i) * 0.37f;
            const float x = static_cast<float>(j) * 0.53f;
            const double exact =
                std::atan2(static_cast<double>(y), static_cast<double>(x)) / kRadiansPerDegree;
            ASSERT_TRUE(within_one_float(engine::atan2_degrees(y, x), exact)) << y << ", " << x;
        }
        const float tangent = static_cast<float>(i) * 0.011f;
        ASSERT_TRUE(within_one_float(engine::atan_degrees(tangent),
                                     std::atan(static_cast<double>(tangent)) / kRadiansPerDegree))
            << tangent;
        // Runs from exactly -1 to exactly 1, the whole domain of the arc cosine, so the clamp is
        // not needed here.
        const float cosine = static_cast<float>(i) / 3000.0f;
        ASSERT_TRUE(within_one_float(engine::acos_degrees(cosine),
                                     std::acos(static_cast<double>(cosine)) / kRadiansPerDegree))
            << cosine;
    }
}

}  // namespace

#include "engine/core/angles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;  // pi / 180
constexpr double kDegreesPerRadian = 57.29577951308232;     // 180 / pi

struct SinCosDouble {
    double sin;
    double cos;
};

// Taylor series to the 17th and 18th power; |x| <= pi / 4, where the first
// term left out is below 1e-19. The coefficients are worked out by the
// compiler, which rounds them as every machine would.
SinCosDouble sin_cos_near_zero(double x) {
    constexpr double s1 = -1.0 / 6.0, s2 = 1.0 / 120.0, s3 = -1.0 / 5040.0, s4 = 1.0 / 362880.0,
                     s5 = -1.0 / 39916800.0, s6 = 1.0 / 6227020800.0, s7 = -1.0 / 1307674368000.0,
                     s8 = 1.0 / 355687428096000.0;
    constexpr double c1 = -1.0 / 2.0, c2 = 1.0 / 24.0, c3 = -1.0 / 720.0, c4 = 1.0 / 40320.0,
                     c5 = -1.0 / 3628800.0, c6 = 1.0 / 479001600.0, c7 = -1.0 / 87178291200.0,
                     c8 = 1.0 / 20922789888000.0, c9 = -1.0 / 6402373705728000.0;
    const double x2 = x * x;
    const double s = s1 + x2 * (s2 + x2 * (s3 + x2 * (s4 + x2 * (s5 + x2 * (s6 + x2 * (s7 + x2 * s8))))));
    const double c =
        c1 + x2 * (c2 + x2 * (c3 + x2 * (c4 + x2 * (c5 + x2 * (c6 + x2 * (c7 + x2 * (c8 + x2 * c9)))))));
    return {x + x * (x2 * s), 1.0 + x2 * c};
}

SinCosDouble sin_cos_of_degrees(double degrees) {
    if (degrees == 0.0) return {0.0, 1.0};
    // The remainder of a division is exact, and so are the whole quarter turns
    // taken off it: the reduced angle carries no rounding error.
    const double turn = degrees > -360.0 && degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
    // The nearest whole number of quarter turns, from -4 to 4.
    const int quarters = static_cast<int>(turn * (1.0 / 90.0) + (turn < 0.0 ? -0.5 : 0.5));
    const double rest = turn - 90.0 * quarters;
    const SinCosDouble near = sin_cos_near_zero(rest * kRadiansPerDegree);
    switch ((quarters + 4) % 4) {
        case 0:
            return near;
        case 1:
            return {near.cos, -near.sin};
        case 2:
            return {-near.sin, -near.cos};
        default:
            return {-near.cos, near.sin};
    }
}

// The arc tangent of t in [0, 1], in radians.
double atan_of_unit(double t) {
    constexpr double kTanEighthTurn = 0.41421356237309503;  // tan(pi / 8)
    constexpr double kQuarterPi = 0.7853981633974483;
    double base = 0.0;
    if (t > kTanEighthTurn) {
        // atan t = pi/4 + atan((t - 1) / (t + 1))
        base = kQuarterPi;
        t = (t - 1.0) / (t + 1.0);
    }
    // atan t = 2 atan(t / (1 + sqrt(1 + t^2))) brings |t| below 0.2, where the
    // series to the 25th power leaves out less than 1e-19.
    const double u = t / (1.0 + std::sqrt(1.0 + t * t));
    const double u2 = u * u;
    constexpr double kOddReciprocals[] = {1.0 / 25, 1.0 / 23, 1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15,
                                          1.0 / 13, 1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3};
    double series = 0.0;
    for (double reciprocal : kOddReciprocals) series = u2 * (reciprocal - series);
    return base + 2.0 * (u * (1.0 - series));
}

// In degrees, in (-180, 180]; 0 for (0, 0).
double atan2_of(double y, double x) {
    if (x == 0.0 && y == 0.0) return 0.0;
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double angle = ay <= ax ? atan_of_unit(ay / ax) * kDegreesPerRadian
                            : 90.0 - atan_of_unit(ax / ay) * kDegreesPerRadian;
    if (x < 0.0) angle = 180.0 - angle;
    return y < 0.0 ? -angle : angle;
}

}  // namespace

SinCos sin_cos_degrees(float degrees) {
    const SinCosDouble r = sin_cos_of_degrees(degrees);
    return {static_cast<float>(r.sin), static_cast<float>(r.cos)};
}

double sin_degrees(double degrees) {
    return sin_cos_of_degrees(degrees).sin;
}

float atan2_degrees(float y, float x) {
    return static_cast<float>(atan2_of(y, x));
}

float atan_degrees(float tangent) {
    return atan2_degrees(tangent, 1.0f);
}

float acos_degrees(float cosine) {
    const double c = std::clamp(static_cast<double>(cosine), -1.0, 1.0);
    // The sine as sqrt((1 - c)(1 + c)) keeps its precision near c = +-1.
    return static_cast<float>(atan2_of(std::sqrt((1.0 - c) * (1.0 + c)), c));
}

}  // namespace engine

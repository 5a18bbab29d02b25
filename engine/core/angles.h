#pragma once

namespace engine {

// Sines, cosines and arc tangents of angles in degrees, worked out with
// additions, multiplications, divisions and square roots of doubles only.
// IEEE 754 rounds those the same on every machine, whereas the C library's
// sinf, cosf and acosf differ in the last bit between the desktop's and the
// web build's for about one argument in a hundred: a rope's rotation one bit
// apart moves its collider, and the same seed would no longer play the same
// game everywhere. (The build also forbids fused multiply-adds, which some
// machines have and others not.)
//
// Accurate to a unit in the last place of a float or better; whole quarter
// turns are exact (cos 90 is 0, not -4e-8).
struct SinCos {
    float sin = 0.0f;
    float cos = 1.0f;
};
SinCos sin_cos_degrees(float degrees);
// The sine of an angle in degrees, as a double.
double sin_degrees(double degrees);
// The angle of the vector (x, y) from the x axis, in (-180, 180]; 0 for (0, 0).
float atan2_degrees(float y, float x);
// In (-90, 90).
float atan_degrees(float tangent);
// In [0, 180]; `cosine` is clamped to [-1, 1] first.
float acos_degrees(float cosine);

}  // namespace engine

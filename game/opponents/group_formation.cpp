/*
 * Serves fixed position tables for two, three or four figures as views, without copying; any other
 * count yields an empty span.
 */
#include "game/opponents/group_formation.h"

#include <array>

namespace Quillon {

namespace {
constexpr std::array<engine::Vec3, 2> kTwo{{{-0.02f, -0.16f, -1.0f}, {0.46f, 0.0f, 0.0f}}};
constexpr std::array<engine::Vec3, 3> kThree{
    {{0.13f, -0.25f, -1.0f}, {-0.31f, -0.08f, 0.0f}, {0.34f, 0.08f, 1.0f}}};
// Height in z does not follow list order here: the third figure has z 1, the fourth z 0.
constexpr std::array<engine::Vec3, 4> kFour{
    {{0.08f, -0.34f, -2.0f}, {-0.41f, -0.17f, -1.0f}, {-0.01f, 0.23f, 1.0f}, {0.43f, 0.05f, 0.0f}}};
}  // namespace

std::span<const engine::Vec3> group_formation(int figures) {
    switch (figures) {
        case 2:
            return kTwo;
        case 3:
            return kThree;
        case 4:
            return kFour;
        default:
            return {};
    }
}

}  // namespace Quillon

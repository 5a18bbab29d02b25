#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/json/record.h"

// The rope-and-light layouts the line-mode generator lays its candidates on:
// walls, the lights and the ropes that close the rooms, where the hero
// starts and rallies, and the places in each room an item may stand.
namespace Quillon::generator {

// Places as a designer writes them: to a ten-thousandth of a unit, which
// keeps the sixteenths the layouts are drawn in.
inline double rounded(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

struct LinePoint {
    double x = 0.0;
    double y = 0.0;
};

// A part of the map a rope closes. Room 0 is the hall the hero starts in.
struct LineRoom {
    std::vector<LinePoint> slots;    // where items may stand, best first
    std::vector<LinePoint> doors;    // just inside its gate: where a trap is crossed on the way in
    std::vector<LinePoint> rallies;  // marshal points inside the room
};

struct LineLayout {
    std::string family;
    engine::json::Json walls = engine::json::Json::array();
    engine::json::Json lights = engine::json::Json::array();  // the gates' lights, then the spare ones
    engine::json::Json ropes = engine::json::Json::array();
    LinePoint hero;
    std::vector<LinePoint> hall_rallies;  // the first is the level's camp
    std::vector<LineRoom> rooms;          // [0] the hall
};

// The names `line_layout` knows.
const std::vector<std::string>& line_layout_families();

// Lays out `family` with `gates` ropes (clamped to what it holds) and
// `spares` empty lights; `rng` picks among the layout's variants. Throws
// std::invalid_argument for a family it does not know.
LineLayout line_layout(const std::string& family, int gates, int spares, std::mt19937_64& rng);

}  // namespace Quillon::generator

#pragma once

#include <string>
#include <vector>

#include "tools/solver/level_solver.h"

// A fast model of the default mode's power rules, used by the generator to
// throw away hopeless candidates before the real solver (which plays the
// game itself and has the last word) spends its runs on them.
namespace Quillon::generator::occupation {

enum class Thing {
    none,  // the hero's start
    enemy,
    dragon,
    boss,
    captive,
    princess,
    double_power,    // DOUBLE
    increase,        // INCREASE
    trap_increase,   // TRAPINCREASE
    trap_double,     // TRAPDOUBLE
    weaken,          // WEAKEN
    machine,         // MACHINE
    machine_switch,  // the switch that lowers bridges and shuts thorns
};

struct ModelPoint {
    Thing thing = Thing::none;
    int amount = 0;  // power of an enemy, dragon, boss or captive; a prop's amount
};

struct ModelRoad {
    int a = 0;
    int b = 0;
    bool river = false;
    int thorn = 0;  // power an open thorn costs; 0: no thorn
};

struct ModelTower {
    int a = 0;  // the two guarded checkpoints: walking between them is shot at
    int b = 0;
    int power = 0;
};

struct Model {
    std::string mission;  // "FIGHT", "BOSS", "SAVE"
    int start = 0;
    int power = 0;
    std::vector<ModelPoint> points;
    std::vector<ModelRoad> roads;
    std::vector<ModelTower> towers;
};

// The model's tree of ways to play, in the real solver's form (taps are
// checkpoint indexes as text), so that the same measures apply. Gives up
// (returns false) past `max_nodes` states.
bool model_solve(const Model& model, int max_nodes, solver::Solution& out);

}  // namespace Quillon::generator::occupation

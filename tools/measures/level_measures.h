#pragma once

#include <string>

#include "engine/json/record.h"

// How hard a level is, as the solvers measure it on the tree of every way
// a player can play it. The same measures serve both modes: a "choice" is a
// tap on a checkpoint in the default mode and a rope move in the line mode.
namespace Quillon::measures {

struct LevelMeasures {
    std::string level;  // the scene name, "map_0_3"
    std::string mode;   // "occupation" or "line"
    // Ways played to their end (won, lost, or stuck: a dead end, or in the
    // line mode the solver's depth reached), and how many of them win.
    int play_orders = 0;
    int winning_orders = 0;
    // Choices on the shortest win; 0 when there is none.
    int shortest_win = 0;
    // Of the choices the game accepts first, the share after which no win exists.
    double dead_first_moves = 0.0;
    // Steps of the shortest win where some accepted choice leads to no win.
    int critical_choices = 0;
    // The chance that a player choosing uniformly among the accepted choices
    // at every step wins.
    double random_win = 0.0;
};

// One JSON object on one line: what `--measures` prints for each level.
inline engine::json::Json to_json(const LevelMeasures& m) {
    return engine::json::Json{{"level", m.level},
                              {"mode", m.mode},
                              {"play_orders", m.play_orders},
                              {"winning_orders", m.winning_orders},
                              {"shortest_win", m.shortest_win},
                              {"dead_first_moves", m.dead_first_moves},
                              {"critical_choices", m.critical_choices},
                              {"random_win", m.random_win}};
}

}  // namespace Quillon::measures

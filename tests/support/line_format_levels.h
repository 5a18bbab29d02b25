#pragma once

// Small line-mode levels for the format, builder, runner and scenario
// tests. They share one map: a stone wall across it with two gates, each
// closed by a rope (west a-b, east d-c), spare lights e (west) and f (east)
// below, the hero below the wall. Moving b to e opens the west gate, c to f
// the east one.

#include "engine/json/record.h"

namespace test_support {

// The two-gate map with the hero at its place and nothing behind the gates.
inline engine::json::Json two_gate_line_level() {
    return engine::json::Json::parse(R"({
      "hero": {"at": [0, -6]},
      "walls": [
        {"at": [-4.4375, -2], "size": [1.875, 0.5]},
        {"at": [0, -2], "size": [4, 0.5]},
        {"at": [4.4375, -2], "size": [1.875, 0.5]},
        {"at": [0, 3.8], "size": [0.5, 11.5]}
      ],
      "lights": [
        {"name": "a", "at": [-3.75, -2]}, {"name": "b", "at": [-1.75, -2]},
        {"name": "c", "at": [1.75, -2]}, {"name": "d", "at": [3.75, -2]},
        {"name": "e", "at": [-3.75, -5]}, {"name": "f", "at": [3.75, -5]}
      ],
      "ropes": [{"name": "west_gate", "from": "a", "to": "b"}, {"name": "east_gate", "from": "d", "to": "c"}]
    })");
}

// A captive (+5) behind the west gate, a guard (12) behind the east gate
// and a stake trap beside the hero. Freeing the captive first wins
// (10 + 5 > 12); opening the east gate first loses (10 < 12).
inline engine::json::Json small_line_level() {
    engine::json::Json level = two_gate_line_level();
    level.update(engine::json::Json::parse(R"({
      "mission": "FIGHT",
      "chase_speed": 1.25,
      "items": [
        {"name": "cage", "at": [-2.75, 2], "captive": {"power": 5}},
        {"name": "stake", "at": [2, -7], "prop": {"type": "TRAPINCREASE", "amount": 1}},
        {"name": "guard", "at": [2.75, 2], "enemy": {"power": 12}}
      ],
      "marshal_points": [{"name": "camp", "at": [-1.5, -4.2]}],
      "solution": [["b", "e"], ["c", "f"]]
    })"));
    level["hero"]["power"] = 10;
    return level;
}

}  // namespace test_support

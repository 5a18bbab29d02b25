#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The fuzz harnesses (docs/fuzzing.md): one function for every loader of
// outside data, fed any bytes. A loader may refuse the bytes with its own
// error, which the harness takes as the expected outcome; any other exception
// leaves the function, and a crash, a sanitizer report or a failed assert is
// a finding too. The fuzz programs (fuzz_main.cpp) call them for libFuzzer,
// the regression test replays fuzz/regressions/<harness>/ through them.
//
// Inputs of loaders that read one of several files of a content folder start
// with a line naming the file (and, where it is played, the scene to play it
// in): "hud map_0_0\n{...prefab...}". A name that is no shipped file falls
// back to the first of its folder, so every input means something.
namespace Quillon::fuzz {

using Bytes = std::span<const std::uint8_t>;

void level_default(Bytes data);     // a default-mode level file (levels/map_0_N.json)
void level_line(Bytes data);        // a line-mode level file (levels/map_1_N.json)
void scene_document(Bytes data);    // "start" or "Main", then scenes/<name>.json
void prefab(Bytes data);            // "NAME [SCENE]", then prefabs/NAME.json
void animator_clip(Bytes data);     // "NAME [SCENE]", then animations/NAME.json
void figure_rig(Bytes data);        // "NAME [SCENE]", then figures/NAME.json
void sound_recipe(Bytes data);      // "NAME", then sounds/NAME.json
void design_table(Bytes data);      // "NAME", then tables/NAME.json
void settings(Bytes data);          // "NAME", then settings/NAME.json
void preferences(Bytes data);       // the preference file, preferences.json
void player_record(Bytes data);     // the player record stored in it under "PlayerData"
void runner_script(Bytes data);     // "[SCENE]", then a runner script
void sim_command_line(Bytes data);  // quillon-sim's arguments, one a line
void app_command_line(Bytes data);  // the desktop app's arguments, one a line
void solver_command_line(
    Bytes data);              // "level-solver", "line-solver" or "level-generator", then its arguments
void play_level(Bytes data);  // "0" or "1" (the mode), then a level played for seconds

struct Harness {
    std::string_view name;
    void (*run)(Bytes);
};

// Every harness, by the name its fuzz program and regression folder carry.
const std::vector<Harness>& all_harnesses();

}  // namespace Quillon::fuzz

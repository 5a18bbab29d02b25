#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/record.h"
#include "game/content/level_file.h"
#include "game/hero/hero_walk.h"  // kHeroDepth: the builders place the hero where its walks keep it

// Pieces of scene documents that both level builders write alike.
namespace Quillon::level_scene_parts {

engine::json::Json reference_to(const std::string& path);
// {"position": [x, y, z]}, the transform of an object at `at`.
engine::json::Json position(engine::Vec2 at, float z = 0.0f);
// An instance of content/prefabs/`name`.json named `object_name`.
engine::json::Json prefab(const std::string& name, const std::string& object_name,
                          engine::json::Json overrides = engine::json::Json::object());
// An object `name` holding `child`.
engine::json::Json child_with(const std::string& name, engine::json::Json child);

// A prop (content/prefabs/prop.json) set up for its kind and amount.
engine::json::Json prop_of(const LevelProp& prop);
// "decorations": a spot (content/prefabs/decoration.json) "decoration_N"
// at each place, drawn behind the roads and checkpoints.
engine::json::Json decorations_at(const std::vector<LevelDecoration>& spots);
// The hero's first soldiers, standing where it stands.
engine::json::Json soldiers_at(engine::Vec2 start, int count);
// Where a tutorial step's hand presses and lets go, in world units (the
// same point for a tap).
struct HintStroke {
    engine::Vec2 from;
    engine::Vec2 to;
};
// The strokes of the tutorial's steps, by step, from its targets; `place`
// gives a target's position by name (the file's checks have made sure
// there is one). A step before the first, which has no target, gets the
// first step's.
std::vector<HintStroke> hint_strokes(const LevelTutorial& tutorial,
                                     const std::function<engine::Vec2(const std::string&)>& place);
// The in-level tutorial object "guide", its hint placed by `strokes`.
engine::json::Json tutorial_of(const LevelTutorial& tutorial, const std::vector<HintStroke>& strokes);
// The map object from `prefab_name` with `children`, and the camera's boss
// mark "bossLine" where the level has one.
engine::json::Json map_with(const std::string& prefab_name, engine::json::Json children,
                            const std::optional<engine::Vec2>& boss_line);
// The level controller "GameController" of a level of `game_type`; `extra`
// fields (the tip path) are added to the shared ones.
engine::json::Json level_controller(GameType game_type, MissionType mission, season season_type,
                                    bool boss_line, engine::json::Json extra = engine::json::Json::object());
// A level's scene document: "Main Camera", then `objects` (the map, the
// level controller, ...), "Canvas" with the HUD, the tutorial "guide" where
// there is one, and the hidden "templates" (the soldier and the light effect
// the game clones).
engine::json::Json level_document(engine::json::Json objects, const std::optional<LevelTutorial>& tutorial,
                                  const std::vector<HintStroke>& strokes);

}  // namespace Quillon::level_scene_parts

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/record.h"
#include "game/content/level_file.h"
#include "game/data/enums.h"

// The compact form of a line-mode level (docs/levels.md): the hero and the
// things it can reach on a walkable grid, the walls and ropes that block
// that grid, the lights the ropes hang between, the marshal points, and the
// rope moves that win the level. The line level builder turns it into the
// scene the components expect.
namespace Quillon {

struct LineLevelHero {
    std::optional<engine::Vec2> at;
    int power = 0;
    int soldiers = 0;  // soldiers following from the start, 0 to 4
    template <class V>
    void visit_fields(V& v) {
        v("at", at);
        v("power", power);
        v("soldiers", soldiers);
    }
};

// The walkable grid. Its area defaults to the whole map; `width` and `depth`
// (in nodes) may be given instead of `area` (in world units).
struct LineLevelGrid {
    engine::Vec2 center;
    std::optional<engine::Vec2> area;
    std::optional<int> width;
    std::optional<int> depth;
    float node_size = 0.25f;
    template <class V>
    void visit_fields(V& v) {
        v("center", center);
        v("area", area);
        v("width", width);
        v("depth", depth);
        v("node_size", node_size);
    }

    // Filled in by the check: the grid's nodes along x and y.
    int nodes_x = 0;
    int nodes_y = 0;
};

// A box that blocks the grid, turned by `rotation` degrees about its centre.
struct LineLevelWall {
    std::optional<engine::Vec2> at;
    std::optional<engine::Vec2> size;
    float rotation = 0.0f;
    template <class V>
    void visit_fields(V& v) {
        v("at", at);
        v("size", size);
        v("rotation", rotation);
    }
};

// A named place on the map: an indicator light or a marshal point.
struct LineLevelPlace {
    std::string name;
    std::optional<engine::Vec2> at;
    template <class V>
    void visit_fields(V& v) {
        v("name", name);
        v("at", at);
    }
};

// An indicator light. It holds a rope when a rope names it as an end.
using LineLevelLight = LineLevelPlace;
// Where the hero rallies when nothing is in reach.
using LineLevelMarshalPoint = LineLevelPlace;

// A rope hung between two lights: its origin is at `from`, and it runs to `to`.
struct LineLevelRope {
    std::string name;
    std::string from;
    std::string to;
    template <class V>
    void visit_fields(V& v) {
        v("name", name);
        v("from", from);
        v("to", to);
    }
};

// A thing under the map's "Item": exactly one of enemy, boss, prop, captive
// or princess. Without a name it is named after its kind.
struct LineLevelItem {
    std::string name;
    std::optional<engine::Vec2> at;
    std::optional<LevelEnemy> enemy;
    std::optional<LevelBoss> boss;
    std::optional<LevelProp> prop;
    std::optional<LevelCaptive> captive;
    std::optional<LevelMarker> princess;
    template <class V>
    void visit_fields(V& v) {
        v("name", name);
        v("at", at);
        v("enemy", enemy);
        v("boss", boss);
        v("prop", prop);
        v("captive", captive);
        v("princess", princess);
    }

    Indication_plate_type plate_type() const;
    // The trigger box the thing meets the hero and the ropes with.
    engine::Vec2 box_size() const;
    // "enemy", "boss", "prop", "captive" or "princess".
    const char* kind() const;
};

// One rope move of the solution: press the first light (it holds a rope),
// release over the second (it is empty).
using RopeMove = std::array<std::string, 2>;

struct LineLevelFile {
    std::string mission;  // "BOSS", "FIGHT" or "SAVE"
    std::string season = "SPRING";
    LineLevelHero hero;
    LineLevelGrid grid;
    std::vector<LineLevelWall> walls;
    std::vector<LineLevelLight> lights;
    std::vector<LineLevelRope> ropes;
    std::vector<LineLevelItem> items;
    std::vector<LineLevelMarshalPoint> marshal_points;
    std::optional<engine::Vec2> boss_line;
    float chase_speed = 1.5f;
    std::optional<LevelTutorial> tutorial;
    std::vector<RopeMove> solution;
    std::vector<LevelDecoration> decorations;

    // From the names above once the file is read.
    MissionType mission_type = MissionType::FIGHT;
    ::Quillon::season season_type = ::Quillon::season::SPRING;

    template <class V>
    void visit_fields(V& v) {
        v("mission", mission);
        v("season", season);
        v("hero", hero);
        v("grid", grid);
        v("walls", walls);
        v("lights", lights);
        v("ropes", ropes);
        v("items", items);
        v("marshal_points", marshal_points);
        v("boss_line", boss_line);
        v("chase_speed", chase_speed);
        v("tutorial", tutorial);
        v("solution", solution);
        v("decorations", decorations);
    }

    const LineLevelLight* find_light(std::string_view name) const;
    const LineLevelMarshalPoint* find_marshal_point(std::string_view name) const;
    // The rope that hangs from the light, if any.
    const LineLevelRope* rope_at(std::string_view light) const;
};

// Reads a line-mode level and checks it: every field known and of its kind,
// names that lead to lights, one thing per item, everything on the map and
// the grid, no rope laid across the hero or an item, a light holding at most
// one rope, a mission the level can be won at, and a solution whose every
// move presses a light that holds a rope and releases over an empty one. A
// fault is an engine::SceneError naming `file` and what is wrong.
LineLevelFile read_line_level(const engine::json::Json& document, std::string_view file);
// The same check going on past what it refuses (read_level's in
// level_file.h: the faults in order, an object's first only). Besides a
// fault of the file's structure, one of the grid ends it: every place is
// measured against the grid.
std::optional<LineLevelFile> read_line_level(const engine::json::Json& document, std::string_view file,
                                             std::vector<std::string>& faults);

}  // namespace Quillon

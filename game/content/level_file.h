#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/record.h"
#include "game/data/enums.h"

// The compact form of a default-mode level (docs/levels.md): the
// checkpoints and what stands on them, the roads between them with their
// machines, the archer towers, the tip path, the mission, the season and the
// hero. The level builder turns it into the scene the components expect.
namespace Quillon {

struct LevelEnemy {
    int power = 0;
    int count = 1;  // figures in the group, 1 to 4
    template <class V>
    void visit_fields(V& v) {
        v("power", power);
        v("count", count);
    }
};

struct LevelDragon {
    int power = 0;
    int kill_soldiers = 0;
    bool face_left = false;
    template <class V>
    void visit_fields(V& v) {
        v("power", power);
        v("kill_soldiers", kill_soldiers);
        v("face_left", face_left);
    }
};

struct LevelBoss {
    int power = 0;
    int skin = 0;  // the boss's look: skin and meter head picture
    template <class V>
    void visit_fields(V& v) {
        v("power", power);
        v("skin", skin);
    }
};

struct LevelProp {
    std::string
        type;  // a PropType name: "DOUBLE", "INCREASE", "TRAPINCREASE", "TRAPDOUBLE", "WEAKEN", "MACHINE"
    int amount = 0;
    PropType prop_type = PropType::DOUBLE;  // from `type`
    template <class V>
    void visit_fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

struct LevelCaptive {
    int power = 0;  // what freeing the soldier gives the hero
    template <class V>
    void visit_fields(V& v) {
        v("power", power);
    }
};

// A thing that needs no settings: {} in the file.
struct LevelMarker {
    template <class V>
    void visit_fields(V&) {}
};

struct LevelCheckPoint {
    std::string name;
    std::optional<engine::Vec2> at;
    std::optional<LevelEnemy> enemy;
    std::optional<LevelDragon> dragon;
    std::optional<LevelBoss> boss;
    std::optional<LevelProp> prop;
    std::optional<LevelCaptive> captive;
    std::optional<LevelMarker> princess;
    std::optional<LevelMarker> machine_switch;  // "switch" in the file
    template <class V>
    void visit_fields(V& v) {
        v("name", name);
        v("at", at);
        v("enemy", enemy);
        v("dragon", dragon);
        v("boss", boss);
        v("prop", prop);
        v("captive", captive);
        v("princess", princess);
        v("switch", machine_switch);
    }

    CheckPointType type() const;
};

struct LevelRiver {
    float bridge_offset = 0.25f;
    template <class V>
    void visit_fields(V& v) {
        v("bridge_offset", bridge_offset);
    }
};

struct LevelThorn {
    int power = 0;  // what crossing the open trap costs the hero
    template <class V>
    void visit_fields(V& v) {
        v("power", power);
    }
};

struct LevelRoad {
    std::string from;
    std::string to;
    std::optional<LevelRiver> river;
    std::optional<LevelThorn> thorn;
    template <class V>
    void visit_fields(V& v) {
        v("from", from);
        v("to", to);
        v("river", river);
        v("thorn", thorn);
    }
};

struct LevelTower {
    std::string name;
    std::optional<engine::Vec2> at;
    std::vector<std::string> guards;  // the guarded checkpoints
    int power = 0;                    // lost per shot
    int archers = 1;                  // 1 to 4
    int soldiers = 1;                 // soldiers a shot removes
    template <class V>
    void visit_fields(V& v) {
        v("name", name);
        v("at", at);
        v("guards", guards);
        v("power", power);
        v("archers", archers);
        v("soldiers", soldiers);
    }
};

// A decoration spot: scenery (a tree, a tuft of grass and a stone of the
// level's season, each shown or not at random) standing at `at`, the foot
// of its tree.
struct LevelDecoration {
    std::optional<engine::Vec2> at;
    template <class V>
    void visit_fields(V& v) {
        v("at", at);
    }
};

struct LevelHero {
    std::string start;  // the empty checkpoint the hero stands on
    int power = 0;
    float moving_speed = 5.0f;
    int delivery_num = 1;
    int boss_fight_attack_num = 2;
    int soldiers = 0;  // soldiers following from the start, 0 to 4
    template <class V>
    void visit_fields(V& v) {
        v("start", start);
        v("power", power);
        v("moving_speed", moving_speed);
        v("delivery_num", delivery_num);
        v("boss_fight_attack_num", boss_fight_attack_num);
        v("soldiers", soldiers);
    }
};

// The in-level tutorial: one hint (an animator state, a clip of
// content/animations) per step.
struct LevelTutorial {
    std::vector<std::string> hints;
    std::vector<std::string> texts;        // the hint text per step (may be empty)
    std::vector<std::string> power_texts;  // the power hint per step (may be empty)
    int first_step = 0;
    std::optional<int> steps;  // the step at which it ends; the number of hints without it
    bool auto_advance = true;
    // What each step wants done, from the first step to the last: one name
    // is a tap on that place, two are a drag from the first to the second.
    // The builder puts the step's hint over it.
    std::vector<std::vector<std::string>> targets;
    template <class V>
    void visit_fields(V& v) {
        v("hints", hints);
        v("targets", targets);
        v("texts", texts);
        v("power_texts", power_texts);
        v("first_step", first_step);
        v("steps", steps);
        v("auto", auto_advance);
    }
};

struct LevelFile {
    std::string mission;  // "BOSS", "FIGHT" or "SAVE"
    std::string season = "SPRING";
    LevelHero hero;
    std::vector<LevelCheckPoint> checkpoints;
    std::vector<LevelRoad> roads;
    std::vector<LevelTower> towers;
    std::vector<std::string> tips;
    std::optional<engine::Vec2> boss_line;
    std::optional<LevelTutorial> tutorial;
    std::vector<LevelDecoration> decorations;

    // From the names above once the file is read.
    MissionType mission_type = MissionType::FIGHT;
    ::Quillon::season season_type = ::Quillon::season::SPRING;

    template <class V>
    void visit_fields(V& v) {
        v("mission", mission);
        v("season", season);
        v("hero", hero);
        v("checkpoints", checkpoints);
        v("roads", roads);
        v("towers", towers);
        v("tips", tips);
        v("boss_line", boss_line);
        v("tutorial", tutorial);
        v("decorations", decorations);
    }

    const LevelCheckPoint* find(std::string_view name) const;
};

// Reads a level and checks it: every field known and of its kind, names
// that lead to checkpoints, at most one thing per checkpoint, a mission the
// level can be won at, and a map whose pieces the physics will join as
// written (see level_geometry.h). A fault is an engine::SceneError naming
// `file` and what is wrong.
LevelFile read_level(const engine::json::Json& document, std::string_view file);
// The same check going on past what it refuses, for the level editor, which
// marks every refused object: each fault, "FILE: WHERE: WHAT" as the one
// read_level throws, goes to `faults` in the order the checks meet them
// (the first is the one read_level throws), an object's first fault
// only. A fault in reading the file's structure (an unknown field, a value
// of the wrong kind) ends the check: no level then.
std::optional<LevelFile> read_level(const engine::json::Json& document, std::string_view file,
                                    std::vector<std::string>& faults);

}  // namespace Quillon

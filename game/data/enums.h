#pragma once

// The game's enumerations. Their numbers are significant: level designers set
// them as numbers on scene objects and several behaviours compare them as
// numbers, so every value is spelled out.
//
// One spelling departs from the game's own names: `CheckPointType::NULL_`,
// because NULL is a macro of the C and C++ standard headers.
namespace Quillon {

// What stands on a checkpoint.
enum class CheckPointType : int { NULL_ = 0, PROPS = 1, ENEMY = 2, SOLDIER = 3, MACHINE = 4 };

// Whether a road is plain or guarded by a machine.
enum class LandRoadType : int { DEFAULT = 0, MACHINE = 1 };

// The machine on a guarded road.
enum class MachineType : int { RIVER = 0, THORN = 1 };

// The play mode of a level: occupation of checkpoints, or ropes and lights.
enum class GameType : int { DEFAULT = 0, LINE = 1 };

// The goal of a level: defeat the boss, defeat every enemy, rescue the princess.
enum class MissionType : int { BOSS = 0, FIGHT = 1, SAVE = 2 };

// A prop's effect; the two traps are TRAPINCREASE and TRAPDOUBLE (type - 2 is 0 or 1).
enum class PropType : int {
    DOUBLE = 0,
    INCREASE = 1,
    TRAPINCREASE = 2,
    TRAPDOUBLE = 3,
    WEAKEN = 4,
    MACHINE = 5
};

// A captive unit.
enum class OwnUnitType : int { SOLDIER = 0, PRINCESS = 1 };

// The season of a level, the index into every four-element season sprite array.
enum class season : int { SPRING = 0, SUMMER = 1, AUTUMN = 2, WINTER = 3 };

// The kind of a non-boss enemy.
enum class EnemyType : int { Default = 0, Dragon = 1 };

enum class MachineSwitchType : int { RIVER = 0 };

enum class BossType : int { Default = 0, Green = 1 };

// A rope state; no behaviour depends on it.
enum class Line_Type : int { CAN = 0, NO = 1 };

// The kind shown by a type plate in line mode.
enum class Indication_plate_type : int { ENEMY = 0, OWN = 1, PROP = 2, PLAYER = 3 };

// The curve of an animated number.
enum class ChangeType : int { Linear = 0, Easein = 1, Easeout = 2 };

// The number behind an enumeration value, for the places that compare numbers.
template <class E>
constexpr int to_int(E value) {
    return static_cast<int>(value);
}

}  // namespace Quillon

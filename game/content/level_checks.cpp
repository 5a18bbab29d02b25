/*
 * Checks the values that both kinds of level file share and turns their names into enum values. A
 * name is looked up in a table that pairs it with its value, and the same table supplies the
 * allowed names for the message. Refusals go through fail, which throws, so a check that returns
 * has passed. read_prop_type and check_tutorial also write their results back into the level;
 * for_each_tutorial_target relies on the step count filled in here.
 */
#include "game/content/level_checks.h"

#include <array>
#include <charconv>
#include <utility>

namespace Quillon::level_checks {
namespace {

// Compares exactly, case included. When no name matches, `out` keeps the value it had, so the
// caller must look at the result.
template <class E, std::size_t N>
bool enum_by_name(const std::array<std::pair<const char*, E>, N>& names, const std::string& name, E& out) {
    for (const auto& [n, value] : names) {
        if (name == n) {
            out = value;
            return true;
        }
    }
    return false;
}

// Joins in table order, with a separator before all but the first: kMissions gives "BOSS, FIGHT,
// SAVE".
template <class E, std::size_t N>
std::string name_list(const std::array<std::pair<const char*, E>, N>& names) {
    std::string out;
    for (const auto& [n, value] : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

constexpr std::array<std::pair<const char*, MissionType>, 3> kMissions{
    {{"BOSS", MissionType::BOSS}, {"FIGHT", MissionType::FIGHT}, {"SAVE", MissionType::SAVE}}};
constexpr std::array<std::pair<const char*, season>, 4> kSeasons{{{"SPRING", season::SPRING},
                                                                  {"SUMMER", season::SUMMER},
                                                                  {"AUTUMN", season::AUTUMN},
                                                                  {"WINTER", season::WINTER}}};
constexpr std::array<std::pair<const char*, PropType>, 6> kPropTypes{
    {{"DOUBLE", PropType::DOUBLE},
     {"INCREASE", PropType::INCREASE},
     {"TRAPINCREASE", PropType::TRAPINCREASE},
     {"TRAPDOUBLE", PropType::TRAPDOUBLE},
     {"WEAKEN", PropType::WEAKEN},
     {"MACHINE", PropType::MACHINE}}};

}  // namespace

void fail(std::string_view file, const engine::json::Path& where, const std::string& what) {
    throw engine::json::ReadError(file, where, what);
}

MissionType mission_of(const std::string& mission, std::string_view file) {
    // Caught before the lookup, which would also refuse an empty name, but as a wrong one rather
    // than a missing one.
    if (mission.empty()) fail(file, "mission", "missing (one of " + name_list(kMissions) + ")");
    // Only a starting value: an unknown name throws below, so FIGHT comes back only when the file
    // says it.
    MissionType type = MissionType::FIGHT;
    if (!enum_by_name(kMissions, mission, type)) {
        fail(file, "mission", "\"" + mission + "\" is not one of " + name_list(kMissions));
    }
    return type;
}

season season_of(const std::string& name, std::string_view file) {
    season type = season::SPRING;
    if (!enum_by_name(kSeasons, name, type)) {
        fail(file, "season", "\"" + name + "\" is not one of " + name_list(kSeasons));
    }
    return type;
}

void read_prop_type(LevelProp& prop, std::string_view file, const engine::json::Path& where) {
    if (!enum_by_name(kPropTypes, prop.type, prop.prop_type)) {
        fail(file, where.member("type"), "\"" + prop.type + "\" is not one of " + name_list(kPropTypes));
    }
}

void check_enemy(const LevelEnemy& enemy, std::string_view file, const engine::json::Path& where) {
    if (enemy.count < 1 || enemy.count > 4) fail(file, where.member("count"), "a group has 1 to 4 figures");
}

void check_squad(int soldiers, std::string_view file, const engine::json::Path& where) {
    if (soldiers < 0 || soldiers > 4) fail(file, where, "a squad has 0 to 4 soldiers");
}

void check_tutorial(LevelTutorial& t, std::string_view file) {
    if (t.hints.empty()) fail(file, "tutorial.hints", "a tutorial shows at least one hint");
    // A file that gives no number gets one step per hint, so three hints make three steps.
    const int steps = t.steps.value_or(static_cast<int>(t.hints.size()));
    if (steps < 1) fail(file, "tutorial.steps", "must be at least 1");
    if (t.first_step < 0 || t.first_step >= steps)
        fail(file, "tutorial.first_step", "must lie before the last step");
    if (static_cast<int>(t.hints.size()) < steps) fail(file, "tutorial.hints", "needs a hint for every step");
    // An empty list passes. Otherwise it must reach the first step: with first_step 1, one text is
    // refused and two are accepted.
    if (!t.texts.empty() && static_cast<int>(t.texts.size()) <= t.first_step) {
        fail(file, "tutorial.texts", "needs a text for the first step");
    }
    if (!t.power_texts.empty() && static_cast<int>(t.power_texts.size()) <= t.first_step) {
        fail(file, "tutorial.power_texts", "needs a text for the first step");
    }
    // Every step the player meets points somewhere: a hint over nothing
    // teaches nothing.
    for (int step = t.first_step; step < steps; ++step) {
        const std::string where = "tutorial.targets[" + std::to_string(step) + "]";
        // Must come before the indexing below, which would read past the end of a shorter list.
        if (step >= static_cast<int>(t.targets.size()))
            fail(file, where, "step " + std::to_string(step) + " names no target; every step needs one");
        const std::vector<std::string>& target = t.targets[static_cast<std::size_t>(step)];
        if (target.empty() || target.size() > 2)
            fail(file, where, "a target is one place to tap or two to drag between");
        for (const std::string& name : target)
            if (name.empty()) fail(file, where, "a name is empty");
    }
    // Stored last, so a refused tutorial keeps what the file gave.
    t.steps = steps;
}

std::string number_text(float value) {
    char text[32];
    // Without a precision, to_chars writes the shortest form that reads back the same, and 32
    // characters hold it for any float. It adds no terminating zero, so the string is cut at the
    // returned end.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace Quillon::level_checks

#pragma once

#include <string>
#include <vector>

#include "engine/json/record.h"
#include "game/content/level_file.h"

// The script that plays a default-mode level's checkpoints in a given order,
// as a player would: tap one, wait until the level has settled, tap the next.
// The solver replays candidate orders with it and the level tests replay the
// shipped tip paths with it, so both see the same game.
namespace Quillon {

// The runner's "idle" goal is a second without anything seen or heard while
// the hero stands. Some encounters go quiet for longer than that: a lost
// fight plays the hero's attack and failed animations before the failed
// screen, a pulled switch waits for the bridge and the traps to close, the
// weakening sword's delivery strikes the boss `delivery_num` times before
// the hero lands, and the hero walks to the boss with its sensor on, which
// the runner counts as standing, then swings `boss_fight_attack_num` + 1
// times. So after the first idle the script waits this long (the walk, and
// well over a second per animation the encounter waits for) and waits for
// idle once more.
inline double settle_seconds(const LevelFile& level, const std::string& from, const std::string& to) {
    constexpr double kQuietEncounter = 3.0;
    const LevelCheckPoint* start = level.find(from);
    const LevelCheckPoint* target = level.find(to);
    if (start == nullptr || target == nullptr || !start->at || !target->at) return kQuietEncounter;
    double seconds = kQuietEncounter + (*target->at - *start->at).length() / level.hero.moving_speed;
    if (target->prop && target->prop->prop_type == PropType::WEAKEN) seconds += level.hero.delivery_num;
    if (target->boss) seconds += level.hero.boss_fight_attack_num + 1;
    return seconds;
}

// Taps "map/<name>" for every name of `taps` in order. Every tap but the
// last waits until the level has settled. With `until_won` the last tap is
// followed by a wait for the level-won screen (the runner fails the run if
// it never comes); otherwise by a plain wait of the settling time, since a
// hero killed on a thorn road never stops walking and so never lets the
// level become idle.
inline engine::json::Json tap_script(const LevelFile& level, const std::vector<std::string>& taps,
                                     bool until_won) {
    using engine::json::Json;
    Json script = Json::array({Json{{"wait_until", "idle"}}});
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const std::string& from = i == 0 ? level.hero.start : taps[i - 1];
        const double settle = settle_seconds(level, from, taps[i]);
        script.push_back(Json{{"tap", "map/" + taps[i]}});
        if (i + 1 < taps.size()) {
            script.push_back(Json{{"wait_until", "idle"}});
            script.push_back(Json{{"wait", settle}});
            script.push_back(Json{{"wait_until", "idle"}});
        } else if (until_won) {
            script.push_back(Json{{"wait_until", "won"}});
        } else {
            script.push_back(Json{{"wait", settle}});
        }
    }
    return script;
}

}  // namespace Quillon

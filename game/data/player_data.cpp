/*
 * Sets up, migrates and changes the player's saved record. A new record takes its list lengths and
 * its skins from the holder's design tables, a version-0 record has its single progress list split
 * between the two modes, and a loaded one is handed to repair_player_data. Set-up and migration
 * both start from first_run_progress and throw without a holder, while the repair then does
 * nothing. The operations on coins, tips, skins and sound change their field first and then go
 * through save(), which writes nothing during a custom level.
 */
#include "game/data/player_data.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/world/world.h"
#include "game/data/custom_level.h"
#include "game/data/holder.h"
#include "game/data/player_data_repair.h"
#include "game/data/quillon.h"

namespace Quillon {

namespace {

const Holder& holder_for(std::string_view operation) {
    const Holder* holder = Holder::instance.get();
    if (holder == nullptr) {
        throw std::logic_error("PlayerData." + std::string(operation) + " needs the holder's design tables");
    }
    return *holder;
}

// `count` levels, all not passed and locked but the first.
ChapterList first_run_progress(std::size_t count) {
    ChapterList list =
        Quillon::instance().create_appoint_length_list<::Quillon::chapter_msg>(static_cast<int>(count));
    for (::Quillon::chapter_msg& entry : list) {
        entry.passed = false;
        entry.locked = true;
    }
    if (!list.empty()) list.front().locked = false;
    return list;
}

// The index of the furthest unlocked level, 0 when none is.
int furthest_unlocked(const ChapterList& list) {
    // Counts down with i one above the index, since an unsigned i could not go below 0 to end the
    // loop. Open, locked, open, locked gives 2.
    for (std::size_t i = list.size(); i > 0; --i) {
        if (!list[i - 1].locked) return static_cast<int>(i - 1);
    }
    return 0;
}

bool was_line_level(std::size_t old_position) {
    return std::find(std::begin(kVersion0LinePositions), std::end(kVersion0LinePositions),
                     static_cast<int>(old_position)) != std::end(kVersion0LinePositions);
}

// Counters stop at the ends of int instead of overflowing.
int saturating_add(int a, long long b) {
    // b is long long, so the sum is formed in 64 bits and does not wrap before the clamp:
    // 2147483647 + 1 stays 2147483647.
    return static_cast<int>(
        std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerData::save() {
    if (playing_custom_level()) return;
    DataModel::save();
}

void PlayerData::init_with_first_time() {
    // Fetched before any field is touched, so a throw leaves the record as it was.
    const Holder& holder = holder_for("init_with_first_time");
    player_skin = 0;
    coin = 0;
    gamstone = 0;
    remove_ads = false;
    default_chapter_level = 0;
    line_chapter_level = 0;
    // Shares the list object instead of copying it, so a later unlock_skin also marks the skin in
    // the holder's catalogue.
    skinMessage = holder.skin_data.skin;
    use_skin = 0;
    default_chapter_msg = first_run_progress(holder.mission_data.default_mission_data.size());
    line_chapter_msg = first_run_progress(holder.mission_data.line_mission_data.size());
    tips_count = 0;
    chapter_type = 0;
    video_skin_step = 0;
    version = 2;
    guide_line_mode = false;
    save();
}

std::vector<std::string> PlayerData::repair_after_load() {
    const Holder* holder = Holder::instance.get();
    if (holder == nullptr) return {};
    return repair_player_data(*this, holder->mission_data, *holder->skin_data.skin);
}

void PlayerData::init_with_fire_base() {
    not_implemented("init_with_fire_base");
}

void PlayerData::check_date_matching_degree() {
    if (version != 0) return;
    const Holder& holder = holder_for("check_date_matching_degree");
    ChapterList default_list = first_run_progress(holder.mission_data.default_mission_data.size());
    ChapterList line_list = first_run_progress(holder.mission_data.line_mission_data.size());
    // Every old entry goes whole, in old order, to the next level of its mode.
    std::size_t next_default = 0;
    std::size_t next_line = 0;
    int dropped = 0;
    for (std::size_t old = 0; old < chapter_msg.size(); ++old) {
        // Old entries 0 to 8 become default levels 0 to 8, entry 9 becomes line level 0, and entry
        // 12 becomes default level 9.
        const bool line = was_line_level(old);
        ChapterList& target = line ? line_list : default_list;
        std::size_t& next = line ? next_line : next_default;
        if (next < target.size()) {
            target[next] = chapter_msg[old];
        } else {
            ++dropped;
        }
        ++next;
    }
    // The first level of each mode is always open, as on a first launch.
    if (!default_list.empty()) default_list.front().locked = false;
    if (!line_list.empty()) line_list.front().locked = false;
    default_chapter_msg = std::move(default_list);
    line_chapter_msg = std::move(line_list);
    // Both counters come from the finished lists, after the first levels are opened; the old
    // chapter_level is not used.
    default_chapter_level = furthest_unlocked(default_chapter_msg);
    line_chapter_level = furthest_unlocked(line_chapter_msg);
    // Set before the save, so the stored record is not split again when this runs on it later.
    version = 2;
    if (dropped > 0 && world() != nullptr) {
        world()->log().warning("PlayerData: " + std::to_string(dropped) +
                               " old progress entries had no level left in the mission tables");
    }
    save();
}

int PlayerData::get_coin(int coin_num) {
    coin = saturating_add(coin, coin_num);
    save();
    return coin;
}

bool PlayerData::have_coin(int num) {
    if (coin < num) return false;
    // num is widened before the negation, because the negative of the smallest int does not fit in
    // an int. With 30 coins, 20 leaves 10, while 50 is refused and nothing is saved.
    coin = saturating_add(coin, -static_cast<long long>(num));
    save();
    return true;
}

void PlayerData::unlock_skin(int index) {
    if (!skinMessage || index < 0 || static_cast<std::size_t>(index) >= skinMessage->size()) {
        throw std::out_of_range("PlayerData.unlock_skin: no skin " + std::to_string(index));
    }
    (*skinMessage)[static_cast<std::size_t>(index)].skin_unlock = true;
    save();
}

void PlayerData::use_skin_now(int index) {
    use_skin = index;
    save();
}

void PlayerData::add_tips() {
    tips_count = saturating_add(tips_count, 1);
    save();
}

void PlayerData::sub_tips() {
    tips_count = saturating_add(tips_count, -1);
    save();
}

bool PlayerData::on_music_state() {
    music_state = !music_state;
    save();
    return music_state;
}

bool PlayerData::on_sound_state() {
    sound_state = !sound_state;
    save();
    return sound_state;
}

}  // namespace Quillon

// The player record survives the app being killed at any moment.
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/file_preference_store.h"
#include "game/data/player_data.h"
#include "support/child_process.h"
#include "support/prefs_temp_folder.h"

namespace {

// After every kill the stored "PlayerData" is one whole record (every member,
// nothing torn), never older than one already read back, and the next launch
// never found a record it could not load. Most rounds let the writer earn and
// save a chosen number of coins, then kill it wherever it is: the stored coins
// must have grown by at least that many, on any machine. Every fifth round
// kills it after a random delay from its launch, start-up and the first-run
// save included.
TEST(PlayerDataKill, StoredRecordIsWholeAfterEveryKill) {
    test_support::TempFolder folder;
    std::mt19937 random(7341u);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    std::uniform_int_distribution<int> saves_before_kill(0, 6);
    int last_coin = -1;

    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool anywhere = round % 5 == 0;
        const int saves = anywhere ? 0 : saves_before_kill(random);
        {
            test_support::Child writer(QUILLON_HELPER_player_data_writer, folder.path());
            ASSERT_TRUE(writer.started());
            if (anywhere) {
                std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
            } else {
                ASSERT_TRUE(writer.wait_until_ready()) << "the writer did not start";
                ASSERT_TRUE(writer.wait_for_saves(saves)) << "the writer stopped saving";
            }
            const test_support::Child::End end = writer.kill_now();
            ASSERT_TRUE(end.killed) << "the writer stopped by itself with status " << end.exit_status;
        }

        engine::Log log;
        engine::LogCapture quiet(log);
        engine::FilePreferenceStore store({.folder = folder.path(), .log = &log});
        ASSERT_FALSE(store.has_key("PlayerData.broken")) << *store.get_string("PlayerData.broken");
        const auto text = store.get_string("PlayerData");
        if (!text) {
            ASSERT_EQ(last_coin, -1) << "the record vanished after it had been written";
            ASSERT_EQ(saves, 0) << "a save that returned left nothing stored";
            continue;
        }
        Quillon::PlayerData record;
        ASSERT_TRUE(record.read_json_text(*text).ok()) << *text;
        ASSERT_EQ(record.to_json_text(), *text) << "the stored record lacks members";
        ASSERT_EQ(record.version, 2);
        if (last_coin >= 0) {
            ASSERT_GE(record.coin, last_coin + saves)
                << "a save that returned was lost, or an older record came back";
        }
        last_coin = record.coin;
    }
}

}  // namespace

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/file_preference_store.h"
#include "support/child_process.h"
#include "support/prefs_temp_folder.h"
#include "support/prefs_writer_record.h"

namespace {

// A writer killed at any moment leaves the record it had, or the one it was
// writing: never half a file, never no file once one was written, and never
// an older record than one already read back. Each round lets the writer
// finish a chosen number of saves, then kills it wherever it is: the stored
// number must have grown by at least that many, on any machine.
TEST(PreferenceKill, RecordIsWholeAfterEveryKill) {
    test_support::TempFolder folder;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> saves_before_kill(0, 6);
    long long last_read = 0;

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int saves = saves_before_kill(random);
        {
            test_support::Child writer(QUILLON_HELPER_prefs_writer, folder.path());
            ASSERT_TRUE(writer.started());
            ASSERT_TRUE(writer.wait_until_ready()) << "the writer did not start";
            ASSERT_TRUE(writer.wait_for_saves(saves)) << "the writer stopped saving";
            const test_support::Child::End end = writer.kill_now();
            ASSERT_TRUE(end.killed) << "the writer stopped by itself with status " << end.exit_status;
        }

        engine::Log log;
        engine::LogCapture quiet(log);
        engine::FilePreferenceStore store({.folder = folder.path(), .log = &log});
        ASSERT_EQ(store.set_aside_file(), std::nullopt) << "the file was torn";
        const auto text = store.get_string("record");
        if (!text) {
            ASSERT_EQ(last_read, 0) << "the record vanished after it had been written";
            ASSERT_EQ(saves, 0) << "a save that returned left nothing stored";
            continue;
        }
        const auto record = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(record.is_object()) << *text;
        const long long n = record.at("n").get<long long>();
        ASSERT_EQ(record.at("pad").get<std::string>(), test_support::writer_pad(n));
        ASSERT_GE(n, last_read + saves) << "a save that returned was lost, or an older record came back";
        last_read = n;
    }
}

}  // namespace

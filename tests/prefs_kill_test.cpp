#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/file_preference_store.h"
#include "support/prefs_child_process.h"
#include "support/prefs_temp_folder.h"
#include "support/prefs_writer_record.h"

namespace {

// A writer killed at any moment leaves the record it had, or the one it was
// writing: never half a file, never no file once one was written, and never
// an older record than one already read back.
TEST(PreferenceKill, RecordIsWholeAfterEveryKill) {
    test_support::TempFolder folder;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delay_us(0, 12000);
    long long last_read = 0;
    int rounds_with_progress = 0;

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test_support::Child writer = test_support::start_child(QUILLON_HELPER_prefs_writer, folder.path());
        ASSERT_GT(writer.pid, 0);
        const bool ready = test_support::wait_until_ready(writer);
        const test_support::ChildEnd end =
            test_support::kill_after(writer, std::chrono::microseconds(delay_us(random)));
        ASSERT_TRUE(ready && end.killed) << "the writer stopped by itself with status " << end.exit_status;

        engine::Log log;
        engine::LogCapture quiet(log);
        engine::FilePreferenceStore store({.folder = folder.path(), .log = &log});
        ASSERT_EQ(store.set_aside_file(), std::nullopt) << "the file was torn";
        const auto text = store.get_string("record");
        if (!text) {
            ASSERT_EQ(last_read, 0) << "the record vanished after it had been written";
            continue;
        }
        const auto record = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(record.is_object()) << *text;
        const long long n = record.at("n").get<long long>();
        ASSERT_EQ(record.at("pad").get<std::string>(), test_support::writer_pad(n));
        ASSERT_GE(n, last_read) << "an older record came back";
        if (n > last_read) ++rounds_with_progress;
        last_read = n;
    }
    // Otherwise the kills all landed before the first write and proved nothing.
    EXPECT_GT(rounds_with_progress, 50);
}

}  // namespace

// The player record survives the app being killed at any moment.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/file_preference_store.h"
#include "game/data/player_data.h"
#include "support/prefs_temp_folder.h"

extern char** environ;

namespace {

// A running tests/helpers/player_data_writer; killed and reaped at the latest
// when this goes, so a failed assertion never leaves it writing.
class Writer {
  public:
    explicit Writer(const std::filesystem::path& folder) {
        std::string program = QUILLON_HELPER_player_data_writer;
        std::string folder_text = folder.string();
        char* argv[] = {program.data(), folder_text.data(), nullptr};
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        output_ = pipe_ends[0];
    }
    ~Writer() {
        if (pid_ > 0) kill_and_wait();
        if (output_ >= 0) close(output_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started() const { return pid_ > 0; }
    // Whether the writer said, within a few seconds, that it has loaded the record.
    bool wait_until_ready() const {
        pollfd ready{.fd = output_, .events = POLLIN, .revents = 0};
        char byte = 0;
        return poll(&ready, 1, 5000) == 1 && read(output_, &byte, 1) == 1;
    }
    // The wait status; the writer never stops by itself, so it should read as killed.
    int kill_and_wait() {
        int status = 0;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// After every kill the stored "PlayerData" is one whole record (every member,
// nothing torn), never older than one already read back, and the next launch
// never found a record it could not load. Most kills aim at the saving loop;
// every fifth lands anywhere, start-up and the first-run save included.
TEST(PlayerDataKill, StoredRecordIsWholeAfterEveryKill) {
    test_support::TempFolder folder;
    std::mt19937 random(7341u);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    int last_coin = -1;
    int rounds_with_progress = 0;

    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            Writer writer(folder.path());
            ASSERT_TRUE(writer.started());
            if (round % 5 != 0) {
                ASSERT_TRUE(writer.wait_until_ready()) << "the writer did not start";
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
            const int status = writer.kill_and_wait();
            ASSERT_TRUE(WIFSIGNALED(status))
                << "the writer stopped by itself with status " << WEXITSTATUS(status);
        }

        engine::Log log;
        engine::LogCapture quiet(log);
        engine::FilePreferenceStore store({.folder = folder.path(), .log = &log});
        ASSERT_FALSE(store.has_key("PlayerData.broken")) << *store.get_string("PlayerData.broken");
        const auto text = store.get_string("PlayerData");
        if (!text) {
            ASSERT_EQ(last_coin, -1) << "the record vanished after it had been written";
            continue;
        }
        Quillon::PlayerData record;
        ASSERT_TRUE(record.read_json_text(*text).ok()) << *text;
        ASSERT_EQ(record.to_json_text(), *text) << "the stored record lacks members";
        ASSERT_EQ(record.version, 2);
        ASSERT_GE(record.coin, last_coin) << "an older record came back";
        if (record.coin > last_coin) ++rounds_with_progress;
        last_coin = record.coin;
    }
    // Otherwise the kills all landed before the first save and proved nothing.
    EXPECT_GT(rounds_with_progress, 40);
}

}  // namespace

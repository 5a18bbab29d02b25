// The tests' log: what the game writes to stderr during a test is shown,
// under a heading, for the tests that fail or die, and for no other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/prefs_temp_folder.h"

// POSIX leaves the declaration of environ to the program. run_probe passes it on so that the probe
// runs with this process's environment.
extern char** environ;

namespace {

// The defaults double as "did not happen": after a death by signal exit_code is still -1, after a
// normal exit signal is still 0, and a failed spawn leaves ran false.
struct ProbeRun {
    bool ran = false;
    int exit_code = -1;  // when it ended by itself
    int signal = 0;      // when a signal ended it
    std::string out;
    std::string err;
};

// Copies the whole file in one go. A file that cannot be opened gives an empty string, not an
// error.
std::string caught_stream(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the probe's tests that `filter` picks, its two streams caught in files.
ProbeRun run_probe(const std::string& filter) {
    const test_support::TempFolder folder;
    const std::string out = (folder.path() / "out").string();
    const std::string err = (folder.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // argv wants writable char pointers, so both strings are named locals that stay alive across
    // the spawn.
    std::string program = QUILLON_FAILED_TEST_LOG_PROBE;
    std::string filter_option = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), filter_option.data(), nullptr};
    pid_t pid = -1;
    ProbeRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        // Waiting for the probe to end comes before the files are read, so both streams are
        // complete by then.
        run.ran = waitpid(pid, &status, 0) == pid;
        if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = caught_stream(out);
    run.err = caught_stream(err);
    return run;
}

// One passing and one failing test share a single run, so the log has to tell them apart within
// one process.
TEST(TestLog, showsWhatAFailedTestLoggedUnderAHeadingAndHidesWhatAPassedOneDid) {
    const ProbeRun run = run_probe("Probe.Passes:Probe.Fails");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.exit_code, 1) << "one test failed";
    EXPECT_NE(run.out.find("[ GAME LOG ] what the game wrote to stderr during Probe.Fails:\n"
                           "warning: a line of a test that failed\n"
                           "[ GAME LOG ] end\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("a line of a test that passed"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("a line of a test that passed"), std::string::npos) << run.err;
    // The failed test's line belongs to the report on stdout, so finding it on stderr too would
    // mean it was shown twice.
    EXPECT_EQ(run.err.find("a line of a test that failed"), std::string::npos)
        << "shown once, with the report";
}

// An aborting test never reaches the normal report, so its log is looked for on stderr, and the
// signal must still be the test's own SIGABRT.
TEST(TestLog, writesOutWhatADyingTestLoggedBeforeItGoes) {
    const ProbeRun run = run_probe("Probe.Dies");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.signal, SIGABRT) << "the test dies as it would have";
    EXPECT_NE(run.err.find("[ GAME LOG ] what the game wrote to stderr during Probe.Dies:\n"
                           "error: the last line of a test that died\n"
                           "[ GAME LOG ] end\n"),
              std::string::npos)
        << run.err;
}

}  // namespace

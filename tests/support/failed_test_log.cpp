#include "tests/support/failed_test_log.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_TESTS_SANITIZED 1
#endif
#endif
#ifdef QUILLON_TESTS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace test_support {
namespace {

// What a dying test needs: plain descriptors, read and written with calls a
// signal handler may make. -1 while no test runs.
volatile sig_atomic_t held_descriptor = -1;
volatile sig_atomic_t terminal_descriptor = -1;

// Made when a test starts, so that a dying one need not make it.
char dying_heading[512];
constexpr char kFooter[] = "[ GAME LOG ] end\n";

std::string heading(const ::testing::TestInfo& test) {
    return std::string("[ GAME LOG ] what the game wrote to stderr during ") + test.test_suite_name() + "." +
           test.name() + ":\n";
}

void write_all(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Writes what was held back to the real stderr and gives the stream back.
void release_held_log() {
    const int held = held_descriptor;
    const int terminal = terminal_descriptor;
    if (held < 0 || terminal < 0) return;
    held_descriptor = -1;
    write_all(terminal, dying_heading, std::strlen(dying_heading));
    char buffer[4096];
    lseek(held, 0, SEEK_SET);
    for (ssize_t got; (got = read(held, buffer, sizeof buffer)) > 0;)
        write_all(terminal, buffer, static_cast<std::size_t>(got));
    write_all(terminal, kFooter, sizeof kFooter - 1);
    dup2(terminal, STDERR_FILENO);
}

void on_fatal_signal(int signal_number) {
    release_held_log();
    raise(signal_number);  // the handler was reset: the signal now does what it would have done
}

void watch_for_deaths() {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
#ifdef QUILLON_TESTS_SANITIZED
    // The sanitizers keep their own handlers for faults; they call this once
    // their report is written, before the process ends.
    __sanitizer_set_death_callback(release_held_log);
    const int signals[] = {SIGABRT, SIGTERM, SIGINT};
#else
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT};
#endif
    for (int s : signals) sigaction(s, &action, nullptr);
}

}  // namespace

FailedTestLog::FailedTestLog() {
    watch_for_deaths();
}

void FailedTestLog::OnTestStart(const ::testing::TestInfo& test) {
    std::snprintf(dying_heading, sizeof dying_heading, "\n%s", heading(test).c_str());
    std::cerr.flush();
    std::fflush(stderr);
    held_ = std::tmpfile();
    const int terminal = dup(STDERR_FILENO);
    if (held_ == nullptr || terminal < 0) return;  // then the test writes to stderr as it would anyway
    terminal_descriptor = terminal;
    held_descriptor = fileno(held_);
    dup2(held_descriptor, STDERR_FILENO);
}

void FailedTestLog::OnTestEnd(const ::testing::TestInfo& test) {
    std::cerr.flush();
    std::fflush(stderr);
    const int held = held_descriptor;
    const int terminal = terminal_descriptor;
    held_descriptor = -1;
    if (held >= 0 && terminal >= 0) {
        dup2(terminal, STDERR_FILENO);
        close(terminal);
        terminal_descriptor = -1;
        std::string text;
        char buffer[4096];
        lseek(held, 0, SEEK_SET);
        for (ssize_t got; (got = read(held, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        // Beside the test's own report, which goes to stdout.
        if (test.result()->Failed() && !text.empty()) {
            std::cout << heading(test) << text << (text.ends_with('\n') ? "" : "\n") << kFooter << std::flush;
        }
    }
    if (held_ != nullptr) std::fclose(held_);
    held_ = nullptr;
}

}  // namespace test_support

#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

extern char** environ;

namespace test_support {

// A writer program run as a child for the kill tests. It prints "ready\n"
// once it has loaded what is stored, then one '.' after every save that
// returned, so a test can kill it after a number of saves it chose: what the
// stored record must hold then follows from the count, whatever the speed of
// the machine. Killed and reaped at the latest when this goes, so a failed
// assertion never leaves it writing.
class Child {
  public:
    Child(std::string program, const std::filesystem::path& folder) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        std::string folder_text = folder.string();
        char* argv[] = {program.data(), folder_text.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        output_ = pipe_ends[0];
    }
    ~Child() {
        if (pid_ > 0) kill_now();
        if (output_ >= 0) close(output_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads the "ready" line. False if the child ended first or said nothing
    // for a minute (a sanitizer build on a loaded machine starts slowly, but
    // not that slowly).
    bool wait_until_ready() {
        for (char byte = 0; byte != '\n';)
            if (!read_byte(byte)) return false;
        return true;
    }

    // Reads `count` save reports; false if the child ended or went silent first.
    bool wait_for_saves(int count) {
        for (char byte = 0; count > 0; --count)
            if (!read_byte(byte) || byte != '.') return false;
        return true;
    }

    struct End {
        bool killed = false;  // still running when the signal came
        int exit_status = 0;  // when it had stopped by itself
    };
    // SIGKILL (no chance to tidy up, like a crash or the phone's task
    // killer) and reaps it.
    End kill_now() {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

  private:
    bool read_byte(char& byte) {
        pollfd readable{.fd = output_, .events = POLLIN, .revents = 0};
        int polled = 0;
        while ((polled = poll(&readable, 1, 60000)) < 0 && errno == EINTR) {
        }
        if (polled != 1) return false;
        ssize_t got = 0;
        while ((got = read(output_, &byte, 1)) < 0 && errno == EINTR) {
        }
        return got == 1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace test_support

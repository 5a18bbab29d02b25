#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace test_support {

// A child process whose standard output comes back through a pipe, so the
// test can wait for it to say that it is ready.
struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Starts `program folder`; pid -1 when it cannot be started.
inline Child start_child(std::string program, const std::filesystem::path& folder) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::string folder_text = folder.string();
    char* argv[] = {program.data(), folder_text.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    child.output = pipe_ends[0];
    return child;
}

// Blocks until the child writes its first byte (its "ready"): start-up time,
// which varies a lot between plain and sanitizer builds, then does not eat
// into the random delay before the kill. False if the child ended first.
inline bool wait_until_ready(const Child& child) {
    char byte = 0;
    ssize_t got = 0;
    while ((got = read(child.output, &byte, 1)) < 0 && errno == EINTR) {
    }
    return got == 1;
}

// What became of a child killed by kill_after.
struct ChildEnd {
    bool killed = false;  // still running when the signal came
    int exit_status = 0;  // when it had stopped by itself
};

// Lets the child run for `delay`, kills it with SIGKILL (no chance to tidy
// up, like a crash or the phone's task killer) and reaps it.
inline ChildEnd kill_after(Child& child, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(child.output);
    child.output = -1;
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace test_support

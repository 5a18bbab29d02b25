#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

enum class WaitKind {
    NextFrame,        // resumes with the per-frame routines of the next frame
    ScaledSeconds,    // game time: stops while the time scale is 0
    RealSeconds,      // wall-clock time, whatever the time scale
    NextPhysicsStep,  // resumes after the next physics step's contacts
};

struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
};

// The return type of a delayed routine written as a coroutine:
//
//     engine::Routine Door::close_later() {
//         co_await engine::wait_real_seconds(1);
//         close();
//     }
//
// A Routine does nothing until handed to Component::start_routine, which runs
// it up to its first wait. A routine must not outlive what it captures, so a
// coroutine member function captures only its component, which owns it.
class Routine {
  public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What `co_await` takes inside a Routine.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter next_frame() {
    return {{WaitKind::NextFrame, 0.0}};
}
inline WaitAwaiter next_physics_step() {
    return {{WaitKind::NextPhysicsStep, 0.0}};
}
inline WaitAwaiter wait_seconds(double scaled_seconds) {
    return {{WaitKind::ScaledSeconds, scaled_seconds}};
}
inline WaitAwaiter wait_real_seconds(double seconds) {
    return {{WaitKind::RealSeconds, seconds}};
}

// Stops a routine; harmless once the routine has ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
    void stop();
    bool running() const;
    explicit operator bool() const { return running(); }

  private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine

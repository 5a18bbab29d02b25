#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Clock;
class Log;

struct RoutineRecord {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;
    Routine::Handle coroutine;
    Wait wait;
    double until = 0.0;                // for the seconds waits
    std::uint64_t earliest_frame = 0;  // frame waits never resume in the frame they began
    bool running = false;              // inside resume(): destruction must wait
    bool finished = false;
};

// Runs the delayed routines of all components, at the points of the frame
// where each kind of wait resumes.
class RoutineScheduler {
  public:
    RoutineScheduler(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(std::uint64_t id);
    bool running(std::uint64_t id) const;
    void stop_owned_by(const Component& owner);
    std::size_t count() const { return records_.size(); }

    // Frame hooks.
    void resume_after_physics_step();
    void resume_frame_waits();

    // Called by the awaiter when a routine suspends.
    void set_wait(RoutineRecord& record, Wait wait);

  private:
    void resume(RoutineRecord& record);
    void resume_all(const std::vector<std::uint64_t>& due);
    void collect_order();

    const Clock& clock_;
    Log& log_;
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineRecord>> records_;
    std::vector<std::uint64_t> order_;  // start order, so routines resume in the order they began
};

}  // namespace engine

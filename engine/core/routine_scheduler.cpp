/*
 * Keeps suspended coroutines in records keyed by id and resumes them once their wait is over. A
 * coroutine's promise points to its record, through which co_await stores the kind of wait and its
 * deadline; the two frame hooks then gather the due ids in start order and resume them. Working by
 * id rather than by pointer lets a resumed routine stop others or start new ones in the middle of
 * a batch. Stopping a routine that is on the stack only marks it, and resume() frees it
 * afterwards.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord* record = h.promise().record;
    if (record != nullptr && record->scheduler != nullptr) record->scheduler->set_wait(*record, wait);
}

void RoutineHandle::stop() {
    if (scheduler_ != nullptr) scheduler_->stop(id_);
}

bool RoutineHandle::running() const {
    return scheduler_ != nullptr && scheduler_->running(id_);
}

RoutineScheduler::~RoutineScheduler() {
    // The records hold plain coroutine handles, which do not own their frames, so each frame has
    // to be destroyed by hand here.
    for (auto& [id, record] : records_) {
        if (record->coroutine) record->coroutine.destroy();
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto record = std::make_unique<RoutineRecord>();
    RoutineRecord& r = *record;
    r.id = next_id_++;
    r.scheduler = this;
    r.owner = Ref<Component>(&owner);
    r.coroutine = h;
    // Must be set before the first resume, because the first co_await finds the record through the
    // promise.
    h.promise().record = &r;
    records_.emplace(r.id, std::move(record));
    order_.push_back(r.id);
    // A routine that ends without waiting has its record erased inside resume(), so the id is
    // copied out first; the returned handle then reports that it is not running.
    const std::uint64_t id = r.id;
    resume(r);
    return RoutineHandle(this, id);
}

bool RoutineScheduler::running(std::uint64_t id) const {
    auto it = records_.find(id);
    return it != records_.end() && !it->second->finished;
}

void RoutineScheduler::stop(std::uint64_t id) {
    auto it = records_.find(id);
    if (it == records_.end()) return;
    RoutineRecord& r = *it->second;
    // Set before the running check, so that resume() sees the request and running() already
    // answers false for a routine that stops itself.
    r.finished = true;
    // A routine that stops itself (or destroys its owner) is still on the
    // stack; its frame goes when resume() returns.
    if (r.running) return;
    if (r.coroutine) r.coroutine.destroy();
    records_.erase(it);
}

void RoutineScheduler::stop_owned_by(const Component& owner) {
    // The ids are gathered first because stop() erases from records_, which must not happen while
    // looping over it.
    std::vector<std::uint64_t> owned;
    for (const auto& [id, record] : records_) {
        if (record->owner.id() == owner.id()) owned.push_back(id);
    }
    for (std::uint64_t id : owned) stop(id);
}

void RoutineScheduler::set_wait(RoutineRecord& record, Wait wait) {
    record.wait = wait;
    // Seconds waits obey this too: a wait of 0 seconds begun in frame 10 resumes in frame 11 at
    // the earliest. Waits for a physics step ignore it.
    record.earliest_frame = clock_.frame() + 1;
    switch (wait.kind) {
        case WaitKind::ScaledSeconds:
            record.until = clock_.time() + wait.seconds;
            break;
        case WaitKind::RealSeconds:
            record.until = clock_.real_time() + wait.seconds;
            break;
        case WaitKind::NextFrame:
        case WaitKind::NextPhysicsStep:
            record.until = 0.0;
            break;
    }
}

void RoutineScheduler::resume(RoutineRecord& record) {
    const std::uint64_t id = record.id;
    record.running = true;
    record.coroutine.resume();
    // The record outlives resume(): stop() defers erasing a running record.
    record.running = false;
    // A coroutine that has ended stays suspended at its final suspend point, so its stored
    // exception can still be read before the frame is destroyed.
    if (record.coroutine.done()) {
        if (auto error = record.coroutine.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log_.error(std::string("a routine failed: ") + e.what());
            } catch (...) {
                log_.error("a routine failed with an unknown error");
            }
        }
        record.finished = true;
    }
    if (record.finished) {
        record.coroutine.destroy();
        record.coroutine = {};
        records_.erase(id);
    }
}

void RoutineScheduler::collect_order() {
    // Ids of ended routines stay in the list until they clearly outnumber the live ones: with 10
    // records the sweep runs once there are more than 52 entries.
    if (order_.size() > 2 * records_.size() + 32) {
        std::erase_if(order_, [&](std::uint64_t id) { return !records_.contains(id); });
    }
}

void RoutineScheduler::resume_after_physics_step() {
    collect_order();
    // Only routines already waiting resume: one that waits again from here
    // waits for the following step.
    std::vector<std::uint64_t> due;
    for (std::uint64_t id : order_) {
        auto it = records_.find(id);
        if (it != records_.end() && !it->second->finished && !it->second->running &&
            it->second->wait.kind == WaitKind::NextPhysicsStep) {
            due.push_back(id);
        }
    }
    resume_all(due);
}

void RoutineScheduler::resume_frame_waits() {
    collect_order();
    std::vector<std::uint64_t> due;
    for (std::uint64_t id : order_) {
        auto it = records_.find(id);
        if (it == records_.end()) continue;
        const RoutineRecord& r = *it->second;
        if (r.finished || r.running || r.earliest_frame > clock_.frame()) continue;
        switch (r.wait.kind) {
            case WaitKind::NextFrame:
                due.push_back(id);
                break;
            case WaitKind::ScaledSeconds:
                if (clock_.time() >= r.until) due.push_back(id);
                break;
            case WaitKind::RealSeconds:
                if (clock_.real_time() >= r.until) due.push_back(id);
                break;
            case WaitKind::NextPhysicsStep:
                break;
        }
    }
    resume_all(due);
}

void RoutineScheduler::resume_all(const std::vector<std::uint64_t>& due) {
    for (std::uint64_t id : due) {
        auto it = records_.find(id);
        // A routine earlier in this batch may have stopped this one.
        if (it == records_.end() || it->second->finished) continue;
        RoutineRecord& r = *it->second;
        Component* owner = r.owner.get();
        // A routine whose owner is gone or inactive is ended for good here, not paused until the
        // owner returns.
        if (owner == nullptr || !owner->object().active_in_hierarchy()) {
            stop(id);
            continue;
        }
        resume(r);
    }
}

}  // namespace engine

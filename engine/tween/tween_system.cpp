/*
 * Moves object positions and floats from a start value to a target over time. Starting a tween
 * captures the start value in a Record and returns a TweenHandle, which holds just the system
 * pointer and an id and looks the record up again on each use. advance() turns elapsed time into
 * an eased fraction, writes the value, and runs the completion once the end is reached. Stopping
 * only marks a record as ended; erasing waits until the end of advance(), so a stop made from a
 * callback removes nothing from the list being walked.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

// State of one tween. It sits behind its own unique_ptr, so its address stays the same when
// records_ grows; advance() relies on this when it keeps a reference across callbacks that may add
// tweens.
struct TweenSystem::Record {
    std::uint64_t id = 0;
    ObjectRef owner;
    Target target = Target::Position;
    // A float tween uses only the x component of from and to.
    Vec3 from;
    Vec3 to;
    std::function<void(float)> setter;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Default;
    std::function<void()> on_complete;
    bool ended = false;
};

// ---- TweenHandle -------------------------------------------------------------

void TweenHandle::stop() {
    if (system_ == nullptr) return;
    if (auto* record = system_->find(id_)) record->ended = true;
}

bool TweenHandle::running() const {
    return system_ != nullptr && system_->find(id_) != nullptr;
}

TweenHandle& TweenHandle::set_ease(Ease ease) {
    if (system_ != nullptr) {
        // The value is derived from the elapsed fraction, so changing the ease midway makes it
        // jump: halfway through, Default gives 0.75 and Linear 0.5.
        if (auto* record = system_->find(id_)) record->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> callback) {
    if (system_ != nullptr) {
        // Replaces a callback set earlier. If the tween is no longer running, the new callback is
        // dropped without being called.
        if (auto* record = system_->find(id_)) record->on_complete = std::move(callback);
    }
    return *this;
}

// ---- TweenSystem -------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : world_(world) {}
// Defined here, where Record is complete, because destroying the unique_ptrs needs the full type.
TweenSystem::~TweenSystem() = default;

// Earlier tweens of the same object keep running. While two of them write the position, the one
// started later writes last in each pass and wins.
TweenHandle TweenSystem::move(SceneObject& object, Vec3 target, float duration) {
    auto record = std::make_unique<Record>();
    record->owner = object.ref();
    record->target = Target::Position;
    record->from = object.transform().position();
    record->to = target;
    record->duration = duration;
    return add(std::move(record));
}

TweenHandle TweenSystem::move_local(SceneObject& object, Vec3 target, float duration) {
    auto record = std::make_unique<Record>();
    record->owner = object.ref();
    record->target = Target::LocalPosition;
    record->from = object.transform().local_position();
    record->to = target;
    record->duration = duration;
    return add(std::move(record));
}

TweenHandle TweenSystem::tween_float(SceneObject& owner, std::function<float()> getter,
                                     std::function<void(float)> setter, float target, float duration) {
    auto record = std::make_unique<Record>();
    record->owner = owner.ref();
    record->target = Target::Float;
    // The getter is called once, here, and not kept; without one the tween starts from 0.
    record->from = Vec3(getter ? getter() : 0.0f, 0.0f, 0.0f);
    record->to = Vec3(target, 0.0f, 0.0f);
    record->setter = std::move(setter);
    record->duration = duration;
    return add(std::move(record));
}

TweenHandle TweenSystem::add(std::unique_ptr<Record> record) {
    record->id = next_id_++;
    const std::uint64_t id = record->id;
    records_.push_back(std::move(record));
    return TweenHandle(this, id);
}

TweenSystem::Record* TweenSystem::find(std::uint64_t id) const {
    for (const auto& record : records_) {
        // A record that has ended or lost its owner can stay in the list until the next pass, so
        // both cases count as not found.
        if (record->id == id) return record->ended || !record->owner ? nullptr : record.get();
    }
    return nullptr;
}

void TweenSystem::stop(const SceneObject& object) {
    for (const auto& record : records_) {
        if (record->owner == &object) record->ended = true;
    }
}

void TweenSystem::stop_all() {
    for (const auto& record : records_) record->ended = true;
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->ended && r->owner; }));
}

std::size_t TweenSystem::count_of(const SceneObject& object) const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [&](const auto& r) { return !r->ended && r->owner == &object; }));
}

// Example: from 1 to 3 with 0.5 of 2 seconds elapsed, the fraction is 0.25, Default eases it to 1
// - 0.75 * 0.75 = 0.4375, and 1.875 is written.
void TweenSystem::apply(Record& record, SceneObject& owner, float eased, bool at_end) {
    // The end value is written as given, not recomputed, so a tween lands exactly.
    const Vec3 value = at_end ? record.to : record.from + (record.to - record.from) * eased;
    switch (record.target) {
        case Target::Position:
            owner.transform().set_position(value);
            break;
        case Target::LocalPosition:
            owner.transform().set_local_position(value);
            break;
        case Target::Float:
            if (record.setter) record.setter(value.x);
            break;
    }
}

void TweenSystem::advance(float scaled_seconds) {
    // Completions and setters may start, stop or destroy anything, so records
    // are reached by index (new ones land beyond `existing`) and removed only
    // after the pass.
    const std::size_t existing = records_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        Record& record = *records_[i];
        if (record.ended) continue;
        SceneObject* owner = record.owner.get();
        if (owner == nullptr) {
            record.ended = true;
            continue;
        }
        record.elapsed += scaled_seconds;
        // Testing the duration first keeps a zero duration away from the division below.
        const bool at_end = record.duration <= 0.0f || record.elapsed >= record.duration;
        const float fraction = at_end ? 1.0f : record.elapsed / record.duration;
        apply(record, *owner, ease_fraction(record.ease, fraction), at_end);
        // The setter may have stopped the tween or destroyed its owner; either way the completion
        // must not run.
        if (!at_end || record.ended || !record.owner) continue;
        // Set before the callback, so that inside it the handle reads as not running and count()
        // leaves this tween out.
        record.ended = true;
        if (auto callback = std::move(record.on_complete)) callback();
    }
    std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return r->ended; });
}

}  // namespace engine

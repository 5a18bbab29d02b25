#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;
class TweenSystem;
class World;

// A running tween, as its starter sees it. Harmless once the tween has ended.
// Ease and completion may be set until the tween ends:
//
//     world.tweens().move(hero, target, 0.8f).set_ease(Ease::Linear).on_complete([this] { arrive(); });
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    // Ends the tween where it stands, without its completion.
    void stop();
    bool running() const;
    explicit operator bool() const { return running(); }

    TweenHandle& set_ease(Ease ease);
    // Called once, at the end, after the value has reached the target.
    TweenHandle& on_complete(std::function<void()> callback);

  private:
    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

// Tweens of positions and of floats. Each tween belongs to a scene object and
// dies with it (no completion). Tweens run on scaled time: the frame calls
// advance() once, after the routines, with the scaled time step. The start
// value is read when the tween is made; the default ease is Ease::Default.
class TweenSystem {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The object's world position, or its position relative to its parent.
    TweenHandle move(SceneObject& object, Vec3 target, float duration);
    TweenHandle move_local(SceneObject& object, Vec3 target, float duration);
    // A float reached through a getter and a setter, owned by `owner`: the
    // setter is called only while the owner exists, so it may capture the
    // owner's components.
    TweenHandle tween_float(SceneObject& owner, std::function<float()> getter,
                            std::function<void(float)> setter, float target, float duration);

    // Stops the tweens that belong to `object` (not to its children), without completions.
    void stop(const SceneObject& object);
    void stop_all();

    // A duration of 0 or less completes on the next advance. Tweens made
    // during an advance (from a completion, say) start moving on the next one.
    void advance(float scaled_seconds);

    // Tweens that have not ended.
    std::size_t count() const;
    std::size_t count_of(const SceneObject& object) const;

  private:
    friend class TweenHandle;
    enum class Target { Position, LocalPosition, Float };
    struct Record;

    TweenHandle add(std::unique_ptr<Record> record);
    Record* find(std::uint64_t id) const;
    static void apply(Record& record, SceneObject& owner, float eased, bool at_end);

    [[maybe_unused]] World& world_;
    std::vector<std::unique_ptr<Record>> records_;  // in start order
    std::uint64_t next_id_ = 1;
};

}  // namespace engine

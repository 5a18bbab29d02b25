/*
 * Queues pointer events as they arrive and folds them, in that order, into one state per latch().
 */
#include "engine/core/input.h"

namespace engine {

void Input::press(Vec2 p) {
    queued_.push_back({Kind::Press, p});
}
void Input::move(Vec2 p) {
    queued_.push_back({Kind::Move, p});
}
void Input::release(Vec2 p) {
    queued_.push_back({Kind::Release, p});
}

void Input::latch() {
    down_ = false;
    up_ = false;
    for (const Event& e : queued_) {
        position_ = e.position;
        switch (e.kind) {
            case Kind::Press:
                down_ = true;
                held_ = true;
                break;
            case Kind::Move:
                break;
            case Kind::Release:
                // A release without a press reports no up; a press and release in one batch report
                // both, with held_ false.
                if (held_) up_ = true;
                held_ = false;
                break;
        }
    }
    queued_.clear();
}

}  // namespace engine

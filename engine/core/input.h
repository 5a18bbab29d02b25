#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// One pointer: the mouse or the first finger. Backends queue what happened;
// the frame latches it once, so every handler of a frame sees the same state.
// Screen positions are in pixels with the origin at the bottom left.
class Input {
  public:
    // Backend side.
    void press(Vec2 screen_position);
    void move(Vec2 screen_position);
    void release(Vec2 screen_position);

    // Game side, for the current frame.
    bool pointer_down() const { return down_; }
    bool pointer_held() const { return held_; }
    bool pointer_up() const { return up_; }
    Vec2 pointer_position() const { return position_; }

    void latch();  // called by the frame

  private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::vector<Event> queued_;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_;
};

}  // namespace engine

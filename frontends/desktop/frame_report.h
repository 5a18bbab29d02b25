#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace quillon_app {

// Times the window's frames for --report-frames: how long after launch the
// first frame was presented, and the frame rate over the seconds after it.
class FrameReport {
  public:
    using Clock = std::chrono::steady_clock;

    FrameReport(Clock::time_point launched, double seconds) : launched_(launched), seconds_(seconds) {}

    // Call right after each present; `work`: the frame's seconds from its
    // start to the present (the game's step, the draw list and the painting).
    void presented(Clock::time_point now, double work);
    // The seconds after the first frame have been timed.
    bool finished() const;

    // `renderer`: SDL's renderer name; `vsync`: whether presenting waits for the display.
    void write(std::ostream& out, const std::string& renderer, bool vsync) const;

  private:
    Clock::time_point launched_;
    double seconds_;
    bool any_ = false;
    Clock::time_point first_;
    Clock::time_point last_;
    std::vector<double> intervals_;  // seconds between presents, after the first
    std::vector<double> work_;       // of the same frames
};

}  // namespace quillon_app

/*
 * Gathers the times of presented frames and sums them up as text. The first present only sets the
 * starting point; each later one adds an interval and its work, so the two lists stay equally
 * long.
 */
#include "frontends/desktop/frame_report.h"

#include <algorithm>
#include <cstdio>

namespace quillon_app {

namespace {

double seconds_between(FrameReport::Clock::time_point from, FrameReport::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Takes a copy because sorting reorders it. The list must not be empty; with an even count the
// upper middle is taken, so 4 values give the third.
double median_ms(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1000.0;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

void FrameReport::presented(Clock::time_point now, double work) {
    if (!any_) {
        any_ = true;
        first_ = now;
    } else {
        intervals_.push_back(seconds_between(last_, now));
        work_.push_back(work);
    }
    last_ = now;
}

// Measured from present to present, so it can turn true only when a frame is presented.
bool FrameReport::finished() const {
    return any_ && seconds_between(first_, last_) >= seconds_;
}

void FrameReport::write(std::ostream& out, const std::string& renderer, bool vsync) const {
    out << "first frame: " << (any_ ? fixed(seconds_between(launched_, first_), 3) : "none")
        << " s after launch\n";
    const double timed = any_ ? seconds_between(first_, last_) : 0.0;
    out << "frames: " << intervals_.size() << " in " << fixed(timed, 2) << " s";
    // Guards the medians, the maximum and the division: one present leaves no interval, and two at
    // the same instant leave no time.
    if (!intervals_.empty() && timed > 0.0) {
        out << " (" << fixed(static_cast<double>(intervals_.size()) / timed, 1)
            << " a second; frame time median " << fixed(median_ms(intervals_), 1) << " ms, slowest "
            << fixed(*std::max_element(intervals_.begin(), intervals_.end()) * 1000.0, 1)
            << " ms; work median " << fixed(median_ms(work_), 1) << " ms)";
    }
    out << "\nrenderer: " << renderer << ", presents " << (vsync ? "wait for vsync" : "without vsync")
        << '\n';
}

}  // namespace quillon_app

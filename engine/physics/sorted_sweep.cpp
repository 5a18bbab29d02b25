#include "engine/physics/sorted_sweep.h"

#include <algorithm>

namespace engine {

void SortedSweep::sort(std::size_t joined) {
    const double n = static_cast<double>(entries_.size());
    double spread[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if (n > 0) spread[axis] = sum_of_squares_[axis] / n - (sum_[axis] / n) * (sum_[axis] / n);
        sum_[axis] = sum_of_squares_[axis] = 0;
    }
    const auto by_lo = [](const Entry& a, const Entry& b) { return a.lo < b.lo; };
    // Switch only when the other axis is clearly better: a switch costs a full sort.
    const int other = 1 - axis_;
    if (spread[other] > 2.0 * spread[axis_]) {
        axis_ = other;
        for (Entry& e : entries_) {
            std::swap(e.lo, e.cross_lo);
            std::swap(e.hi, e.cross_hi);
        }
        std::sort(entries_.begin(), entries_.end(), by_lo);
        return;
    }
    if (joined > 16) {
        std::sort(entries_.begin(), entries_.end(), by_lo);
        return;
    }
    // Insertion sort: linear in the number of boxes plus the places they moved.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (!(entries_[i].lo < entries_[i - 1].lo)) continue;
        const Entry e = entries_[i];
        std::size_t j = i;
        while (j > 0 && e.lo < entries_[j - 1].lo) {
            entries_[j] = entries_[j - 1];
            --j;
        }
        entries_[j] = e;
    }
}

}  // namespace engine

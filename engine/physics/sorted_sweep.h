#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/oriented_box.h"

namespace engine {

// Broad phase: the bounds of the live boxes in one array sorted by where they
// start along one axis. Boxes move a little per step, so the array stays
// nearly sorted and an insertion sort puts it right in about linear time;
// the pairs whose bounds overlap are then found by one forward scan. The
// axis is the one along which the boxes are spread the widest, so that a
// column (or a row) of boxes does not make every pair a candidate.
class SortedSweep {
  public:
    struct Entry {
        float lo, hi;              // along the sort axis
        float cross_lo, cross_hi;  // along the other axis
        std::uint32_t item;
        bool moved;
    };
    struct Source {
        bool live;
        bool moved;
        Bounds bounds;
    };

    // Joins at the next refresh.
    void insert(std::uint32_t item) { joining_.push_back(item); }

    // Re-reads every entry through source(item) -> Source, drops the entries
    // that are no longer live, takes in the joiners and sorts.
    template <class SourceOf>
    void refresh(SourceOf&& source) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Source s = source(entries_[i].item);
            if (!s.live) continue;
            entries_[kept++] = make_entry(entries_[i].item, s);
        }
        entries_.resize(kept);
        const std::size_t before = entries_.size();
        for (std::uint32_t item : joining_) {
            const Source s = source(item);
            if (s.live) entries_.push_back(make_entry(item, s));
        }
        joining_.clear();
        sort(entries_.size() - before);
    }

    // Calls visit(a, b) once for each pair whose bounds overlap (edges
    // touching count) and of which at least one moved.
    template <class F>
    void for_each_moved_pair(F&& visit) {
        const std::size_t n = entries_.size();
        hits_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Entry a = entries_[i];
            // Most candidates fail, and at random: rather than branch on each,
            // write every one down and move the cursor only past the hits.
            std::size_t count = 0;
            for (std::size_t j = i + 1; j < n && entries_[j].lo <= a.hi; ++j) {
                const Entry& b = entries_[j];
                hits_[count] = static_cast<std::uint32_t>(j);
                count += static_cast<std::size_t>((a.moved | b.moved) & (b.cross_lo <= a.cross_hi) &
                                                  (a.cross_lo <= b.cross_hi));
            }
            for (std::size_t k = 0; k < count; ++k) visit(a.item, entries_[hits_[k]].item);
        }
    }

    // Calls visit(item) for each entry whose bounds overlap `bounds`.
    template <class F>
    void for_each_overlapping(const Bounds& bounds, F&& visit) const {
        const float lo = axis_ == 0 ? bounds.min.x : bounds.min.y;
        const float hi = axis_ == 0 ? bounds.max.x : bounds.max.y;
        const float cross_lo = axis_ == 0 ? bounds.min.y : bounds.min.x;
        const float cross_hi = axis_ == 0 ? bounds.max.y : bounds.max.x;
        for (const Entry& e : entries_) {
            if (e.lo > hi) break;
            if (lo <= e.hi && e.cross_lo <= cross_hi && cross_lo <= e.cross_hi) visit(e.item);
        }
    }

    std::size_t size() const { return entries_.size(); }

  private:
    Entry make_entry(std::uint32_t item, const Source& s) {
        const Bounds& b = s.bounds;
        const float cx = 0.5f * (b.min.x + b.max.x);
        const float cy = 0.5f * (b.min.y + b.max.y);
        sum_[0] += cx;
        sum_[1] += cy;
        sum_of_squares_[0] += double{cx} * cx;
        sum_of_squares_[1] += double{cy} * cy;
        if (axis_ == 0) return {b.min.x, b.max.x, b.min.y, b.max.y, item, s.moved};
        return {b.min.y, b.max.y, b.min.x, b.max.x, item, s.moved};
    }
    void sort(std::size_t joined);

    int axis_ = 0;  // 0: sorted along x, 1: along y
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> joining_;
    std::vector<std::uint32_t> hits_;  // scratch for for_each_moved_pair
    // Spread of the box centres, gathered by make_entry for choosing the axis.
    double sum_[2] = {0, 0};
    double sum_of_squares_[2] = {0, 0};
};

}  // namespace engine

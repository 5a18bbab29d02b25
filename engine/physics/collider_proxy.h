#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/oriented_box.h"

namespace engine {

class BoxCollider;

// A few ids kept inside the record, more on the heap: a box touches one or
// two others at a time, and the contact step looks its partners up often.
class PartnerList {
  public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(std::uint32_t id) const {
        const std::size_t here = std::min<std::size_t>(count_, kInline);
        for (std::size_t i = 0; i < here; ++i)
            if (inline_[i] == id) return true;
        return count_ > kInline && std::find(more_.begin(), more_.end(), id) != more_.end();
    }
    void add(std::uint32_t id) {
        if (count_ < kInline) {
            inline_[count_] = id;
        } else {
            more_.push_back(id);
        }
        ++count_;
    }
    void remove(std::uint32_t id) {
        const std::size_t here = std::min<std::size_t>(count_, kInline);
        for (std::size_t i = 0; i < here; ++i) {
            if (inline_[i] != id) continue;
            // Fill the hole with the last id, wherever it is kept.
            if (count_ > kInline) {
                inline_[i] = more_.back();
                more_.pop_back();
            } else {
                inline_[i] = inline_[count_ - 1];
            }
            --count_;
            return;
        }
        auto it = std::find(more_.begin(), more_.end(), id);
        if (it == more_.end()) return;
        *it = more_.back();
        more_.pop_back();
        --count_;
    }

  private:
    static constexpr std::size_t kInline = 3;
    std::uint32_t inline_[kInline] = {};
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> more_;
};

// The physics world's record of one collider: what its box was made from, so
// that an unchanged collider costs a few compares per step, where it is, and
// whom it touches. Records outlive their collider until the contacts it had
// are ended, which is why the name and tag are kept. The fields the contact
// step reads for every pair come first, to share cache lines.
struct ColliderProxy {
    OrientedBox box;
    Bounds bounds;
    SlotId object_id;
    bool live = false;        // enabled collider on an active object, box finite
    bool moved = false;       // box or liveness changed since the contacts were last brought up to date
    bool trigger = false;     // as of the last step
    bool in_sweep = false;    // has an entry in the broad phase
    bool in_use = false;      // false: a free record
    bool destroyed = false;   // the collider has gone; the record waits for its contacts to end
    std::uint64_t order = 0;  // creation order: ties events and query results deterministically
    PartnerList partners;     // proxies it is in contact with

    // What the box was last made from.
    Ref<BoxCollider> collider;
    ObjectRef object;
    Affine world;
    Vec2 size;
    Vec2 offset;

    // Kept when the collider is destroyed, for the ends reported to survivors.
    std::string last_name;
    std::string last_tag;
};

}  // namespace engine

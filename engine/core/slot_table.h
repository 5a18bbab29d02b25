#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// A handle's identity: a slot and the generation the slot had when the handle
// was made. Generation 0 never names a live slot, so a default id is null.
struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(SlotId, SlotId) = default;
};

// Maps ids to live pointers. Freed slots are reused only after many others,
// and their generation moves on, so a stale id resolves to nothing instead of
// to whatever took the slot.
template <class T>
class SlotTable {
  public:
    SlotId insert(T* item) {
        std::uint32_t index;
        if (free_.size() > kReuseDelay) {
            index = free_.front();
            free_.pop_front();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& slot = slots_[index];
        slot.item = item;
        slot.generation = next_generation(slot.generation);
        return {index, slot.generation};
    }

    T* get(SlotId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.item : nullptr;
    }

    void erase(SlotId id) {
        if (get(id) == nullptr) return;
        Slot& slot = slots_[id.index];
        slot.item = nullptr;
        slot.generation = next_generation(slot.generation);
        free_.push_back(id.index);
    }

  private:
    static constexpr std::size_t kReuseDelay = 1024;
    struct Slot {
        T* item;
        std::uint32_t generation;
    };
    static std::uint32_t next_generation(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

    std::vector<Slot> slots_;
    std::deque<std::uint32_t> free_;
};

}  // namespace engine

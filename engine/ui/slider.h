#pragma once

#include "engine/core/component.h"
#include "engine/ui/listener_list.h"

namespace engine {

// A UI slider: a value kept inside [min_value, max_value].
class Slider : public ComponentOf<Slider> {
  public:
    using ListenerId = ListenerList<float>::Id;

    bool interactable = true;  // whether the player may drag it; code may always set the value

    float min_value() const { return min_value_; }
    float max_value() const { return max_value_; }
    // The value is clamped again into the new range (and the listeners hear
    // of it if it moved). A maximum below the minimum is raised to it.
    void set_range(float min_value, float max_value);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool whole);

    float value() const { return value_; }
    // Clamped (NaN reads as the minimum) and rounded to the nearest whole
    // number inside the range when whole_numbers; the
    // listeners are called with the new value only if it changed.
    void set_value(float value);
    void set_value_without_notify(float value);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalized_value() const;
    void set_normalized_value(float normalized);

    ListenerId add_listener(ListenerList<float>::Listener listener) {
        return listeners_.add(std::move(listener));
    }
    bool remove_listener(ListenerId id) { return listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

    template <class V>
    void visit_fields(V& v) {
        v("interactable", interactable);
        v("min_value", min_value_);
        v("max_value", max_value_);
        v("whole_numbers", whole_numbers_);
        v("value", value_);
    }

  private:
    float constrain(float value) const;
    void change_to(float value, bool notify);

    float min_value_ = 0.0f;
    float max_value_ = 1.0f;
    bool whole_numbers_ = false;
    float value_ = 0.0f;
    ListenerList<float> listeners_;
};

}  // namespace engine

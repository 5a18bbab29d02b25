/*
 * Holds a value within a range, optionally on whole numbers; the setters all go through
 * change_to(), which constrains, stores and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::set_range(float min_value, float max_value) {
    min_value_ = min_value;
    // A maximum below the minimum is raised to it: (5, 2) becomes the range 5 to 5.
    max_value_ = std::max(min_value, max_value);
    change_to(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    change_to(value_, true);
}

void Slider::set_value(float value) {
    change_to(value, true);
}

void Slider::set_value_without_notify(float value) {
    change_to(value, false);
}

float Slider::normalized_value() const {
    const float span = max_value_ - min_value_;
    // An empty range reads as 0 and avoids dividing by zero.
    return span > 0.0f ? (value_ - min_value_) / span : 0.0f;
}

void Slider::set_normalized_value(float normalized) {
    change_to(min_value_ + (max_value_ - min_value_) * normalized, true);
}

float Slider::constrain(float value) const {
    if (std::isnan(value)) value = min_value_;
    value = std::clamp(value, min_value_, max_value_);
    if (!whole_numbers_) return value;
    const float rounded = std::round(value);
    // Rounding can leave the range: within 1.2 to 3.7, 1.3 rounds to 1 and becomes 2. Within 1.2
    // to 1.8 no whole number fits, so the minimum is used.
    if (rounded < min_value_) return std::ceil(min_value_) <= max_value_ ? std::ceil(min_value_) : min_value_;
    if (rounded > max_value_)
        return std::floor(max_value_) >= min_value_ ? std::floor(max_value_) : min_value_;
    return rounded;
}

void Slider::change_to(float value, bool notify) {
    const float constrained = constrain(value);
    // Listeners hear only of real changes, judged after constraining.
    if (constrained == value_) return;
    value_ = constrained;
    if (!notify) return;
    const Ref<Slider> self(this);
    listeners_.invoke([&self] { return static_cast<bool>(self); }, value_);
}

}  // namespace engine

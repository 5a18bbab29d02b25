#include "game/services/change_type.h"

#include <cmath>
#include <limits>

#include "engine/core/angles.h"

namespace Quillon {

// Converting a real outside int's range is undefined behaviour. A count never
// leaves [start, target], but a curve asked about times past its duration
// must not crash either, so such values saturate.
namespace {
int truncate_towards_zero(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

int LinearType::ChangeText(float time) {
    return truncate_towards_zero(linear_offset(time));
}

float LinearType::changeText(float time) {
    return linear_offset(time);
}

int EaseinType::ChangeText(float time) {
    const float progress = time / duration;
    return truncate_towards_zero(progress * progress * delta());
}

float EaseinType::changeText(float time) {
    return linear_offset(time);
}

int EaseoutType::ChangeText(float time) {
    const double progress = static_cast<double>(time / duration);
    return truncate_towards_zero(engine::sin_degrees(progress * 90.0) * delta_in_double());
}

float EaseoutType::changeText(float time) {
    return linear_offset(time);
}

std::unique_ptr<ChangeTypeBase> make_change_type(ChangeType type, int startNum, int targetNum,
                                                 float duration) {
    switch (type) {
        case ChangeType::Easein:
            return std::make_unique<EaseinType>(startNum, targetNum, duration);
        case ChangeType::Easeout:
            return std::make_unique<EaseoutType>(startNum, targetNum, duration);
        case ChangeType::Linear:
            break;
    }
    return std::make_unique<LinearType>(startNum, targetNum, duration);
}

}  // namespace Quillon

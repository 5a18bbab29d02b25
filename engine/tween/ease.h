#pragma once

namespace engine {

// How a tween moves from its start to its target over its duration.
enum class Ease {
    Default,  // a smooth ease-out: quick at first, settling gently on the target
    Linear,
};

// The eased fraction of the way for a fraction of the duration, both in [0, 1].
inline float ease_fraction(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Default:
            break;
    }
    const float remaining = 1.0f - t;
    return 1.0f - remaining * remaining;
}

}  // namespace engine

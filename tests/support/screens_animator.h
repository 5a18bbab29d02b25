#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"

namespace test_support {

// Hears the named calls of animation events and writes them down; `react`
// lets a test do something in the middle of an event.
class HeardCalls : public engine::ComponentOf<HeardCalls> {
  public:
    std::vector<std::string> calls;
    std::function<void(std::string_view)> react;

  private:
    bool on_message(std::string_view name) override {
        calls.emplace_back(name);
        if (react) react(name);
        return true;
    }
};

inline engine::ClipKey key(float time, engine::Vec3 value) {
    return {time, value};
}

// A clip of `length` with the given events.
inline engine::AnimationClip clip_with_events(std::string name, float length,
                                              std::vector<engine::ClipEvent> events, bool loop = false) {
    engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    for (auto& event : events) clip.add_event(event.time, event.function);
    return clip;
}

}  // namespace test_support

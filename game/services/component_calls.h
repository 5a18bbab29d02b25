#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/component.h"
#include "game/data/holder.h"
#include "game/services/ads_and_analytics.h"

namespace Quillon {

// The holder's player record; the screens run only in scenes after the
// start scene, where the holder has started.
PlayerData& player_data();
// Plays a sound effect through the holder's sound player, if there is one.
void play_sound(std::string_view name);

// A reward callback that calls `handler` on `component` if it still exists
// when the reward arrives: a video may end after its scene is gone.
template <class T>
AdsAndAnalytics::Reward reward_for(T& component, void (T::*handler)()) {
    return [ref = engine::Ref<T>(&component), handler] {
        if (T* target = ref.get()) (target->*handler)();
    };
}

// The handlers of a component that animation events and buttons wired in the
// scene call by name (engine::SceneObject::send_message).
template <class T>
using NamedHandler = std::pair<std::string_view, void (T::*)()>;

template <class T, std::size_t N>
bool call_named_handler(T& component, std::string_view name, const std::array<NamedHandler<T>, N>& handlers) {
    for (const auto& [handler_name, handler] : handlers) {
        if (handler_name == name) {
            (component.*handler)();
            return true;
        }
    }
    return false;
}

}  // namespace Quillon

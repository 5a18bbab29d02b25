/*
 * Keeps scenes in a list where a scene's position is its index, and finds them by a linear search
 * on the name.
 */
#include "engine/core/scene_registry.h"

namespace engine {

int SceneRegistry::add(std::string name, Builder builder) {
    if (auto existing = index_of(name)) {
        // A known name keeps its index and only gets the new builder, so indexes handed out
        // earlier still fit.
        scenes_[static_cast<std::size_t>(*existing)].builder = std::move(builder);
        return *existing;
    }
    scenes_.push_back({std::move(name), std::move(builder)});
    return size() - 1;
}

std::optional<int> SceneRegistry::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> SceneRegistry::resolve(std::string_view name) {
    if (auto index = index_of(name)) return index;
    if (fallback_) {
        if (Builder builder = fallback_(name)) return add(std::string(name), std::move(builder));
    }
    return std::nullopt;
}

}  // namespace engine

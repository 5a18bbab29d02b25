#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// The scenes of the build, in build-index order. A scene is a function that
// creates its objects; the world calls it inside a build, so that every object
// is complete before any of them is created ("awake").
class SceneRegistry {
  public:
    using Builder = std::function<void(World&)>;

    int add(std::string name, Builder builder);
    std::optional<int> index_of(std::string_view name) const;
    const std::string& name_of(int index) const { return scenes_.at(static_cast<std::size_t>(index)).name; }
    const Builder& builder_of(int index) const { return scenes_.at(static_cast<std::size_t>(index)).builder; }
    int size() const { return static_cast<int>(scenes_.size()); }
    // Used for names not registered in advance (level files found on demand).
    void set_fallback(std::function<Builder(std::string_view name)> fallback) {
        fallback_ = std::move(fallback);
    }
    std::optional<int> resolve(std::string_view name);

  private:
    struct Scene {
        std::string name;
        Builder builder;
    };
    std::vector<Scene> scenes_;
    std::function<Builder(std::string_view)> fallback_;
};

}  // namespace engine

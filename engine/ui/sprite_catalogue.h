#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

// The native pixel size of every sprite the content knows, by sprite name
// ("hero/body"). Read once from content/sprites/native_sizes.json when that
// file exists ({"name": [width, height], ...}); tests and loaders may add more.
class SpriteCatalogue : public WorldService {
  public:
    explicit SpriteCatalogue(World& world);

    void set_native_size(std::string sprite, Vec2 pixels);
    std::optional<Vec2> native_size(std::string_view sprite) const;

  private:
    std::map<std::string, Vec2, std::less<>> sizes_;
};

}  // namespace engine

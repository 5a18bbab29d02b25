#include "engine/ui/sprite_catalogue.h"

#include <nlohmann/json.hpp>

namespace engine {

SpriteCatalogue::SpriteCatalogue(World& world) {
    const std::string_view file = "sprites/native_sizes.json";
    if (!world.resources().exists(file)) return;
    const std::optional<std::string> text = world.resources().read_text(file);
    const nlohmann::json sizes =
        text ? nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false) : nlohmann::json();
    if (!sizes.is_object()) {
        world.log().error("sprite catalogue: " + std::string(file) +
                          " is not a JSON object; no native sizes");
        return;
    }
    for (const auto& [name, size] : sizes.items()) {
        if (size.is_array() && size.size() == 2 && size[0].is_number() && size[1].is_number()) {
            set_native_size(name, {size[0].get<float>(), size[1].get<float>()});
        } else {
            world.log().warning("sprite catalogue: ignoring the size of \"" + name +
                                "\"; expected [width, height]");
        }
    }
}

void SpriteCatalogue::set_native_size(std::string sprite, Vec2 pixels) {
    sizes_.insert_or_assign(std::move(sprite), pixels);
}

std::optional<Vec2> SpriteCatalogue::native_size(std::string_view sprite) const {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    return std::nullopt;
}

}  // namespace engine

/*
 * Keeps the fill fraction within range on both reading and writing, and sizes the element from its
 * sprite's catalogue entry.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/world/world.h"

namespace engine {

float Image::fill_amount() const {
    // Content may have written the field directly; what is shown is always in range.
    return std::isnan(fill_amount_) ? 0.0f : std::clamp(fill_amount_, 0.0f, 1.0f);
}

void Image::set_fill_amount(float amount) {
    // NaN is tested separately because std::clamp would pass it through.
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

bool Image::set_native_size() {
    const std::optional<Vec2> size = world().service<SpriteCatalogue>().native_size(sprite);
    if (!size) {
        world().log().warning("image on \"" + object().name() + "\": no native size known for sprite \"" +
                              sprite + "\"");
        return false;
    }
    // Reached only with a known size, so a failed lookup never adds a component. An existing pivot
    // is left alone.
    RectTransform* rect = object().get_component<RectTransform>();
    if (rect == nullptr) rect = &object().add_component<RectTransform>();
    rect->size = *size;
    return true;
}

}  // namespace engine

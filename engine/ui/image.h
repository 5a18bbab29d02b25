#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ImageType { simple, sliced, tiled, filled };
enum class FillMethod { horizontal, vertical, radial_90, radial_180, radial_360 };

// A UI picture. A filled image shows only the part fill_amount says, swept
// by fill_method from fill_origin (0 the left or bottom edge, 1 the other).
class Image : public ComponentOf<Image> {
  public:
    std::string sprite;  // sprite name; empty: a plain rectangle of `color`
    Color color;
    ImageType type = ImageType::simple;
    FillMethod fill_method = FillMethod::horizontal;
    int fill_origin = 0;
    bool fill_clockwise = true;

    float fill_amount() const;
    // Clamped to [0, 1]; NaN reads as 0.
    void set_fill_amount(float amount);

    // Resizes the object's RectTransform (added if missing) to the sprite's
    // native size from the world's SpriteCatalogue. An unknown sprite is
    // logged and changes nothing; returns whether the size was set.
    bool set_native_size();

    template <class V>
    void visit_fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("type", type);
        v("fill_method", fill_method);
        v("fill_origin", fill_origin);
        v("fill_clockwise", fill_clockwise);
        v("fill_amount", fill_amount_);
    }

  private:
    float fill_amount_ = 1.0f;
};

}  // namespace engine

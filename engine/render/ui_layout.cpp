#include "engine/render/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/fade_group.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"

namespace engine {

namespace {

float own_fade(const SceneObject& object) {
    float alpha = 1.0f;
    for (const FadeGroup* group : object.get_components<FadeGroup>()) {
        if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    return alpha;
}

void rect_of(const SceneObject& object, Vec2& min, Vec2& max) {
    const RectTransform defaults;
    const RectTransform* rect = object.get_component<RectTransform>();
    const Vec2 size = rect != nullptr ? rect->size : defaults.size;
    const Vec2 pivot = rect != nullptr ? rect->pivot : defaults.pivot;
    min = {-pivot.x * size.x, -pivot.y * size.y};
    max = {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y};
}

Affine scale_about(Vec2 centre, float s) {
    return Affine{s, 0, 0, s, centre.x * (1.0f - s), centre.y * (1.0f - s)};
}

// A layer the size of the whole canvas (an upright image at least as large
// as its reference area: a background, a panel's dimming) covers what the
// world fills beside the frame as well: the extra height of a tall phone,
// the sides left by its safe insets. It moves with its panel: while the
// panel scales or slides in, what it covers beside the frame scales and
// slides alike, as its part over the frame does.
void fill_screen(UiElement& element, const ScreenLayout& layout, const Affine& canvas_to_window) {
    if (layout.shown.size == layout.viewport.size) return;  // nothing beside the frame to fill
    const Image* image = element.object->get_component<Image>();
    if (image == nullptr || !image->enabled()) return;
    const Affine& m = element.local_to_window;
    if (std::abs(m.b) > 1e-4f || std::abs(m.c) > 1e-4f || m.a == 0.0f || m.d == 0.0f) return;
    const Vec2 reference = element.canvas->reference_resolution;
    const Vec2 size = element.rect_max - element.rect_min;
    if (size.x < reference.x * 0.99f || size.y < reference.y * 0.99f) return;
    auto window_rect = [](const Affine& to_window, Vec2 low, Vec2 high) {
        const Vec2 p = to_window.apply(Vec3(low)).xy();
        const Vec2 q = to_window.apply(Vec3(high)).xy();
        return PixelRect{{std::min(p.x, q.x), std::min(p.y, q.y)},
                         {std::abs(q.x - p.x), std::abs(q.y - p.y)}};
    };
    // The reference area as the canvas puts it on the window, and as this
    // layer's middle stands now: the second is the first moved and scaled
    // by whatever animates the layer, and so is the shown area around it.
    const PixelRect rest = window_rect(canvas_to_window, {0.0f, 0.0f}, reference);
    const Vec2 middle = (element.rect_min + element.rect_max) * 0.5f;
    const PixelRect now = window_rect(m, middle - reference * 0.5f, middle + reference * 0.5f);
    if (!(rest.size.x > 0.0f) || !(rest.size.y > 0.0f)) return;
    const Vec2 k{now.size.x / rest.size.x, now.size.y / rest.size.y};
    auto moved = [&](Vec2 p) {
        return Vec2{now.position.x + (p.x - rest.position.x) * k.x,
                    now.position.y + (p.y - rest.position.y) * k.y};
    };
    const PixelRect own = window_rect(m, element.rect_min, element.rect_max);
    const Vec2 low = moved(layout.shown.position);
    const Vec2 high = moved(layout.shown.position + layout.shown.size);
    const Vec2 grown_low{std::min(own.position.x, low.x), std::min(own.position.y, low.y)};
    const Vec2 grown_high{std::max(own.position.x + own.size.x, high.x),
                          std::max(own.position.y + own.size.y, high.y)};
    constexpr float kGrows = 0.5f;  // window pixels
    if (own.position.x - grown_low.x < kGrows && own.position.y - grown_low.y < kGrows &&
        grown_high.x - (own.position.x + own.size.x) < kGrows &&
        grown_high.y - (own.position.y + own.size.y) < kGrows)
        return;
    const Affine back = m.inverse();
    const Vec2 a = back.apply(Vec3(grown_low)).xy();
    const Vec2 b = back.apply(Vec3(grown_high)).xy();
    element.rect_min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    element.rect_max = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct CanvasRoot {
    const Canvas* canvas;
    std::size_t scene_order;
};

}  // namespace

float group_alpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o != nullptr; o = o->transform().parent()) alpha *= own_fade(*o);
    return alpha;
}

std::vector<UiElement> lay_out_ui(const World& world, const ScreenLayout& layout, const Button* pressed) {
    std::vector<CanvasRoot> roots;
    world.visit_objects([&](const SceneObject& object) {
        if (!object.active_in_hierarchy()) return false;
        if (const Canvas* canvas = object.get_component<Canvas>(); canvas != nullptr && canvas->enabled()) {
            roots.push_back({canvas, roots.size()});
        }
        return true;
    });
    std::stable_sort(roots.begin(), roots.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
        if (a.canvas->sorting_layer != b.canvas->sorting_layer)
            return a.canvas->sorting_layer < b.canvas->sorting_layer;
        return a.canvas->sorting_order < b.canvas->sorting_order;
    });

    std::vector<UiElement> elements;
    for (std::size_t rank = 0; rank < roots.size(); ++rank) {
        const Canvas& canvas = *roots[rank].canvas;
        const SceneObject& root = canvas.object();
        const Affine to_window = canvas_to_window(CanvasPlacement::of(canvas, layout.game_screen), layout);
        const Affine world_to_canvas = root.transform().local_to_world().inverse();
        float above_alpha = 1.0f;
        if (const SceneObject* parent = root.transform().parent()) above_alpha = group_alpha(*parent);

        // Walked by hand rather than with visit_subtree: a pressed button
        // changes the placement of everything below it.
        struct Frame {
            const SceneObject* object;
            float alpha;   // of the parent
            Affine press;  // the pressed look of a button above, in canvas units
        };
        std::vector<Frame> stack{{&root, above_alpha, Affine{}}};
        while (!stack.empty()) {
            const Frame frame = stack.back();
            stack.pop_back();
            const SceneObject& object = *frame.object;
            if (!object.active_self()) continue;
            if (&object != &root) {
                if (const Canvas* inner = object.get_component<Canvas>();
                    inner != nullptr && inner->enabled())
                    continue;  // drawn as a canvas of its own
            }
            UiElement element;
            element.object = &object;
            element.canvas = &canvas;
            element.canvas_rank = static_cast<int>(rank);
            element.group_alpha = frame.alpha * own_fade(object);
            rect_of(object, element.rect_min, element.rect_max);
            element.screen_rect_min = element.rect_min;
            element.screen_rect_max = element.rect_max;
            const Affine in_canvas = world_to_canvas * object.transform().local_to_world();
            Affine press = frame.press;
            if (pressed != nullptr && &pressed->object() == &object) {
                const Vec3 centre = in_canvas.apply(Vec3((element.rect_min + element.rect_max) * 0.5f));
                press = press * scale_about(centre.xy(), kPressedButtonScale);
            }
            element.local_to_window = to_window * press * in_canvas;
            fill_screen(element, layout, to_window);
            elements.push_back(element);

            const auto& children = object.transform().children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if (const SceneObject* child = it->get())
                    stack.push_back({child, element.group_alpha, press});
            }
        }
    }
    return elements;
}

bool element_contains(const UiElement& element, Vec2 window_point) {
    const Vec3 local = element.local_to_window.inverse().apply(Vec3(window_point));
    return local.x >= element.rect_min.x && local.x <= element.rect_max.x && local.y >= element.rect_min.y &&
           local.y <= element.rect_max.y;
}

std::optional<Vec2> ui_centre_of(const World& world, const ScreenLayout& layout, const SceneObject& object) {
    for (const UiElement& element : lay_out_ui(world, layout, nullptr)) {
        if (element.object != &object) continue;
        return element.local_to_window.apply(Vec3((element.rect_min + element.rect_max) * 0.5f)).xy();
    }
    return std::nullopt;
}

}  // namespace engine

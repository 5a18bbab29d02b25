#include "engine/render/ui_layout.h"

#include <algorithm>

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

// A layer over the whole game screen (an upright image covering the
// viewport) covers what the world fills beside it as well: the extra height
// of a tall phone, the sides left by its safe insets.
void fill_screen(UiElement& element, const ScreenLayout& layout) {
    const Image* image = element.object->get_component<Image>();
    if (image == nullptr || !image->enabled()) return;
    grow_over_shown(element.local_to_window, layout, element.rect_min, element.rect_max);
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
            fill_screen(element, layout);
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

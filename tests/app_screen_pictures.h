#pragma once

// Screens of the game drawn in-process by the app's own off-screen game
// (launch, script player, draw list, SDL painter), and what hiding one
// object at a time changes in them: enough to tell whether a thing is drawn
// where the game has put it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "frontends/desktop/offscreen_game.h"

namespace test_support {

inline constexpr int kShotWidth = 540;
inline constexpr int kShotHeight = 960;

// A box of window pixels, both corners included; empty until a pixel is added.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;

    bool empty() const { return right < left; }
    void add(int x, int y) {
        if (empty()) {
            left = right = x;
            top = bottom = y;
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    bool contains(engine::Vec2 p, float margin) const {
        return !empty() && p.x >= static_cast<float>(left) - margin &&
               p.x <= static_cast<float>(right) + margin && p.y >= static_cast<float>(top) - margin &&
               p.y <= static_cast<float>(bottom) + margin;
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

using Pixels = std::vector<std::uint32_t>;  // ARGB, row by row from the top

inline int channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xffu);
}

// Whether a pixel shows `colour` (antialiased edges and rounding allowed for).
inline bool shows(std::uint32_t argb, engine::Color colour) {
    auto near = [](int value, float wanted) {
        return std::abs(value - static_cast<int>(wanted * 255.0f)) <= 24;
    };
    return near(channel(argb, 16), colour.r) && near(channel(argb, 8), colour.g) &&
           near(channel(argb, 0), colour.b);
}

// What one object adds to a screen: the picture drawn without it, compared.
struct Probe {
    std::string path;
    engine::Vec2 world_at;  // the object's position: world units, or canvas units for a UI element
    engine::Vec2 expected;  // the window pixel that shows that position
    float reach = 0.0f;     // how far from it, in window pixels, the object may still draw
    // A UI element with a RectTransform: its rectangle in the window.
    std::optional<engine::PixelRect> rect;
    long changed = 0;  // pixels that differ without it
    PixelBox changed_box;
    // A text: pixels of its colours inside its rectangle, with and without it.
    bool text = false;
    long text_pixels = 0;
    long text_pixels_without = 0;
};

struct Screen {
    Pixels pixels;
    std::vector<Probe> probes;

    const Probe& probe(const std::string& path) const {
        for (const Probe& p : probes)
            if (p.path == path) return p;
        throw std::out_of_range("no probe " + path);
    }
};

// Where a thing of the world at `at` appears in the window, through the main camera and the screen layout.
inline engine::Vec2 window_point(const engine::World& world, const engine::ScreenLayout& layout,
                                 engine::Vec2 at) {
    const engine::Camera* camera = world.main_camera();
    if (camera == nullptr) throw std::runtime_error("no main camera");
    return layout.game_to_window(camera->world_to_screen_point({at.x, at.y, 0.0f}));
}

// Draws the game's frame, then once without each of `paths` (the object and
// everything below it). A path's expected place is its object's position:
// for a world object through the camera, for a UI element through its canvas.
class ScreenCapture {
  public:
    ScreenCapture(quillon_app::OffscreenGame& game, quillon_app::OffscreenCanvas& canvas)
        : game_(game), canvas_(canvas) {}

    Screen take(const std::vector<std::string>& paths) {
        Screen screen;
        const engine::DrawList list = game_.picture();
        canvas_.paint(list);
        screen.pixels = canvas_.pixels();
        for (const std::string& path : paths) screen.probes.push_back(probe(list, screen.pixels, path));
        return screen;
    }

  private:
    engine::ScreenLayout layout() const {
        return engine::ScreenLayout::fit(canvas_.size(), game_.world().screen_size());
    }

    Probe probe(const engine::DrawList& list, const Pixels& full, const std::string& path) {
        engine::World& world = game_.world();
        const engine::SceneObject* object = world.find(path);
        if (object == nullptr) throw std::runtime_error("no shown object " + path);
        Probe probe;
        probe.path = path;
        engine::DrawList without = list;
        std::erase_if(without.items,
                      [&](const engine::DrawItem& item) { return below(item.source.get(), object); });
        canvas_.paint(without);
        const Pixels hidden = canvas_.pixels();
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (full[i] == hidden[i]) continue;
            ++probe.changed;
            probe.changed_box.add(static_cast<int>(i % kShotWidth), static_cast<int>(i / kShotWidth));
        }
        const engine::ScreenLayout layout = this->layout();
        const engine::Vec3 position = object->transform().position();
        probe.world_at = position.xy();
        if (const auto* canvas = object->get_component_in_parent<engine::Canvas>()) {
            place_on_canvas(*object, *canvas, layout, full, hidden, probe);
        } else {
            probe.expected = window_point(world, layout, position.xy());
            // Two world units around it: a figure with its plate, or a checkpoint with what stands on it.
            probe.reach =
                (window_point(world, layout, position.xy() + engine::Vec2{2.0f, 0.0f}) - probe.expected).x;
        }
        return probe;
    }

    static bool below(const engine::SceneObject* o, const engine::SceneObject* top) {
        for (; o != nullptr; o = o->transform().parent())
            if (o == top) return true;
        return false;
    }

    // A UI element: its rectangle (RectTransform size and pivot, the default
    // one without) under its transform, from canvas units to the window.
    void place_on_canvas(const engine::SceneObject& object, const engine::Canvas& canvas,
                         const engine::ScreenLayout& layout, const Pixels& full, const Pixels& hidden,
                         Probe& probe) const {
        const engine::RectTransform fallback;
        const auto* rect = object.get_component<engine::RectTransform>();
        const bool own_rect = rect != nullptr;
        if (rect == nullptr) rect = &fallback;
        const engine::Affine to_window = engine::canvas_to_window(
            engine::CanvasPlacement::of(canvas, game_.world().screen_size()), layout);
        const engine::Transform& root = canvas.object().transform();
        auto on_window = [&](engine::Vec2 local) {
            const engine::Vec3 world_point = object.transform().transform_point({local.x, local.y, 0.0f});
            return to_window.apply(root.inverse_transform_point(world_point)).xy();
        };
        const engine::Vec2 low{-rect->size.x * rect->pivot.x, -rect->size.y * rect->pivot.y};
        const engine::Vec2 a = on_window(low), b = on_window(low + rect->size);
        probe.expected = (a + b) * 0.5f;
        if (own_rect) {
            probe.reach = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) * 0.5f;
            probe.rect = engine::PixelRect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                           {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
        } else {
            // A figure on the canvas has no rectangle of its own: it stays within half a screen of its place.
            probe.reach = canvas_.size().x * 0.5f;
        }
        const auto* text = object.get_component<engine::Text>();
        if (text == nullptr) return;
        probe.text = true;
        std::vector<engine::Color> colours;
        for (const engine::TextRun& run : text->runs()) colours.push_back(run.color.value_or(text->color));
        const int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
        const int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
        for (int y = std::max(y0, 0); y < std::min(y1, kShotHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, kShotWidth); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kShotWidth + static_cast<std::size_t>(x);
                auto coloured = [&](std::uint32_t p) {
                    return std::any_of(colours.begin(), colours.end(),
                                       [&](engine::Color c) { return shows(p, c); });
                };
                probe.text_pixels += coloured(full[i]);
                probe.text_pixels_without += coloured(hidden[i]);
            }
        }
    }

    quillon_app::OffscreenGame& game_;
    quillon_app::OffscreenCanvas& canvas_;
};

}  // namespace test_support

/*
 * Describes the current screen as JSON lines, one per shown object. A single draw list is built
 * for the pointer's window; world lines group its items by source object, while canvas lines come
 * from the interface layout and turn to the draw list only for the extent of figures. Both kinds
 * share the same text size conversion and window pixel frame, so their rectangles can be compared
 * with each other and with press positions. No state is kept between snapshots.
 */
#include "game/content/sim_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_layout.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/sim_trace.h"

namespace Quillon {

using engine::Vec2;
using engine::json::Json;

namespace {

// Works in double, so that 12.34 is written as 12.3 and not as the longer digits of a widened
// float.
double tenths(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

std::string hex_of(engine::Color c) {
    // Exactly enough for '#', eight hex digits and the closing null, as long as each channel is a
    // byte from 0 to 255.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", engine::channel_byte(c.r),
                  engine::channel_byte(c.g), engine::channel_byte(c.b), engine::channel_byte(c.a));
    return text;
}

float uniform_scale(const engine::Affine& m) {
    // The root of the area factor: stretching by 2 one way and 8 the other gives 4. The absolute
    // value keeps a mirrored transform, whose determinant is negative, from yielding NaN.
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// The smallest upright rectangle around points, in window pixels.
struct Bounds {
    // The box starts inside out, so the first point added sets both corners, and empty() holds
    // until then. lowest() is needed for the maximum because min() of a float is a small positive
    // number.
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    void add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    bool empty() const { return min.x > max.x; }
    Json json() const {
        return Json::array({tenths(min.x), tenths(min.y), tenths(max.x - min.x), tenths(max.y - min.y)});
    }
};

// Sizes of texts: what the game's screen gives them, and what that comes to
// on the phone, where the game's screen is shown as large as fits.
class TextSizes {
  public:
    TextSizes(const engine::ScreenLayout& window, Vec2 game_screen)
        : window_scale_(window.scale),
          phone_scale_(engine::ScreenLayout::fit({kPhoneCssWidth, kPhoneCssHeight}, game_screen).scale) {}

    void add(Json& line, float window_font_pixels) const {
        // Dividing takes the window's own scale back out. With a window scale of 1.5 and a phone
        // scale of 0.5, 60 window pixels are 40 on the game's screen and 20 CSS pixels.
        const float game = window_font_pixels / window_scale_;
        line["font_px"] = tenths(game);
        line["css_px"] = tenths(game * phone_scale_);
    }

  private:
    float window_scale_;
    float phone_scale_;
};

// A world label is laid out by the painter's font, which a headless run has
// not got: its extent is estimated at a full em for every character but the
// narrow Latin ones, which take a little over half of one.
float estimated_width(const std::string& utf8, float font_pixels) {
    float ems = 0.0f;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        // A byte from 0x80 up that gets here begins a longer character. "Aé" has three bytes but
        // counts 0.6 + 1.0 = 1.6 ems, 32 pixels wide at a font size of 20.
        ems += byte < 0x80 ? 0.6f : 1.0f;
    }
    return ems * font_pixels;
}

Json line_for(const engine::SceneObject& object, const std::string& label, const char* layer) {
    return Json{{"type", "snapshot"}, {"label", label}, {"layer", layer}, {"path", object_path(object)}};
}

void add_alpha(Json& line, float alpha) {
    // A missing "alpha" means opaque. Rounding comes after the test, so 0.999 is still written, as
    // 1.0.
    if (alpha < 1.0f) line["alpha"] = std::round(static_cast<double>(alpha) * 100.0) / 100.0;
}

// The world's drawn things, grouped by the object they were drawn for, in
// the order the first of each was drawn.
std::vector<Json> world_lines(const engine::DrawList& drawn, const TextSizes& sizes,
                              const std::string& label) {
    std::vector<Json> lines;
    std::vector<Bounds> bounds;
    // Gives each object's position in both `lines` and `bounds`, which must grow together. The map
    // is ordered by address, so output order is taken from `lines` and never from it.
    std::map<const engine::SceneObject*, std::size_t> index;
    for (const engine::DrawItem& item : drawn.items) {
        const engine::SceneObject* source = item.source.get();
        if (item.layer != engine::DrawLayer::world || source == nullptr) continue;
        // lines.size() is read before the new line is pushed, so it is the index that line will
        // get.
        auto [at, added] = index.try_emplace(source, lines.size());
        if (added) {
            lines.push_back(line_for(*source, label, "world"));
            add_alpha(lines.back(), engine::group_alpha(*source));
            bounds.emplace_back();
            if (source->get_component<engine::Figure>() != nullptr) lines.back()["figure"] = true;
        }
        // These references are taken only after the push above, which may move the vectors'
        // contents. They must not be kept for the next item.
        Json& line = lines[at->second];
        Bounds& box = bounds[at->second];
        if (item.kind == engine::DrawKind::text) {
            std::string text;
            for (const engine::TextRun& run : item.text.runs) text += run.text;
            // Only the position comes from the transform: the spot where the box's origin lands,
            // with half the estimated width and half the font height on either side.
            const Vec2 centre = item.text.box_to_window.apply(engine::Vec3(Vec2{})).xy();
            const Vec2 half{estimated_width(text, item.text.font_pixels) * 0.5f,
                            item.text.font_pixels * 0.5f};
            box.add(centre - half);
            box.add(centre + half);
            line["text"] = text;
            sizes.add(line, item.text.font_pixels);
            line["color"] = hex_of(item.color);
            continue;
        }
        for (const engine::DrawVertex& v : item.polygon) box.add(v.position);
        // A figure is drawn from parts, so no one sprite is named for it. For other objects the
        // last item with a sprite decides.
        if (!item.sprite.empty() && !line.contains("figure")) line["sprite"] = item.sprite;
    }
    // Written last, because an object's later items can still widen its box.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]["rect"] = bounds[i].json();
    return lines;
}

// Disabled components do not count, and a figure counts only in screen space, since figures in the
// world are reported from the draw list.
bool shows_something(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        const engine::Component* c = component.get();
        if (dynamic_cast<const engine::Image*>(c) != nullptr ||
            dynamic_cast<const engine::Text*>(c) != nullptr ||
            dynamic_cast<const engine::Button*>(c) != nullptr ||
            dynamic_cast<const engine::Slider*>(c) != nullptr)
            return true;
        if (const auto* figure = dynamic_cast<const engine::Figure*>(c);
            figure != nullptr && figure->in_screen_space())
            return true;
    }
    return false;
}

// The walk starts at the object itself, so an object is within itself.
bool is_within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->transform().parent())
        if (o == &ancestor) return true;
    return false;
}

// Whether a press at the button's centre reaches it, as a scripted press
// asks (ScriptPlayer::press_button), and what is on top there if not.
Json button_state(const engine::Button& button, const engine::UiElement& element,
                  const engine::UiPointer& pointer) {
    // The middle is found in the element's own frame and then transformed, so it is right for a
    // turned or scaled button too.
    const Vec2 centre =
        element.local_to_window.apply(engine::Vec3((element.rect_min + element.rect_max) * 0.5f)).xy();
    const engine::PressTarget target = pointer.target_at(centre);
    // A hit on a child, such as the button's caption, counts as reaching the button. The kind is
    // tested first because target.object is only followed for an interface hit.
    const bool on_top = target.kind == engine::PressTarget::Kind::interface &&
                        (target.button == &button || is_within(*target.object, *element.object));
    Json state{{"enabled", button.is_active_and_enabled()},
               {"interactable", button.interactable},
               {"on_top", on_top}};
    if (!on_top) {
        switch (target.kind) {
            case engine::PressTarget::Kind::interface:
                state["covered_by"] = object_path(*target.object);
                break;
            case engine::PressTarget::Kind::advert:
                state["covered_by"] = "advert";
                break;
            case engine::PressTarget::Kind::outside:
                state["covered_by"] = "outside";
                break;
            case engine::PressTarget::Kind::world:
                state["covered_by"] = "world";
                break;
        }
    }
    return state;
}

// A figure on a canvas poses its parts where its rectangle says nothing of:
// its extent is that of the parts as drawn.
Bounds drawn_parts_of(const engine::DrawList& drawn, const engine::SceneObject& object) {
    Bounds box;
    for (const engine::DrawItem& item : drawn.items) {
        // Items are matched by exact source, so what child objects draw is left out.
        if (item.layer != engine::DrawLayer::ui || item.source.get() != &object) continue;
        for (const engine::DrawVertex& v : item.polygon) box.add(v.position);
    }
    return box;
}

bool has_screen_figure(const engine::SceneObject& object) {
    const auto* figure = object.get_component<engine::Figure>();
    return figure != nullptr && figure->enabled() && figure->in_screen_space();
}

std::vector<Json> canvas_lines(const engine::World& world, const engine::DrawList& drawn,
                               const engine::UiPointer& pointer, const TextSizes& sizes,
                               const std::string& label) {
    std::vector<Json> lines;
    for (const engine::UiElement& element : engine::lay_out_ui(world, pointer.layout(), nullptr)) {
        const engine::SceneObject& object = *element.object;
        if (!shows_something(object)) continue;
        Json line = line_for(object, label, "ui");
        Bounds box;
        if (has_screen_figure(object)) {
            line["figure"] = true;
            box = drawn_parts_of(drawn, object);
        } else {
            // All four corners are needed once an element is turned. For a square turned by 45
            // degrees, two opposite corners can land on one vertical line and give a width of 0.
            for (const Vec2 corner :
                 {element.rect_min, element.rect_max, Vec2{element.rect_min.x, element.rect_max.y},
                  Vec2{element.rect_max.x, element.rect_min.y}})
                box.add(element.local_to_window.apply(engine::Vec3(corner)).xy());
        }
        // A figure with no parts drawn has an empty box; its line goes out without a "rect" rather
        // than with the starting extremes.
        if (!box.empty()) line["rect"] = box.json();
        add_alpha(line, element.group_alpha);
        if (const auto* image = object.get_component<engine::Image>(); image && image->enabled()) {
            if (!image->sprite.empty())
                line["sprite"] = image->sprite;
            else
                line["fill"] = hex_of(image->color);
        }
        if (const auto* text = object.get_component<engine::Text>(); text && text->enabled()) {
            line["text"] = text->plain_text();
            // TextSizes::add expects window pixels, so the element's whole scale is applied first:
            // size 30 at a scale of 1.5 is passed as 45.
            sizes.add(line, static_cast<float>(text->font_size) * uniform_scale(element.local_to_window));
            line["color"] = hex_of(text->color);
        }
        if (const auto* button = object.get_component<engine::Button>(); button && button->enabled())
            line["button"] = button_state(*button, element, pointer);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<Json> snapshot_lines(engine::World& world, const engine::UiPointer& pointer,
                                 const std::string& label) {
    const engine::ScreenLayout layout = pointer.layout();
    const TextSizes sizes(layout, world.screen_size());
    engine::DrawOptions options;
    // The draw list must use the pointer's window size, or the rectangles of drawn items would not
    // match those laid out from pointer.layout().
    options.window_size = layout.window;
    const engine::DrawList drawn = engine::build_draw_list(world, options);
    std::vector<Json> lines = world_lines(drawn, sizes, label);
    // Canvas lines follow the world's, since later lines stand for what is drawn on top.
    for (Json& line : canvas_lines(world, drawn, pointer, sizes, label)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace Quillon

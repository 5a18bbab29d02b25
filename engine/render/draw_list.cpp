/*
 * Turns the world's current state into one flat list of sprites, rectangles and texts in window
 * pixels, in painting order. The world's components are gathered and sorted by depth, the canvases
 * follow in the order lay_out_ui gives, and the adverts come last, over both. All three share one
 * ScreenLayout, fitted when the Builder is made. Each item is built with its final polygon or text
 * box, and with colours already faded by the groups above it, so a painter needs no scene to draw
 * it.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ads/ad_mediation.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/draw_shapes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/render/ui_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace engine {

namespace {

// World sprites are drawn at this many of their pixels per world unit.
constexpr float kSpritePixelsPerUnit = 100.0f;

// A stretched backdrop's rims, as a share of the picture's shorter side.
constexpr float kBackdropRim = 0.08f;
// Growth below this share of a backdrop's side is stretched whole.
constexpr float kBackdropHair = 0.02f;

// How a pressed button darkens, on top of shrinking.
constexpr float kPressedShade = 0.85f;

constexpr Color kSliderTrack{0.16f, 0.12f, 0.10f, 0.85f};
constexpr Color kSliderFill{0.98f, 0.76f, 0.18f, 1.0f};

// Multiplies rather than replaces: a colour at alpha 0.8 in a group at 0.5 ends at 0.4.
Color faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Alpha stays as it is, so a pressed button darkens without turning see-through.
Color shaded(Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

// The square root of how much the transform enlarges an area: 2 across and 8 up give 4. The
// absolute value is needed because world y runs up and window y down, which makes the determinant
// negative. A flattened object gives 0, so callers that divide by this guard against it.
float uniform_scale(const Affine& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// Builds one frame's items; the world part is gathered, then sorted by depth.
class Builder {
  public:
    Builder(World& world, const DrawOptions& options)
        : world_(world),
          options_(options),
          catalogue_(world.service<SpriteCatalogue>()),
          layout_(ScreenLayout::fit(options.window_size, world.screen_size(), options.insets)) {}

    DrawList build() {
        DrawList list;
        list.layout = layout_;
        // Without a main camera the world is left out and the list keeps its default background;
        // canvases and adverts are still drawn.
        if (const Camera* camera = world_.main_camera()) {
            list.background = camera->background;
            // Whatever alpha the camera's colour holds, the background is made opaque.
            list.background.a = 1.0f;
            add_world(*camera, list.items);
        }
        add_ui(list.items);
        if (options_.adverts != nullptr) {
            draw_ad_overlay(lay_out_ad_overlay(*options_.adverts, layout_), layout_, list.items);
        }
        return list;
    }

  private:
    // The items of one component. Sorting moves them as a block, so the tiles of a picture or the
    // parts of a figure keep their own order and nothing from elsewhere slips between them.
    struct WorldEntry {
        float z;
        int sorting_order;
        std::size_t scene_order;
        std::vector<DrawItem> items;
    };

    // An empty name counts as no picture and does not reach the catalogue.
    std::optional<Vec2> native_size(const std::string& sprite) const {
        if (sprite.empty()) return std::nullopt;
        return catalogue_.native_size(sprite);
    }

    DrawItem sprite_item(DrawLayer layer, const SceneObject& source, const std::string& sprite, Vec2 raster,
                         std::vector<DrawVertex> polygon, Color color) const {
        DrawItem item;
        item.kind = DrawKind::sprite;
        item.layer = layer;
        item.source = source.ref();
        item.sprite = sprite;
        item.raster_size = raster;
        item.polygon = std::move(polygon);
        item.color = color;
        return item;
    }

    // ---- The world ------------------------------------------------------------

    void add_world(const Camera& camera, std::vector<DrawItem>& out) {
        // Combined once per frame; each object then puts its own local-to-world step in front, so
        // points go from local to world to window.
        const Affine to_window = layout_.world_to_window(camera);
        std::vector<WorldEntry> entries;
        world_.visit_objects([&](const SceneObject& object) {
            if (!object.active_in_hierarchy()) return false;
            const float alpha = group_alpha(object);
            const Affine local_to_window = to_window * object.transform().local_to_world();
            const float z = object.transform().position().z;
            for (const auto& component : object.components()) {
                // Sorting order starts at 0 and figures leave it there: at equal depth a figure
                // lies above sprites of order -1 and below those of order 1.
                WorldEntry entry{z, 0, entries.size(), {}};
                if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                    if (!sprite->is_active_and_enabled()) continue;
                    entry.sorting_order = sprite->sorting_order;
                    add_sprite_renderer(*sprite, local_to_window, alpha, entry.items);
                } else if (auto* figure = dynamic_cast<Figure*>(component.get())) {
                    // Figures in screen space are left to add_ui; taking them here too would draw
                    // them twice.
                    if (!figure->is_active_and_enabled() || figure->in_screen_space()) continue;
                    // Gets the world's transform, not the object's: the parts already come in
                    // world coordinates, and local_to_window would apply the object's placement a
                    // second time.
                    add_figure(*figure, to_window, alpha, DrawLayer::world, entry.items);
                } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
                    if (!label->is_active_and_enabled()) continue;
                    entry.sorting_order = label->sorting_order;
                    add_text_label(*label, local_to_window, alpha, entry.items);
                }
                // A component that draws nothing adds no entry to the sort.
                if (!entry.items.empty()) entries.push_back(std::move(entry));
            }
            return true;
        });
        // Farther first: smaller z is nearer the viewer and drawn later.
        std::stable_sort(entries.begin(), entries.end(), [](const WorldEntry& a, const WorldEntry& b) {
            // Depth outranks sorting_order: z 5 with order 9 is drawn before z 1 with order 0.
            // When both are equal, the stable sort keeps the order in which the objects were
            // visited and their components stored.
            if (a.z != b.z) return a.z > b.z;
            return a.sorting_order < b.sorting_order;
        });
        for (WorldEntry& entry : entries) {
            for (DrawItem& item : entry.items) out.push_back(std::move(item));
        }
    }

    void add_sprite_renderer(const SpriteRenderer& renderer, const Affine& to_window, float alpha,
                             std::vector<DrawItem>& out) const {
        const std::optional<Vec2> native = native_size(renderer.sprite);
        // A renderer without a known picture draws nothing, not even a plain rectangle.
        if (!native) return;
        // In world units: a picture of 200 by 100 pixels measures 2 by 1.
        const Vec2 picture = *native * (1.0f / kSpritePixelsPerUnit);
        // Simple mode takes the picture's own size and ignores `size`; the other modes fill
        // `size`.
        const Vec2 area = renderer.draw_mode == SpriteDrawMode::simple ? picture : renderer.size;
        // The pivot is the share of the area lying left of and below the object's origin. For an
        // area of 2 by 1 with pivot (0.5, 0), min is (-1, 0) and max is (1, 1): the picture stands
        // on its origin.
        const Vec2 min{-area.x * renderer.pivot.x, -area.y * renderer.pivot.y};
        const Vec2 max = min + area;
        const Color color = faded(renderer.color, alpha);
        const SceneObject& source = renderer.object();
        if (renderer.draw_mode == SpriteDrawMode::tiled) {
            // Measured from one tile's picture, not the whole area, as each tile shows the whole
            // picture.
            const Vec2 raster = drawn_size(to_window, picture);
            for (auto& tile : tile_polygons(to_window, min, max, picture, renderer.flip_x, renderer.flip_y)) {
                out.push_back(
                    sprite_item(DrawLayer::world, source, renderer.sprite, raster, std::move(tile), color));
            }
            // Tiled areas leave before the backdrop test, so they are not stretched over a taller
            // screen.
            return;
        }
        // Copies, because grow_over_shown changes what it is given, and add_backdrop needs the
        // original rectangle as well to size the rims.
        Vec2 grown_min = min;
        Vec2 grown_max = max;
        if (grow_over_shown(to_window, layout_, grown_min, grown_max)) {
            add_backdrop(renderer, to_window, {min, max}, {grown_min, grown_max}, color, out);
            return;
        }
        const UvRect uv = UvRect{}.mirrored(renderer.flip_x, renderer.flip_y);
        out.push_back(sprite_item(DrawLayer::world, source, renderer.sprite, drawn_size(to_window, area),
                                  rectangle_polygon(to_window, min, max, uv), color));
    }

    // A world picture covering the whole game screen (a level's ground) is
    // the backdrop of a taller or inset screen too: its rims (the hedge
    // round a field) stay their size at the edges of what is shown, and the
    // rest stretches between them, so the play area stays framed. A side
    // that grows by a hair (the ground a few pixels short of the view)
    // stretches whole instead.
    void add_backdrop(const SpriteRenderer& renderer, const Affine& to_window, std::pair<Vec2, Vec2> own,
                      std::pair<Vec2, Vec2> grown, Color color, std::vector<DrawItem>& out) const {
        const Vec2 area = own.second - own.first;
        // Taken from the picture's own size before growth, the same on all four sides: a ground of
        // 10 by 5 units has rims of 0.4.
        const float rim = kBackdropRim * std::min(area.x, area.y);
        struct Band {
            float from, to;        // local units
            float uv_from, uv_to;  // along the picture, 0 at its left or bottom
            bool middle;
        };
        // Splits one axis. A side of 10 with a rim of 0.4 that grows to 14 gets rims of 0.4
        // showing the outer 0.04 of the picture at each end, while the middle 0.92 is stretched
        // over the remaining 13.2.
        auto bands = [rim](float own_low, float own_high, float low, float high) {
            const float length = own_high - own_low;
            // With a side of 10, growth to less than 10.2 ends here. The single band is not marked
            // as middle, so `reach` leaves it as it is. The two axes decide separately; one may be
            // split while the other is not.
            if (high - low < length * (1.0f + kBackdropHair))
                return std::vector<Band>{{low, high, 0.0f, 1.0f, false}};
            const float f = rim / length;
            return std::vector<Band>{{low, low + rim, 0.0f, f, false},
                                     {low + rim, high - rim, f, 1.0f - f, true},
                                     {high - rim, high, 1.0f - f, 1.0f, false}};
        };
        // A stretched band reaches a window pixel under its rims, which are
        // drawn after it: the browser's soft clip edges then meet the picture,
        // not the background (only where nothing shows through).
        const float overlap = color.a >= 1.0f ? 1.0f / std::max(uniform_scale(to_window), 1e-6f) : 0.0f;
        auto reach = [overlap](Band band) {
            if (!band.middle) return band;
            // The picture coordinates move at the band's own rate, so widening it does not shift
            // what it shows. With 0.92 of the picture over 13.2 units and 50 pixels to a unit, one
            // pixel is 0.02 units and about 0.0014 of the picture.
            const float per_unit = (band.uv_to - band.uv_from) / (band.to - band.from);
            return Band{band.from - overlap, band.to + overlap, band.uv_from - overlap * per_unit,
                        band.uv_to + overlap * per_unit, true};
        };
        // Uses the size before growth, so all the pieces name the same raster of one picture.
        const Vec2 raster = drawn_size(to_window, area);
        const std::vector<Band> across = bands(own.first.x, own.second.x, grown.first.x, grown.second.x);
        const std::vector<Band> up = bands(own.first.y, own.second.y, grown.first.y, grown.second.y);
        // The most stretched pieces first, the corners last.
        for (int stretched = 2; stretched >= 0; --stretched) {
            for (const Band& bx : across) {
                for (const Band& by : up) {
                    // Counts the axes on which a piece stretches: 2 is the centre, 1 an edge, 0 a
                    // corner. With both axes split the passes draw 1, 4 and 4 pieces. With one
                    // axis whole the first pass draws none and the others draw 1 and 2.
                    if (int(bx.middle) + int(by.middle) != stretched) continue;
                    const Band x = reach(bx);
                    const Band y = reach(by);
                    // v runs down the picture.
                    UvRect uv{{x.uv_from, 1.0f - y.uv_to}, {x.uv_to, 1.0f - y.uv_from}};
                    // Mirrors by exchanging the ends: a left rim showing 0 to 0.04 now runs from 1
                    // to 0.96, so it shows the picture's right edge reversed. The rectangles
                    // themselves stay where they are.
                    if (renderer.flip_x) uv = {{1.0f - uv.min.x, uv.min.y}, {1.0f - uv.max.x, uv.max.y}};
                    if (renderer.flip_y) uv = {{uv.min.x, 1.0f - uv.min.y}, {uv.max.x, 1.0f - uv.max.y}};
                    out.push_back(
                        sprite_item(DrawLayer::world, renderer.object(), renderer.sprite, raster,
                                    rectangle_polygon(to_window, {x.from, y.from}, {x.to, y.to}, uv), color));
                }
            }
        }
    }

    // `to_window` maps the space the figure's parts come in (the world, or
    // the hierarchy of a canvas) to window pixels.
    void add_figure(Figure& figure, const Affine& to_window, float alpha, DrawLayer layer,
                    std::vector<DrawItem>& out) const {
        for (const DrawnPart& part : figure.drawn_parts()) {
            std::vector<DrawVertex> polygon;
            // Pairs with the part's corners by index, so these must run bottom left, bottom right,
            // top right, top left; v is 1 at the picture's bottom.
            const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i)
                polygon.push_back({to_window.apply(Vec3(part.corners[i])).xy(), uvs[i]});
            // Measured along the edges after the transform, so a turned part keeps its true size:
            // a lower edge that runs 30 across and 40 down is 50 pixels wide.
            const Vec2 raster{(polygon[1].position - polygon[0].position).length(),
                              (polygon[3].position - polygon[0].position).length()};
            out.push_back(sprite_item(layer, figure.object(), std::string(part.sprite), raster,
                                      std::move(polygon), faded(part.tint, alpha)));
        }
    }

    void add_text_label(const TextLabel& label, const Affine& to_window, float alpha,
                        std::vector<DrawItem>& out) const {
        if (label.text.empty()) return;
        const float px_per_unit = uniform_scale(to_window);
        // Written as a negation so that NaN is refused along with 0; the scale is a divisor
        // further down.
        if (!(px_per_unit > 0.0f)) return;
        DrawItem item;
        item.kind = DrawKind::text;
        item.layer = DrawLayer::world;
        item.source = label.object().ref();
        item.color = faded(label.color, alpha);
        item.text.runs = {{label.text, item.color}};
        // The font size carries the scale, 0.5 units at 80 pixels per unit making 40, and the box
        // transform divides the same scale out again. Otherwise the text would be enlarged twice.
        item.text.font_pixels = label.character_size * px_per_unit;
        item.text.alignment = TextAlignment::middle_center;
        item.text.outline = true;
        // Box pixels run down the screen; the label's own space runs up.
        item.text.box_to_window = to_window * Affine{1.0f / px_per_unit, 0, 0, -1.0f / px_per_unit, 0, 0};
        out.push_back(std::move(item));
    }

    // ---- The canvases -----------------------------------------------------------

    void add_ui(std::vector<DrawItem>& out) const {
        for (const UiElement& element : lay_out_ui(world_, layout_, options_.pressed)) {
            const SceneObject& object = *element.object;
            const Button* button = object.get_component<Button>();
            // The null test matters: with nothing pressed, options_.pressed is null too, and each
            // object without a button would match it and be darkened.
            const bool pressed = button != nullptr && button == options_.pressed;
            for (const auto& component : object.components()) {
                if (!component->enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                    add_image(*image, element, pressed, out);
                } else if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
                    add_slider(*slider, element, out);
                } else if (auto* figure = dynamic_cast<Figure*>(component.get())) {
                    // The counterpart of the test in add_world, so that a figure is drawn by one
                    // of the two passes only.
                    if (!figure->in_screen_space()) continue;
                    // The parts come in the space of the canvas hierarchy, while the element's
                    // transform starts from the object's own space. The inverse first brings them
                    // back to the object, and the element then places them in the window.
                    const Affine parts_to_window =
                        element.local_to_window * object.transform().local_to_world().inverse();
                    add_figure(*figure, parts_to_window, element.group_alpha, DrawLayer::ui, out);
                } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                    add_text(*text, element, out);
                }
            }
        }
    }

    void add_image(const Image& image, const UiElement& e, bool pressed, std::vector<DrawItem>& out) const {
        Color color = faded(image.color, e.group_alpha);
        if (pressed) color = shaded(color, kPressedShade);
        // Fully transparent images add no item.
        if (color.a <= 0.0f) return;
        const SceneObject& source = image.object();
        const Affine& m = e.local_to_window;
        const Vec2 size = e.rect_max - e.rect_min;
        const std::optional<Vec2> native = native_size(image.sprite);
        // An image with no sprite name is a plain rectangle in its colour, cut by the fill
        // settings when it is of the filled type.
        if (image.sprite.empty() || !native) {
            if (!image.sprite.empty()) return;  // a picture nobody knows is not a plain rectangle
            DrawItem item;
            item.kind = DrawKind::rectangle;
            item.layer = DrawLayer::ui;
            item.source = source.ref();
            item.color = color;
            item.polygon = image.type == ImageType::filled
                               ? fill_polygon(m, e.rect_min, e.rect_max, image.fill_method, image.fill_origin,
                                              image.fill_clockwise, image.fill_amount())
                               : rectangle_polygon(m, e.rect_min, e.rect_max);
            // A fill that leaves no shape adds no item.
            if (!item.polygon.empty()) out.push_back(std::move(item));
            return;
        }
        const Vec2 raster = drawn_size(m, size);
        switch (image.type) {
            case ImageType::tiled:
                // One picture pixel counts as one canvas unit here, so a 64 by 64 picture repeats
                // every 64 units; world tiles are divided by kSpritePixelsPerUnit first.
                for (auto& tile : tile_polygons(m, e.rect_min, e.rect_max, *native)) {
                    out.push_back(sprite_item(DrawLayer::ui, source, image.sprite, drawn_size(m, *native),
                                              std::move(tile), color));
                }
                return;
            case ImageType::filled: {
                auto polygon = fill_polygon(m, e.rect_min, e.rect_max, image.fill_method, image.fill_origin,
                                            image.fill_clockwise, image.fill_amount());
                if (!polygon.empty())
                    out.push_back(
                        sprite_item(DrawLayer::ui, source, image.sprite, raster, std::move(polygon), color));
                return;
            }
            case ImageType::simple:
            // Sliced images are drawn as simple ones: the whole picture over the whole rectangle,
            // borders stretched along with the rest.
            case ImageType::sliced:
                if (e.fills_screen()) {
                    add_covering_picture(image, e, color, out);
                    return;
                }
                out.push_back(sprite_item(DrawLayer::ui, source, image.sprite, raster,
                                          rectangle_polygon(m, e.rect_min, e.rect_max), color));
                return;
        }
    }

    // A full-screen picture stretched over more than the game screen keeps
    // its shape: it grows evenly about its middle until it covers the
    // stretched rectangle, and shows the part of it inside.
    void add_covering_picture(const Image& image, const UiElement& e, Color color,
                              std::vector<DrawItem>& out) const {
        const Vec2 size = e.screen_rect_max - e.screen_rect_min;
        // Both sides are divisors below, so an empty or NaN rectangle draws nothing.
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
        const Vec2 middle = (e.screen_rect_min + e.screen_rect_max) * 0.5f;
        // Each side is measured from the middle on its own, since the rectangle may reach further
        // one way than the other, and the largest need wins. A game screen of 100 by 200 whose
        // rectangle reaches 50 further at top and bottom needs 2 * 150 / 200 = 1.5. The 1.0 keeps
        // the picture from shrinking.
        const float grow = std::max(
            {1.0f, 2.0f * (middle.x - e.rect_min.x) / size.x, 2.0f * (e.rect_max.x - middle.x) / size.x,
             2.0f * (middle.y - e.rect_min.y) / size.y, 2.0f * (e.rect_max.y - middle.y) / size.y});
        const Vec2 picture = size * grow;
        // In that example the picture is 150 by 300 and starts 25 left of the rectangle, so u runs
        // from 25/150 to 125/150 while v covers the full 0 to 1.
        const Vec2 low = middle - picture * 0.5f;
        // v runs down the picture: its top is the rectangle's max.y.
        const UvRect uv{{(e.rect_min.x - low.x) / picture.x, (low.y + picture.y - e.rect_max.y) / picture.y},
                        {(e.rect_max.x - low.x) / picture.x, (low.y + picture.y - e.rect_min.y) / picture.y}};
        // The raster is that of the whole grown picture, though only the part inside the rectangle
        // is shown.
        out.push_back(sprite_item(DrawLayer::ui, image.object(), image.sprite,
                                  drawn_size(e.local_to_window, picture),
                                  rectangle_polygon(e.local_to_window, e.rect_min, e.rect_max, uv), color));
    }

    // A slider has no pictures of its own here: a track and a fill up to its value.
    void add_slider(const Slider& slider, const UiElement& e, std::vector<DrawItem>& out) const {
        auto rectangle = [&](Vec2 min, Vec2 max, Color color) {
            DrawItem item;
            item.kind = DrawKind::rectangle;
            item.layer = DrawLayer::ui;
            item.source = slider.object().ref();
            item.color = faded(color, e.group_alpha);
            item.polygon = rectangle_polygon(e.local_to_window, min, max);
            out.push_back(std::move(item));
        };
        // The track goes first, since the fill lies on top of it.
        rectangle(e.rect_min, e.rect_max, kSliderTrack);
        const float value = std::clamp(slider.normalized_value(), 0.0f, 1.0f);
        // At zero only the track is drawn; an empty fill would be a rectangle without width.
        if (value <= 0.0f) return;
        // An even margin of 12% of the shorter side: a slider of 200 by 20 gets 2.4 all round.
        const float inset = std::min(e.rect_max.y - e.rect_min.y, e.rect_max.x - e.rect_min.x) * 0.12f;
        const Vec2 min{e.rect_min.x + inset, e.rect_min.y + inset};
        const Vec2 max{e.rect_max.x - inset, e.rect_max.y - inset};
        // The value is a share of the width inside the margins: at 0.5 that slider's fill runs
        // from 2.4 to 100, half of 195.2.
        rectangle(min, {min.x + (max.x - min.x) * value, max.y}, kSliderFill);
    }

    void add_text(const Text& text, const UiElement& e, std::vector<DrawItem>& out) const {
        std::vector<TextRun> runs = text.runs();
        // Text without runs adds no item.
        if (runs.empty()) return;
        const float s = uniform_scale(e.local_to_window);
        if (!(s > 0.0f)) return;
        // A run without a colour of its own takes the text's, and both kinds fade with the group.
        // After this each run carries its final colour.
        for (TextRun& run : runs) run.color = faded(run.color.value_or(text.color), e.group_alpha);
        DrawItem item;
        item.kind = DrawKind::text;
        item.layer = DrawLayer::ui;
        item.source = text.object().ref();
        item.color = faded(text.color, e.group_alpha);
        item.text.runs = std::move(runs);
        // Font and box are both given in window pixels: at a scale of 1.5 a size of 24 becomes 36,
        // and a box of 200 by 50 becomes 300 by 75.
        item.text.font_pixels = static_cast<float>(text.font_size) * s;
        item.text.alignment = text.alignment;
        item.text.box_size = (e.rect_max - e.rect_min) * s;
        item.text.wrap = true;
        item.text.outline = text.outline;
        // Puts the box's origin at the rectangle's top left corner and turns y downwards. Dividing
        // by the scale undoes the enlargement above: at 1.5 the box point (300, 75) lands 200
        // right of and 50 below that corner. Rotation and skew remain in the transform.
        item.text.box_to_window =
            e.local_to_window * Affine{1.0f / s, 0, 0, -1.0f / s, e.rect_min.x, e.rect_max.y};
        out.push_back(std::move(item));
    }

    World& world_;
    // A reference to the caller's options, so a Builder must not outlive them.
    const DrawOptions& options_;
    const SpriteCatalogue& catalogue_;
    ScreenLayout layout_;
};

}  // namespace

// The Builder lasts for this one call, so its references need to hold no longer than that, and the
// layout is fitted afresh for each frame.
DrawList build_draw_list(World& world, const DrawOptions& options) {
    return Builder(world, options).build();
}

}  // namespace engine

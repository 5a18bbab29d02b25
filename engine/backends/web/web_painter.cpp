/*
 * Replays a draw list on the page's canvas through the bridge functions, in list order, so later
 * items cover earlier ones. Polygons are flattened into float arrays, and texts are laid out here
 * with widths measured by the page, then drawn segment by segment.
 */
#include "engine/backends/web/web_painter.h"

#include <array>
#include <string>
#include <vector>

#include "engine/backends/web/web_bridge.h"
#include "engine/render/text_layout.h"

namespace engine {

namespace {

// Lines of text stand this many font pixels apart, as the desktop font spaces them.
constexpr float kLineSpacing = 1.2f;

std::array<float, 4> rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

Vec2 WebPainter::prepare_canvas(SafeInsets& insets) {
    // The page fills six floats: width, height, then the insets from the top clockwise. The zeros
    // are what remains if it writes nothing.
    float size[6] = {};
    quillon_canvas_prepare(size);
    insets = {size[2], size[3], size[4], size[5]};
    return {size[0], size[1]};
}

void WebPainter::paint(const DrawList& list) {
    const auto clear = rgba(list.clear);
    const auto background = rgba(list.background);
    const PixelRect& v = list.layout.shown;
    const float shown[4] = {v.position.x, v.position.y, v.size.x, v.size.y};
    quillon_canvas_begin(clear.data(), shown, background.data());
    // One buffer serves all the items, cleared before each use, so its memory is reused.
    std::vector<float> corners;
    for (const DrawItem& item : list.items) {
        const auto color = rgba(item.color);
        switch (item.kind) {
            case DrawKind::sprite: {
                corners.clear();
                // Four floats a corner here, two for rectangles; the count passed on is of
                // corners, not floats.
                for (const DrawVertex& p : item.polygon)
                    corners.insert(corners.end(), {p.position.x, p.position.y, p.uv.x, p.uv.y});
                const float raster[2] = {item.raster_size.x, item.raster_size.y};
                quillon_canvas_sprite(item.sprite.c_str(), corners.data(),
                                      static_cast<int>(item.polygon.size()), raster, color.data());
                break;
            }
            case DrawKind::rectangle:
                corners.clear();
                for (const DrawVertex& p : item.polygon)
                    corners.insert(corners.end(), {p.position.x, p.position.y});
                quillon_canvas_fill(corners.data(), static_cast<int>(item.polygon.size()), color.data());
                break;
            case DrawKind::text:
                text(item.text);
                break;
        }
    }
    quillon_canvas_end();
}

void WebPainter::text(const DrawText& text) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!(text.font_pixels > 0.5f)) return;
    const float pixels = text.font_pixels;
    const MeasureText measure = [pixels](std::string_view s) {
        // The view need not end in a zero byte, which the C function needs, hence the copy.
        return quillon_text_width(std::string(s).c_str(), pixels);
    };
    const TextBlock laid =
        lay_out_text(text.runs, text.box_size, text.wrap, text.alignment, pixels * kLineSpacing, measure);
    const Affine& m = text.box_to_window;
    const float box[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    // At 20 font pixels lines step by 24 and glyphs sit 2 lower, so the line with i = 1 is drawn
    // at laid.offset.y + 26.
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        for (const TextSegment& segment : laid.lines[i].segments) {
            if (segment.text.empty() || !(segment.color.a > 0.0f)) continue;
            // The line's box is taller than the glyphs: they sit in its middle.
            const float at[2] = {laid.offset.x + segment.x,
                                 laid.offset.y + pixels * kLineSpacing * static_cast<float>(i) +
                                     pixels * (kLineSpacing - 1.0f) * 0.5f};
            const auto color = rgba(segment.color);
            quillon_canvas_text(segment.text.c_str(), at, pixels, color.data(), text.outline ? 1 : 0, box);
        }
    }
}

}  // namespace engine

/*
 * Lays posed figures out in a grid and writes them as one SVG text. render_sheet settles one view
 * for the whole sheet, from the options or from fit_view, and then draws each cell by mapping the
 * figure's space to sheet pixels. Fitting and drawing both pose their cells through pose_cell, so
 * the box matches what is drawn. Tint filters are collected while the body is written, which is
 * why the body is built apart and joined to the head at the end.
 */
#include "tools/figure_sheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

#include "engine/figures/figure_pose.h"

namespace figure_sheet {

namespace {

constexpr float kLabelHeight = 22.0f;  // pixels above each cell's drawing
constexpr float kMargin = 0.15f;       // world units around the fitted drawing

// A cell without an animation passes no samples, which leaves the skeleton in its rest pose. The
// identity transform keeps the corners in the rig's own space.
std::vector<engine::DrawnPart> pose_cell(const engine::Rig& rig, const SheetCell& cell) {
    std::vector<engine::AnimationSample> samples;
    if (cell.animation != nullptr) samples.push_back({cell.animation, cell.time});
    const engine::SkeletonPose pose = engine::pose_skeleton(rig, samples);
    return engine::draw_parts(rig, pose, cell.skin, engine::Affine{});
}

// One box around the parts of all cells, so every figure is drawn at the same scale and movement
// between frames can be compared.
ViewBox fit_view(const engine::Rig& rig, const std::vector<std::vector<SheetCell>>& rows) {
    // Starts inside out, the low corner at the largest float and the high one at the lowest, so
    // the first corner met replaces both.
    ViewBox box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    bool any = false;
    for (const auto& row : rows) {
        for (const SheetCell& cell : row) {
            for (const engine::DrawnPart& part : pose_cell(rig, cell)) {
                for (const engine::Vec2& corner : part.corners) {
                    box.low = {std::min(box.low.x, corner.x), std::min(box.low.y, corner.y)};
                    box.high = {std::max(box.high.x, corner.x), std::max(box.high.y, corner.y)};
                    any = true;
                }
            }
        }
    }
    // With nothing drawn the box would still be inside out and give negative sizes, so a unit
    // square standing on the ground is used.
    if (!any) return {{-0.5f, 0.0f}, {0.5f, 1.0f}};
    // Always show the ground and the origin, so that a figure's footing reads.
    box.low = {std::min(box.low.x, 0.0f) - kMargin, std::min(box.low.y, 0.0f) - kMargin};
    // Corners from (-0.4, 0.1) to (0.6, 1.8) give a box from (-0.55, -0.15) to (0.75, 1.95): the
    // low y is first pulled down to the ground, then the margin is added.
    box.high = {std::max(box.high.x, 0.0f) + kMargin, std::max(box.high.y, 0.0f) + kMargin};
    return box;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// Goes through the text once, so the ampersands it adds are not escaped again. Quotes stay as they
// are, which is enough for text between tags but not for an attribute's value.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Clamped before scaling, so the result is 0 to 255 and fits two hex digits; 0.5 becomes 127.5 and
// rounds to 128.
int channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A filter that multiplies colours by the tint, as the renderers do.
std::string tint_id(engine::Color tint, std::map<std::string, std::string>& filters) {
    char id[16];
    std::snprintf(id, sizeof id, "tint%02x%02x%02x", channel(tint.r), channel(tint.g), channel(tint.b));
    // Tints that round to the same bytes share one filter, built from the first of them.
    if (!filters.contains(id)) {
        // The matrix scales red, green and blue and passes alpha through, as the part's opacity is
        // set on its group. Without the sRGB setting SVG filters work in linear light, and the
        // product would come out differently.
        filters[id] = "<filter id=\"" + std::string(id) +
                      "\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"matrix\" values=\"" +
                      number(tint.r) + " 0 0 0 0 0 " + number(tint.g) + " 0 0 0 0 0 " + number(tint.b) +
                      " 0 0 0 0 0 1 0\"/></filter>";
    }
    return id;
}

}  // namespace

std::string render_sheet(const engine::Rig& rig, const std::vector<std::vector<SheetCell>>& rows,
                         SpriteFolder& sprites, const SheetOptions& options) {
    const ViewBox view = options.view.value_or(fit_view(rig, rows));
    const float ppu = options.pixels_per_unit;
    // A view 1.3 wide and 2.1 high at 200 pixels per unit gives cells of 260 by 442 pixels, 22 of
    // them for the label.
    const float cell_w = (view.high.x - view.low.x) * ppu;
    const float cell_h = (view.high.y - view.low.y) * ppu + kLabelHeight;
    std::size_t columns = 1;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    const float sheet_w = cell_w * static_cast<float>(columns);
    // At least one row high, so a rig without animations still gives a valid, empty sheet.
    const float sheet_h = cell_h * static_cast<float>(std::max<std::size_t>(rows.size(), 1));

    std::map<std::string, std::string> filters;
    std::ostringstream body;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            const float left = cell_w * static_cast<float>(c);
            const float top = cell_h * static_cast<float>(r);
            // Figure space (y up) to sheet pixels (y down) for this cell.
            const auto to_sheet = [&](engine::Vec2 p) {
                // y is measured down from the top of the view. With a view from (-0.55, -0.15) to
                // (0.75, 1.95) at 200 pixels per unit, the origin lands 110 pixels right of the
                // cell's left edge and 412 below its top.
                return engine::Vec2{left + (p.x - view.low.x) * ppu,
                                    top + kLabelHeight + (view.high.y - p.y) * ppu};
            };
            const engine::Vec2 origin = to_sheet({0.0f, 0.0f});
            body << "<rect x=\"" << number(left) << "\" y=\"" << number(top) << "\" width=\""
                 << number(cell_w) << "\" height=\"" << number(cell_h)
                 << "\" fill=\"#eef3f6\" stroke=\"#9aa8b4\"/>\n";
            body << "<line x1=\"" << number(left) << "\" y1=\"" << number(origin.y) << "\" x2=\""
                 << number(left + cell_w) << "\" y2=\"" << number(origin.y)
                 << "\" stroke=\"#7fa36a\" stroke-width=\"2\"/>\n";
            body << "<circle cx=\"" << number(origin.x) << "\" cy=\"" << number(origin.y)
                 << "\" r=\"3\" fill=\"#d04040\"/>\n";
            body << "<text x=\"" << number(left + 4) << "\" y=\"" << number(top + 16)
                 << "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#33414d\">" << escape(cell.label)
                 << "</text>\n";
            for (const engine::DrawnPart& part : pose_cell(rig, cell)) {
                const auto& sprite = sprites.sprite(std::string(part.sprite));
                // A part without its picture is left out and the drawing goes on; the caller
                // learns of it from the sprite folder's errors.
                if (!sprite) continue;
                // The unit square of the sprite (x right, y down) onto the quad.
                const engine::Vec2 tl = to_sheet(part.corners[3]);
                const engine::Vec2 tr = to_sheet(part.corners[2]);
                const engine::Vec2 bl = to_sheet(part.corners[0]);
                body << "<g opacity=\"" << number(part.tint.a) << "\"";
                if (part.tint.r < 1.0f || part.tint.g < 1.0f || part.tint.b < 1.0f)
                    body << " filter=\"url(#" << tint_id(part.tint, filters) << ")\"";
                // The matrix holds the image of the x edge, that of the y edge, and the top left
                // corner. The inner svg stretches the sprite's view box over the unit square,
                // whatever its proportions, and clips what lies outside.
                body << "><g transform=\"matrix(" << number(tr.x - tl.x) << ' ' << number(tr.y - tl.y) << ' '
                     << number(bl.x - tl.x) << ' ' << number(bl.y - tl.y) << ' ' << number(tl.x) << ' '
                     << number(tl.y) << ")\"><svg x=\"0\" y=\"0\" width=\"1\" height=\"1\" viewBox=\""
                     << sprite->view_box << "\" preserveAspectRatio=\"none\" overflow=\"hidden\">"
                     << sprite->content << "</svg></g></g>\n";
            }
        }
    }

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << number(sheet_w) << "\" height=\"" << number(sheet_h) << "\" viewBox=\"0 0 " << number(sheet_w)
        << ' ' << number(sheet_h) << "\">\n<defs>";
    // The map is ordered by id, so the same sheet gives the same text on every run.
    for (const auto& [id, filter] : filters) out << filter;
    out << "</defs>\n" << body.str() << "</svg>\n";
    return out.str();
}

}  // namespace figure_sheet

#include "engine/backends/sdl2/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {

SDL_Color sdl_color(Color c) {
    return {channel_byte(c.r), channel_byte(c.g), channel_byte(c.b), channel_byte(c.a)};
}

SDL_Rect whole_pixels(const PixelRect& r) {
    return {static_cast<int>(std::lround(r.position.x)), static_cast<int>(std::lround(r.position.y)),
            static_cast<int>(std::lround(r.size.x)), static_cast<int>(std::lround(r.size.y))};
}

// Whether a textured quad lies on the pixel axes with its picture turned a
// quarter (u running up or down the screen). SDL's software renderer draws a
// two-triangle quad on the axes as a stretched copy that keeps the picture
// upright, so such a quad must reach it as separate triangles.
bool turned_on_axes(const std::vector<DrawVertex>& p) {
    if (p.size() != 4) return false;
    constexpr float kEps = 1e-3f;
    auto turned_edge = [&](const DrawVertex& a, const DrawVertex& b) {
        const Vec2 d = b.position - a.position;
        const Vec2 duv = b.uv - a.uv;
        if (std::abs(d.x) < kEps) return std::abs(duv.x) > kEps;  // up the screen, across the picture
        if (std::abs(d.y) < kEps) return std::abs(duv.y) > kEps;
        return false;
    };
    auto on_axes = [&](const DrawVertex& a, const DrawVertex& b) {
        const Vec2 d = b.position - a.position;
        return std::abs(d.x) < kEps || std::abs(d.y) < kEps;
    };
    return on_axes(p[0], p[1]) && on_axes(p[1], p[2]) && (turned_edge(p[0], p[1]) || turned_edge(p[1], p[2]));
}

// A quad that is an upright rectangle, plain or showing the whole picture
// (perhaps mirrored). SDL fills and copies those as rectangles, which its
// software renderer (the screenshots', and a window's without a GPU) does
// several times faster than it takes them as triangles; anything else is
// drawn as triangles.
struct UprightCopy {
    SDL_FRect rect;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

std::optional<UprightCopy> upright_copy(const std::vector<DrawVertex>& polygon, bool textured) {
    constexpr float kPixel = 0.01f, kUv = 1e-4f;
    if (polygon.size() != 4) return std::nullopt;
    float left = polygon[0].position.x, right = left, top = polygon[0].position.y, bottom = top;
    for (const DrawVertex& v : polygon) {
        left = std::min(left, v.position.x), right = std::max(right, v.position.x);
        top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    if (right - left < kPixel || bottom - top < kPixel) return std::nullopt;
    // The u of the left edge and the v of the top edge, once seen.
    float left_u = -1.0f, top_v = -1.0f;
    int corners = 0;
    for (const DrawVertex& v : polygon) {
        const bool at_left = std::abs(v.position.x - left) < kPixel,
                   at_top = std::abs(v.position.y - top) < kPixel;
        if (!at_left && std::abs(v.position.x - right) >= kPixel) return std::nullopt;
        if (!at_top && std::abs(v.position.y - bottom) >= kPixel) return std::nullopt;
        corners |= 1 << ((at_left ? 0 : 1) + (at_top ? 0 : 2));
        if (!textured) continue;
        const bool u_edge = std::abs(v.uv.x) < kUv || std::abs(v.uv.x - 1.0f) < kUv;
        const bool v_edge = std::abs(v.uv.y) < kUv || std::abs(v.uv.y - 1.0f) < kUv;
        if (!u_edge || !v_edge) return std::nullopt;
        const float u = std::round(at_left ? v.uv.x : 1.0f - v.uv.x);
        const float w = std::round(at_top ? v.uv.y : 1.0f - v.uv.y);
        if (left_u < 0.0f) left_u = u, top_v = w;
        if (u != left_u || w != top_v) return std::nullopt;
    }
    if (corners != 0b1111) return std::nullopt;
    // Edges on whole pixels, so that neighbours (a tiled road's tiles) meet
    // without a gap: SDL's software renderer cuts a fractional rectangle short.
    UprightCopy copy;
    const float x0 = std::round(left), y0 = std::round(top);
    copy.rect = {x0, y0, std::round(right) - x0, std::round(bottom) - y0};
    if (left_u == 1.0f) copy.flip = static_cast<SDL_RendererFlip>(copy.flip | SDL_FLIP_HORIZONTAL);
    if (top_v == 1.0f) copy.flip = static_cast<SDL_RendererFlip>(copy.flip | SDL_FLIP_VERTICAL);
    return copy;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const std::filesystem::path& sprite_folder,
                       const std::filesystem::path& font_file, Log& log)
    : renderer_(renderer), sprites_(renderer, sprite_folder, log), texts_(renderer, font_file) {}

void SdlPainter::fan(const std::vector<DrawVertex>& polygon, Color color, SDL_Texture* texture) {
    if (polygon.size() < 3) return;
    const SDL_Color c = sdl_color(color);
    const std::optional<UprightCopy> copy = upright_copy(polygon, texture != nullptr);
    if (copy && texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &copy->rect);
        return;
    }
    if (copy) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &copy->rect, 0.0, nullptr, copy->flip);
        // The copy has taken its tint; triangles with this texture carry theirs in their corners.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(polygon.size());
    for (const DrawVertex& v : polygon)
        vertices.push_back({{v.position.x, v.position.y}, c, {v.uv.x, v.uv.y}});
    if (texture != nullptr && turned_on_axes(polygon)) {
        for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
            const SDL_Vertex triangle[3] = {vertices[0], vertices[static_cast<std::size_t>(i)],
                                            vertices[static_cast<std::size_t>(i) + 1]};
            SDL_RenderGeometry(renderer_, texture, triangle, 3, nullptr, 0);
        }
        return;
    }
    std::vector<int> indices;
    indices.reserve((polygon.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::text(const DrawText& text) {
    const SdlTextCache::Block block = texts_.block(text);
    if (block.texture == nullptr) return;
    const Vec2 corners[4] = {{0, 0}, {block.size.x, 0}, {block.size.x, block.size.y}, {0, block.size.y}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<DrawVertex> quad;
    for (int i = 0; i < 4; ++i) {
        const Vec2 in_box = (block.offset + corners[i]) * block.scale;
        quad.push_back({text.box_to_window.apply(Vec3(in_box)).xy(), uvs[i]});
    }
    fan(quad, {1.0f, 1.0f, 1.0f, block.alpha}, block.texture);
}

void SdlPainter::paint(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color clear = sdl_color(list.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect shown = whole_pixels(list.layout.shown);
    const SDL_Color background = sdl_color(list.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_, &shown);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Nothing of the game spills into the bars.
    SDL_RenderSetClipRect(renderer_, &shown);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawKind::sprite:
                if (SDL_Texture* texture = sprites_.texture(item.sprite, item.raster_size))
                    fan(item.polygon, item.color, texture);
                break;
            case DrawKind::rectangle:
                fan(item.polygon, item.color, nullptr);
                break;
            case DrawKind::text:
                text(item.text);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    sprites_.end_frame();
    texts_.end_frame();
}

}  // namespace engine

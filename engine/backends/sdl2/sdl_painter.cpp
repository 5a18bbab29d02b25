#include "engine/backends/sdl2/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

Uint8 byte_of(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdl_color(Color c) {
    return {byte_of(c.r), byte_of(c.g), byte_of(c.b), byte_of(c.a)};
}

SDL_Rect whole_pixels(const PixelRect& r) {
    return {static_cast<int>(std::lround(r.position.x)), static_cast<int>(std::lround(r.position.y)),
            static_cast<int>(std::lround(r.size.x)), static_cast<int>(std::lround(r.size.y))};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const std::filesystem::path& sprite_folder,
                       const std::filesystem::path& font_file, Log& log)
    : renderer_(renderer), sprites_(renderer, sprite_folder, log), texts_(renderer, font_file) {}

void SdlPainter::fan(const std::vector<DrawVertex>& polygon, Color color, SDL_Texture* texture) {
    if (polygon.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(polygon.size());
    const SDL_Color c = sdl_color(color);
    for (const DrawVertex& v : polygon)
        vertices.push_back({{v.position.x, v.position.y}, c, {v.uv.x, v.uv.y}});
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
    const SDL_Rect viewport = whole_pixels(list.layout.viewport);
    const SDL_Color background = sdl_color(list.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_, &viewport);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Nothing of the game spills into the bars.
    SDL_RenderSetClipRect(renderer_, &viewport);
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

#pragma once

#include <filesystem>

#include "engine/backends/sdl2/sdl_sprite_cache.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;

namespace engine {

class Log;

// Draws draw lists with an SDL renderer (a window's, or a software one onto
// a surface for screenshots): every shape as triangles through
// SDL_RenderGeometry, sprites and texts from its caches.
class SdlPainter {
  public:
    // Throws std::runtime_error when the font cannot be opened.
    SdlPainter(SDL_Renderer* renderer, const std::filesystem::path& sprite_folder,
               const std::filesystem::path& font_file, Log& log);

    void paint(const DrawList& list);

    const SdlSpriteCache& sprites() const { return sprites_; }

  private:
    void fan(const std::vector<DrawVertex>& polygon, Color color, SDL_Texture* texture);
    void text(const DrawText& text);

    SDL_Renderer* renderer_;
    SdlSpriteCache sprites_;
    SdlTextCache texts_;
};

}  // namespace engine

#pragma once

#include <filesystem>

#include "engine/backends/sdl2/sdl_sprite_atlas.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;

namespace engine {

class Log;

// Draws draw lists with an SDL renderer (a window's, or a software one onto
// a surface for screenshots): every shape as triangles through
// SDL_RenderGeometry (upright rectangles as copies), sprites from the
// build's atlases and texts from its cache.
class SdlPainter {
  public:
    // `atlas_folder`: where the build put atlas.json and its pages. Throws
    // std::runtime_error when the atlas is missing (and, at the first text
    // drawn, when the font cannot be opened).
    SdlPainter(SDL_Renderer* renderer, const std::filesystem::path& atlas_folder,
               const std::filesystem::path& font_file, Log& log);
    // With the atlas index read already.
    SdlPainter(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlasIndex> atlas,
               const std::filesystem::path& font_file, Log& log);

    void paint(const DrawList& list);

    SdlSpriteAtlas& sprites() { return sprites_; }
    SdlTextCache& texts() { return texts_; }

  private:
    void fan(const std::vector<DrawVertex>& polygon, Color color, const AtlasPicture& picture);
    void text(const DrawText& text);

    SDL_Renderer* renderer_;
    SdlSpriteAtlas sprites_;
    SdlTextCache texts_;
};

}  // namespace engine

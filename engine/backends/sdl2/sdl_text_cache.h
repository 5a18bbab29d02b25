#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl2/sdl_text_rasterizer.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The font with Chinese glyphs: $QUILLON_FONT if set, else WenQuanYi Micro
// Hei at the path fonts-wqy-microhei puts it, else what fontconfig offers for
// Chinese. None when nothing with Chinese glyphs is there.
std::optional<std::filesystem::path> find_cjk_font();

// Texts as textures, one per laid-out block. A block is rasterised at a
// whole pixel size near the size asked for and scaled the rest of the way,
// so texts that grow in an animation make a few textures, not one per
// frame; blocks unused for a while are dropped. Alpha that every run shares
// is applied when drawing, so a fading text keeps its texture.
class SdlTextCache {
  public:
    // The font is opened when the first text is drawn, unless a rasteriser
    // was provided by then; that throws std::runtime_error when it cannot be.
    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path font_file);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    struct Block {
        SDL_Texture* texture = nullptr;
        Vec2 size;           // the texture's pixels
        Vec2 offset;         // its top-left corner in box pixels, before `scale`
        float scale = 1.0f;  // box pixels per texture pixel
        float alpha = 1.0f;  // to multiply in when drawing
    };
    // Null texture when there is nothing to draw.
    Block block(const DrawText& text);
    void end_frame();

    // A rasteriser opened elsewhere (another thread, while the window
    // opened) and texts it rasterised for the first frame: taken instead of
    // opening the font and rasterising them here. Texts not drawn in the
    // next frame are dropped.
    void provide(std::unique_ptr<SdlTextRasterizer> rasterizer, PreparedTexts texts);

  private:
    static constexpr std::uint64_t kKeepFrames = 120;
    struct Entry {
        Block block;
        std::uint64_t last_used = 0;
    };
    Block texture_of(const TextPixels& pixels);

    SDL_Renderer* renderer_;
    std::filesystem::path font_file_;
    std::unique_ptr<SdlTextRasterizer> rasterizer_;
    std::map<std::string, TextPixels> prepared_;
    std::map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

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
    // Throws std::runtime_error when the font cannot be opened.
    SdlTextCache(SDL_Renderer* renderer, const std::filesystem::path& font_file);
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

  private:
    static constexpr std::uint64_t kKeepFrames = 120;
    struct Entry {
        Block block;
        std::uint64_t last_used = 0;
    };
    Block render(const DrawText& text, int pixels, float shared_alpha);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int font_pixels_ = 0;
    std::map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

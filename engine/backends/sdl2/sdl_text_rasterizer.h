#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl2/image_files.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// How a text is rasterised: at a whole pixel size near the one asked for,
// scaled the rest of the way when drawn, with the alpha every run shares
// left out (applied when drawing). Texts with the same key make the same
// pixels.
struct TextRaster {
    std::string key;
    int pixels = 0;      // the font size rasterised at
    float scale = 1.0f;  // box pixels per rasterised pixel
    float shared_alpha = 1.0f;
};
// Nothing when the text draws nothing (transparent, or no size).
std::optional<TextRaster> text_raster(const DrawText& text);

// A laid-out text block in straight-alpha ARGB pixels.
struct TextPixels {
    ArgbImage image;  // empty when the text lays out to nothing
    Vec2 offset;      // its top-left corner in box pixels, before the scale
};

// Lays texts out and rasterises them with SDL_ttf, on no renderer: one
// thread at a time, any thread (the desktop game rasterises its first
// screen's texts while the window opens, then hands this over).
class SdlTextRasterizer {
  public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit SdlTextRasterizer(const std::filesystem::path& font_file);
    ~SdlTextRasterizer();
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    TextPixels rasterize(const DrawText& text, const TextRaster& raster);

  private:
    TTF_Font* font_ = nullptr;
    int font_pixels_ = 0;
};

// The texts of a frame rasterised ahead, by key, for SdlTextCache::provide.
using PreparedTexts = std::vector<std::pair<std::string, TextPixels>>;
PreparedTexts rasterize_texts(SdlTextRasterizer& rasterizer, const DrawList& list);

}  // namespace engine

#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;

// A sprite's picture on an atlas page: the page's texture and the
// rectangle of the picture on it, in texels.
struct AtlasPicture {
    SDL_Texture* texture = nullptr;  // null: the sprite cannot be drawn
    SDL_Rect rect{};
    Vec2 page_size;  // the page's texels, for turning the rectangle into uvs
};

// Sprite pictures from the atlases that tools/sprite_atlas rasterised at
// build time (docs/art.md): each sprite at a few scales, packed by folder
// onto pages of zstd-packed pixels. The index is read at start; a page is decoded the first
// time a picture on it is drawn, and dropped when none has been drawn for
// a while. A sprite the index lacks is logged once and draws nothing.
class SdlSpriteAtlas {
  public:
    // Throws std::runtime_error when `folder` has no readable atlas.json.
    SdlSpriteAtlas(SDL_Renderer* renderer, std::filesystem::path folder, Log& log);
    ~SdlSpriteAtlas();
    SdlSpriteAtlas(const SdlSpriteAtlas&) = delete;
    SdlSpriteAtlas& operator=(const SdlSpriteAtlas&) = delete;

    // The picture of `sprite` for drawing at about `pixels` (width, height):
    // the smallest scale at most a quarter smaller than asked, else the largest.
    AtlasPicture picture(std::string_view sprite, Vec2 pixels);

    // Call once per frame: drops pages not drawn from for `kKeepFrames` frames.
    void end_frame();

    std::size_t decoded_pages() const;
    std::size_t page_count() const { return pages_.size(); }

    // How much smaller than asked a picture may be before a larger scale is taken.
    static constexpr float kUpscaleAllowed = 1.25f;

  private:
    static constexpr std::uint64_t kKeepFrames = 300;

    struct Region {
        float scale = 1.0f;
        int page = 0;
        SDL_Rect rect{};
    };
    struct Sprite {
        Vec2 size;                    // native pixels
        std::vector<Region> regions;  // by ascending scale
    };
    struct Page {
        std::filesystem::path file;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        bool broken = false;  // could not be decoded: logged once
        std::uint64_t last_used = 0;
    };

    SDL_Texture* page_texture(Page& page);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<Page> pages_;
    std::set<std::string, std::less<>> missing_;  // sprites already reported
    std::uint64_t frame_ = 0;
};

}  // namespace engine

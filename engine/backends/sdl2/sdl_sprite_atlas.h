#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl2/image_files.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;

// The index of the atlases tools/sprite_atlas rasterised at build time
// (docs/art.md): each sprite at a few scales, packed by folder onto pages of
// zstd-packed pixels. It touches no renderer, so any thread may read it.
class SpriteAtlasIndex {
  public:
    struct Region {
        float scale = 1.0f;
        int page = 0;
        SDL_Rect rect{};  // texels on the page
    };
    struct Page {
        std::filesystem::path file;
        int width = 0;
        int height = 0;
    };

    // Throws std::runtime_error when `folder` has no readable atlas.json.
    static std::shared_ptr<const SpriteAtlasIndex> load(const std::filesystem::path& folder);

    // The region of `sprite` for drawing at about `pixels` (width, height):
    // the smallest scale at most a quarter smaller than asked, else the
    // largest. Null when the index has no such sprite.
    const Region* choose(std::string_view sprite, Vec2 pixels) const;
    const std::vector<Page>& pages() const { return pages_; }
    // The pages the sprites of `list` would be drawn from, each once.
    std::vector<int> pages_for(const DrawList& list) const;

    // How much smaller than asked a picture may be before a larger scale is taken.
    static constexpr float kUpscaleAllowed = 1.25f;

  private:
    struct Sprite {
        Vec2 size;                    // native pixels
        std::vector<Region> regions;  // by ascending scale
    };
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<Page> pages_;
};

// A sprite's picture on an atlas page: the page's texture and the
// rectangle of the picture on it, in texels.
struct AtlasPicture {
    SDL_Texture* texture = nullptr;  // null: the sprite cannot be drawn
    SDL_Rect rect{};
    Vec2 page_size;  // the page's texels, for turning the rectangle into uvs
};

// Sprite pictures from the build's atlases as textures. A page is decoded
// the first time a picture on it is drawn (unless its pixels were handed
// over decoded already), and dropped when none has been drawn for a while.
// A sprite the index lacks is logged once and draws nothing.
class SdlSpriteAtlas {
  public:
    SdlSpriteAtlas(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlasIndex> index, Log& log);
    ~SdlSpriteAtlas();
    SdlSpriteAtlas(const SdlSpriteAtlas&) = delete;
    SdlSpriteAtlas& operator=(const SdlSpriteAtlas&) = delete;

    AtlasPicture picture(std::string_view sprite, Vec2 pixels);
    // Pixels of a page decoded elsewhere (another thread, ahead of the first
    // frame): taken instead of reading the file when the page is first drawn.
    void provide(int page, ArgbImage pixels);

    // Call once per frame: drops pages not drawn from for `kKeepFrames` frames.
    void end_frame();

    std::size_t decoded_pages() const;

  private:
    static constexpr std::uint64_t kKeepFrames = 300;

    struct Page {
        SDL_Texture* texture = nullptr;
        ArgbImage provided;   // decoded ahead, until the texture is made
        bool broken = false;  // could not be decoded: logged once
        std::uint64_t last_used = 0;
    };

    SDL_Texture* page_texture(int index);

    SDL_Renderer* renderer_;
    std::shared_ptr<const SpriteAtlasIndex> index_;
    Log& log_;
    std::vector<Page> pages_;
    std::set<std::string, std::less<>> missing_;  // sprites already reported
    std::uint64_t frame_ = 0;
};

// Decodes atlas pages (no renderer needed): for handing to SdlSpriteAtlas::provide.
// A page that cannot be read is left out; drawing it later says why.
std::vector<std::pair<int, ArgbImage>> decode_atlas_pages(const SpriteAtlasIndex& index,
                                                          const std::vector<int>& pages);

}  // namespace engine

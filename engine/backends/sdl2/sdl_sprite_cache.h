#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _RsvgHandle;

namespace engine {

class Log;

// Sprite pictures as textures. Each SVG file is parsed once, when first
// drawn, and rasterised once per size bucket (steps of about 9 %, so a
// picture shown at a slightly different size reuses its texture and a
// growing one makes a handful, not one per frame). Textures unused for a
// while are dropped. A file that is missing or broken is logged once and
// draws nothing.
class SdlSpriteCache {
  public:
    SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path sprite_folder, Log& log);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    // The texture of `sprite` for drawing at about `pixels` (width, height);
    // null when the sprite cannot be drawn.
    SDL_Texture* texture(std::string_view sprite, Vec2 pixels);

    // Call once per frame: forgets textures not used for `kKeepFrames` frames.
    void end_frame();

    std::size_t texture_count() const { return textures_.size(); }

    // The bucket a size falls in: the smallest step of the series not below it.
    static int bucket(float pixels);
    static int bucket_pixels(int bucket);

  private:
    static constexpr std::uint64_t kKeepFrames = 300;

    struct Document {
        _RsvgHandle* handle = nullptr;  // null: could not be read
        double width = 0.0;
        double height = 0.0;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t last_used = 0;
    };

    Document& document(std::string_view sprite);
    SDL_Texture* rasterise(const Document& document, int width, int height);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, Document, std::less<>> documents_;
    std::map<std::pair<std::string, std::pair<int, int>>, Texture> textures_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

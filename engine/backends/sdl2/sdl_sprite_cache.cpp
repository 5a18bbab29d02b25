/*
 * Turns SVG sprites into SDL textures at stepped sizes and keeps both the parsed files and the
 * textures. A request first fetches the parsed file, parsing it if it is new, then rounds width
 * and height up to steps, and rasterises only when no texture has that name and size. Failures are
 * stored as null entries, so they are not retried on each draw. The frame counter ties the rest
 * together: a request stamps its texture with the current frame, and the end of a frame advances
 * the counter and drops stale textures. Parsed files stay until the cache is destroyed.
 */
#include "engine/backends/sdl2/sdl_sprite_cache.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kMaxSpritePixels = 4096;
// Eight steps per doubling.
constexpr double kStepsPerDoubling = 8.0;

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path sprite_folder, Log& log)
    : renderer_(renderer), folder_(std::move(sprite_folder)), log_(log) {}

// The renderer must outlive the cache, because SDL destroys a renderer's textures along with it.
SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    for (auto& [name, doc] : documents_) {
        if (doc.handle != nullptr) g_object_unref(doc.handle);
    }
}

int SdlSpriteCache::bucket(float pixels) {
    // Written as a negated comparison so that NaN lands in bucket 0 too, together with zero and
    // negative sizes.
    if (!(pixels > 1.0f)) return 0;
    const double clamped = std::min(static_cast<double>(pixels), static_cast<double>(kMaxSpritePixels));
    // For 100 pixels, log2 is about 6.64, times 8 is 53.15, so the bucket is 54, which
    // bucket_pixels turns into 108. The small subtraction keeps an exact step, such as 64 in
    // bucket 48, from being pushed up by rounding error.
    return static_cast<int>(std::ceil(std::log2(clamped) * kStepsPerDoubling - 1e-9));
}

int SdlSpriteCache::bucket_pixels(int bucket) {
    if (bucket <= 0) return 1;
    return std::clamp(static_cast<int>(std::ceil(std::exp2(bucket / kStepsPerDoubling) - 1e-6)), 1,
                      kMaxSpritePixels);
}

SdlSpriteCache::Document& SdlSpriteCache::document(std::string_view sprite) {
    // Unreadable sprites are found here as well, with a null handle, so their warning is logged
    // once.
    if (auto it = documents_.find(sprite); it != documents_.end()) return it->second;
    Document doc;
    // Sprite names are paths below the sprite folder; one that climbs out is no sprite.
    const bool safe = sprite.find("..") == std::string_view::npos && !sprite.empty() && sprite.front() != '/';
    const std::filesystem::path file = folder_ / (std::string(sprite) + ".svg");
    GError* error = nullptr;
    RsvgHandle* handle = safe ? rsvg_handle_new_from_file(file.c_str(), &error) : nullptr;
    if (handle == nullptr) {
        log_.warning("sprite \"" + std::string(sprite) + "\": cannot read " + file.string() +
                     (error != nullptr ? std::string(": ") + error->message : std::string()));
        if (error != nullptr) g_error_free(error);
    } else {
        gdouble width = 0.0, height = 0.0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0.0 ||
            height <= 0.0) {
            log_.warning("sprite \"" + std::string(sprite) + "\": " + file.string() +
                         " has no width and height in pixels");
            // The size is a divisor in rasterise(), so a document without a positive one is
            // treated like an unreadable file. The handle is released here because no entry will
            // own it.
            g_object_unref(handle);
            handle = nullptr;
        } else {
            doc = {handle, width, height};
        }
    }
    // Map entries do not move when others are added, so the returned reference stays valid as more
    // sprites are loaded.
    return documents_.emplace(std::string(sprite), doc).first->second;
}

SDL_Texture* SdlSpriteCache::rasterise(const Document& doc, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Stretched to the size asked for: drawn sizes stretch the picture.
    cairo_scale(cr, width / doc.width, height / doc.height);
    // The viewport is in the document's own units; the scale set above maps it onto the whole
    // surface. A 50 by 100 document at 108 by 108 is scaled by 2.16 across and 1.08 down.
    const RsvgRectangle viewport{0.0, 0.0, doc.width, doc.height};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(doc.handle, cr, &viewport, &error);
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);

    SDL_Texture* texture = nullptr;
    if (drawn) {
        // Cairo keeps colours premultiplied by alpha; SDL's blending wants them straight.
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                const std::uint32_t a = p >> 24;
                // Fully transparent pixels stay 0, which also keeps the division below from seeing
                // a zero alpha.
                std::uint32_t out = 0;
                if (a == 255) {
                    out = p;
                } else if (a > 0) {
                    auto straight = [a](std::uint32_t c) {
                        // Adding half of the alpha rounds to nearest: with a = 128 and c = 64, (64
                        // * 255 + 64) / 128 gives 128. The cap keeps a channel from spilling into
                        // its neighbour.
                        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                    };
                    out = (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) |
                          straight(p & 0xff);
                }
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = out;
            }
        }
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    cairo_surface_destroy(surface);
    return texture;
}

SDL_Texture* SdlSpriteCache::texture(std::string_view sprite, Vec2 pixels) {
    const Document& doc = document(sprite);
    if (doc.handle == nullptr) return nullptr;
    const int width = bucket_pixels(bucket(pixels.x));
    const int height = bucket_pixels(bucket(pixels.y));
    auto key = std::make_pair(std::string(sprite), std::make_pair(width, height));
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // A null texture from a failed rasterisation is stored too, and is not tried again while
        // the entry lives.
        it = textures_.emplace(std::move(key), Texture{rasterise(doc, width, height), frame_}).first;
    }
    it->second.last_used = frame_;
    return it->second.texture;
}

void SdlSpriteCache::end_frame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last used in frame 10 survives until the counter reaches 311, the first value
        // more than 300 ahead.
        if (frame_ - it->second.last_used > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

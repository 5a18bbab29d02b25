#include "engine/backends/sdl2/sdl_offscreen.h"

#include "engine/backends/sdl2/image_files.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

namespace engine {

SdlOffscreen::SdlOffscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // ARGB8888 is what the PNG writer reads on a little-endian machine.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr)
        throw std::runtime_error(std::string("SDL cannot make a surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("SDL cannot draw onto a surface: " + why);
    }
}

SdlOffscreen::~SdlOffscreen() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SdlOffscreen::flush() const {
    SDL_RenderFlush(renderer_);
}

std::vector<std::uint32_t> SdlOffscreen::pixels() const {
    flush();
    const auto width = static_cast<std::size_t>(surface_->w);
    std::vector<std::uint32_t> out(width * static_cast<std::size_t>(surface_->h));
    const auto* rows = static_cast<const unsigned char*>(surface_->pixels);
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * width, rows + y * surface_->pitch, width * 4);
    // Blending rounds the alpha of an opaque picture a little below 255 in places; it is opaque all the same.
    for (std::uint32_t& p : out) p |= 0xff000000u;
    return out;
}

std::string SdlOffscreen::save_png(const std::filesystem::path& file) const {
    flush();
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return "PNG saving assumes a little-endian machine";
    // The picture is opaque (the painter clears it first), so it is written
    // without an alpha channel: smaller, and without the alpha a little below
    // 255 that blending leaves in places, which made some pixels translucent.
    return write_png(file, static_cast<const std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                     static_cast<std::size_t>(surface_->pitch), false);
}

}  // namespace engine

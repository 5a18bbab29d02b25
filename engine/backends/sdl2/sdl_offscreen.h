#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture drawn without any display: SDL's software renderer onto a
// surface in memory, saved as PNG (through cairo, which librsvg brings).
class SdlOffscreen {
  public:
    // Throws std::runtime_error when the surface or renderer cannot be made.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Empty on success, else why it failed.
    std::string save_png(const std::filesystem::path& file) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture drawn without any display: SDL's software renderer onto a
// surface in memory, saved as PNG (through libpng).
class SdlOffscreen {
  public:
    // Throws std::runtime_error when the surface or renderer cannot be made.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Carries out the drawing SDL has queued (pixels() and save_png() do too).
    void flush() const;
    // What has been drawn: opaque ARGB pixels, row by row from the top.
    std::vector<std::uint32_t> pixels() const;
    // Empty on success, else why it failed.
    std::string save_png(const std::filesystem::path& file) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine

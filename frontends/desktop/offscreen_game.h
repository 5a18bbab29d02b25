#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/sdl2/sdl_offscreen.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_pointer.h"
#include "engine/world/world.h"
#include "frontends/desktop/app_options.h"
#include "game/app/game_app.h"
#include "game/content/sim_script.h"

namespace quillon_app {

// A platform fault: no display, no font, no file written.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The font with Chinese glyphs; PlatformError saying what to install when there is none.
std::filesystem::path require_cjk_font();

// The sprite atlas the build made from content/sprites (tools/sprite_atlas).
inline std::filesystem::path desktop_atlas_folder() {
    return QUILLON_ATLAS_DIR;
}

// A picture in memory to paint frames on, with no display. It keeps its
// rasterised sprites and texts from frame to frame, also from one world to
// the next, as a window would.
class OffscreenCanvas {
  public:
    // Throws PlatformError without a Chinese font or when SDL cannot make the
    // surface, std::runtime_error without the sprite atlas.
    OffscreenCanvas(int width, int height,
                    const std::filesystem::path& atlas_folder = desktop_atlas_folder());

    engine::Vec2 size() const { return size_; }
    // Draws the list and carries the drawing out, as presenting it would.
    void paint(const engine::DrawList& list) {
        painter_.paint(list);
        surface_.flush();
    }
    // ARGB pixels, row by row from the top.
    std::vector<std::uint32_t> pixels() const { return surface_.pixels(); }
    // Empty on success, else why it failed.
    std::string save_png(const std::filesystem::path& file) const { return surface_.save_png(file); }

  private:
    engine::Vec2 size_;
    engine::Log log_;  // the painter's, which may outlive a world
    engine::SdlOffscreen surface_;
    engine::SdlPainter painter_;
};

// The game on the virtual clock at 60 frames a second, started as the app
// starts it (seed 1 unless given), seen through a window of `window` pixels:
// script taps go through the pointer, as a player's would. What the
// screenshot, the screen tests and the render benchmark play.
class OffscreenGame {
  public:
    // Throws LaunchError when the content will not load.
    OffscreenGame(AppOptions options, engine::Vec2 window);

    engine::World& world() { return app_->world(); }
    const engine::UiPointer& pointer() const { return app_->pointer(); }
    // Game seconds since the game was started.
    double seconds() const;

    void frame();
    // Throws Quillon::RunError as the runner would.
    void play(const std::vector<Quillon::ScriptStep>& steps);
    void play_until(double seconds);
    engine::DrawList picture() { return app_->picture(window_); }

  private:
    engine::Vec2 window_;
    std::unique_ptr<Quillon::GameApp> app_;
    double started_ = 0.0;
};

}  // namespace quillon_app

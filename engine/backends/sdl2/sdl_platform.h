#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_window.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {

// The desktop: the SDL window and its renderer, the painter with SVG sprites
// and the Chinese font, the SDL sound output and a preference file.
class SdlPlatform : public Platform {
  public:
    struct Options {
        SdlWindow::Options window;
        std::filesystem::path sprite_folder;
        std::filesystem::path font_file;
        std::filesystem::path preference_folder;  // empty: the user's data folder
    };
    // Throws std::runtime_error when SDL cannot open the window or the font.
    explicit SdlPlatform(const Options& options);

    const char* name() const override { return "sdl2"; }
    Vec2 drawable_size() const override { return window_.drawable_size(); }
    bool pump(UiPointer& pointer) override { return window_.pump(pointer); }
    void present(const DrawList& list) override {
        paint(list);
        show();
    }
    std::unique_ptr<AudioDevice> make_audio() override;
    std::unique_ptr<PreferenceStore> make_preferences() override;
    // While the window rests, the sound output made here pauses with it.
    AppRequests take_app_requests() override;

    // present() in its two halves, for a frame report that times the work
    // apart from the wait for the display.
    void paint(const DrawList& list) { painter_.paint(list); }
    void show() { window_.present(); }
    SDL_Renderer* renderer() const { return window_.renderer(); }

    // The renderer's name, and whether presenting waits for the display.
    std::string renderer_name(bool& vsync) const;
    // Seconds on a monotonic clock, for the frame loop's pacing.
    double seconds() const;
    // Sleeps this long (frame pacing).
    void sleep(double seconds) const;
    // Sleeps this long, or until something happens in the window (resting).
    void wait_for_event(double seconds) const;
    // Ends SDL for the process; after the last platform and off-screen canvas.
    static void shut_down();

  private:
    Log log_;  // the painter's and the store's: they may outlive a world
    SdlWindow window_;
    SdlPainter painter_;
    std::filesystem::path preference_folder_;
    std::uint32_t audio_output_ = 0;  // SDL's id of the output make_audio opened; the world owns the device
    bool output_paused_ = false;
};

}  // namespace engine

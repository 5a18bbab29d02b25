#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl2/sdl_audio_device.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_window.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {

// The desktop: the SDL window and its renderer, the painter with the sprite atlas
// and the Chinese font, the SDL sound output and a preference file.
class SdlPlatform : public Platform {
  public:
    struct Options {
        SdlWindow::Options window;
        std::filesystem::path atlas_folder;             // the build's sprite atlas (atlas.json and its pages)
        std::shared_ptr<const SpriteAtlasIndex> atlas;  // its index read already, if it was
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
    // The sound output, opened by open_audio(): the first frame waits for no sound.
    std::unique_ptr<AudioDevice> make_audio() override;
    // The device open_audio() opens and the window's rest pauses, when it was
    // made apart from the platform (the app launches the game while the window opens).
    void use_audio(SdlAudioDevice& device);
    // Opens the output of that device or of the one make_audio made (once;
    // says on stderr when there is none). Call while the world that owns it lives.
    void open_audio();
    std::unique_ptr<PreferenceStore> make_preferences() override;
    // While the window rests, the sound output made here pauses with it.
    AppRequests take_app_requests() override;

    // present() in its two halves, for a frame report that times the work
    // apart from the wait for the display.
    void paint(const DrawList& list) { painter_.paint(list); }
    void show() { window_.present(); }
    SDL_Renderer* renderer() const { return window_.renderer(); }
    SdlSpriteAtlas& sprites() { return painter_.sprites(); }
    SdlTextCache& texts() { return painter_.texts(); }

    // The renderer's name, and whether presenting waits for the display.
    std::string renderer_name(bool& vsync) const;
    // Seconds on a monotonic clock, for the frame loop's pacing.
    double seconds() const;
    // Sleeps this long (frame pacing).
    void sleep(double seconds) const;
    // Sleeps this long, or until something happens in the window (resting).
    void wait_for_event(double seconds) const;
    // Starts SDL's video ahead of the window (see SdlWindow::start_video),
    // for a program that starts other threads before it opens the window;
    // shut_down() ends it.
    static bool start_video();
    // Ends SDL for the process; after the last platform and off-screen canvas.
    static void shut_down();

  private:
    Log log_;  // the painter's and the store's: they may outlive a world
    SdlWindow window_;
    SdlPainter painter_;
    std::filesystem::path preference_folder_;
    SdlAudioDevice* audio_ = nullptr;  // the last one make_audio made; the world owns it
    std::uint32_t audio_output_ = 0;   // SDL's id of its output once open
    bool output_paused_ = false;
};

}  // namespace engine

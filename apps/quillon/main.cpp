// quillon: the game in a desktop window, or one frame of it drawn without a
// display (--screenshot). See README.md and docs/render.md.

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "apps/quillon/app_options.h"
#include "apps/quillon/game_launch.h"
#include "apps/quillon/script_player.h"
#include "engine/ads/ad_mediation.h"
#include "engine/backends/sdl2/sdl_audio_device.h"
#include "engine/backends/sdl2/sdl_offscreen.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "engine/backends/sdl2/sdl_window.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_pointer.h"

namespace quillon_app {
namespace {

constexpr int kUsage = 1;
constexpr int kBrokenContent = 2;
constexpr int kScriptFailed = 3;
constexpr int kPlatform = 4;
constexpr float kVirtualFrame = 1.0f / 60.0f;

// A platform fault: no display, no font, no file written.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::filesystem::path cjk_font() {
    if (std::optional<std::filesystem::path> font = engine::find_cjk_font()) return *font;
    throw PlatformError(
        "no font with Chinese characters found: install fonts-wqy-microhei (tools/setup.sh play), or name a "
        "font file in QUILLON_FONT");
}

engine::DrawList frame_picture(engine::World& world, engine::Vec2 window, const engine::UiPointer& pointer) {
    engine::DrawOptions draw;
    draw.window_size = window;
    draw.adverts = &world.service<engine::AdMediation>();
    draw.pressed = pointer.pressed_button();
    return engine::build_draw_list(world, draw);
}

void play_in_window(const AppOptions& options) {
    std::optional<engine::SdlWindow> window;
    try {
        window.emplace(engine::SdlWindow::Options{"Quillon", options.width, options.height});
    } catch (const std::runtime_error& e) {
        throw PlatformError(
            std::string(e.what()) +
            "\n(no display? run it under xvfb-run, or try `--screenshot FILE --after SECONDS`, or "
            "the headless runner quillon-sim)");
    }
    const std::filesystem::path font = cjk_font();
    auto speaker = std::make_unique<engine::SdlAudioDevice>();
    if (!speaker->is_open()) std::cerr << "quillon: no sound: " << speaker->open_error() << '\n';
    std::unique_ptr<engine::World> world = make_game_world(options, std::move(speaker));
    start_game(*world, options);
    engine::SdlPainter painter(window->renderer(), world->resources().path_of("sprites"), font, world->log());
    engine::UiPointer pointer(*world);
    pointer.set_adverts(&world->service<engine::AdMediation>());

    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (window->pump(pointer)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not played as one long frame.
        const double elapsed = std::min(static_cast<double>(now - last) / ticks_per_second, 0.1);
        last = now;
        world->run_frame(static_cast<float>(elapsed));
        painter.paint(frame_picture(*world, window->drawable_size(), pointer));
        window->present();
        // Without vsync (a software renderer) keep to about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
        if (spent < 1.0 / 240.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
}

void take_screenshot(AppOptions options) {
    if (!options.seed) options.seed = 1;
    const std::filesystem::path font = cjk_font();
    engine::SdlOffscreen offscreen(options.width, options.height);
    std::unique_ptr<engine::World> world = make_game_world(options, nullptr);
    start_game(*world, options);
    const double started = world->clock().time();
    engine::SdlPainter painter(offscreen.renderer(), world->resources().path_of("sprites"), font,
                               world->log());
    engine::UiPointer pointer(*world);
    const engine::Vec2 window{static_cast<float>(options.width), static_cast<float>(options.height)};
    pointer.set_window_size(window);
    pointer.set_adverts(&world->service<engine::AdMediation>());

    auto frame = [&] { world->run_frame(kVirtualFrame); };
    if (options.script) ScriptPlayer(*world, pointer, frame).play(read_script_file(*options.script));
    while (world->clock().time() - started < options.after - 1e-6) frame();
    painter.paint(frame_picture(*world, window, pointer));
    if (const std::string failed = offscreen.save_png(*options.screenshot); !failed.empty())
        throw PlatformError("cannot write " + options.screenshot->string() + ": " + failed);
}

int run(const std::vector<std::string>& arguments) {
    AppOptions options;
    try {
        options = parse_app_arguments(arguments);
    } catch (const UsageError& e) {
        const bool asked = !arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h");
        (asked ? std::cout : std::cerr) << e.what() << '\n';
        return asked ? 0 : kUsage;
    }
    try {
        if (options.screenshot) {
            take_screenshot(options);
        } else {
            play_in_window(options);
        }
    } catch (const LaunchError& e) {
        std::cerr << "quillon: " << e.what() << '\n';
        return kBrokenContent;
    } catch (const Quillon::RunError& e) {
        std::cerr << "quillon: " << e.what() << '\n';
        return kScriptFailed;
    } catch (const std::runtime_error& e) {
        std::cerr << "quillon: " << e.what() << '\n';
        return kPlatform;
    }
    return 0;
}

}  // namespace
}  // namespace quillon_app

int main(int argc, char** argv) {
    const int status = quillon_app::run(std::vector<std::string>(argv + 1, argv + argc));
    SDL_Quit();
    return status;
}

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
#include "apps/quillon/frame_report.h"
#include "apps/quillon/game_launch.h"
#include "apps/quillon/offscreen_game.h"
#include "engine/ads/ad_mediation.h"
#include "engine/backends/sdl2/sdl_audio_device.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_window.h"
#include "engine/render/ui_pointer.h"
#include "game/app/command_line.h"
#include "game/app/script_player.h"

namespace quillon_app {
namespace {

constexpr int kUsage = 1;
constexpr int kBrokenContent = 2;
constexpr int kScriptFailed = 3;
constexpr int kPlatform = 4;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::string renderer_name(SDL_Renderer* renderer, bool& vsync) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return info.name;
}

void play_in_window(const AppOptions& options, FrameReport::Clock::time_point launched) {
    std::optional<engine::SdlWindow> window;
    try {
        window.emplace(engine::SdlWindow::Options{"Quillon", options.width, options.height});
    } catch (const std::runtime_error& e) {
        throw PlatformError(
            std::string(e.what()) +
            "\n(no display? run it under xvfb-run, or try `--screenshot FILE --after SECONDS`, or "
            "the headless runner quillon-sim)");
    }
    const std::filesystem::path font = require_cjk_font();
    auto speaker = std::make_unique<engine::SdlAudioDevice>();
    if (!speaker->is_open()) std::cerr << "quillon: no sound: " << speaker->open_error() << '\n';
    std::unique_ptr<engine::World> world = make_game_world(options, std::move(speaker));
    start_game(*world, options);
    engine::SdlPainter painter(window->renderer(), world->resources().path_of("sprites"), font, world->log());
    engine::UiPointer pointer(*world);
    pointer.set_adverts(&world->service<engine::AdMediation>());
    bool vsync = false;
    const std::string renderer = renderer_name(window->renderer(), vsync);
    std::optional<FrameReport> report;
    if (options.report_frames) report.emplace(launched, *options.report_frames);

    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (window->pump(pointer)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not played as one long frame.
        const double elapsed = std::min(static_cast<double>(now - last) / ticks_per_second, 0.1);
        last = now;
        world->run_frame(static_cast<float>(elapsed));
        painter.paint(frame_picture(*world, window->drawable_size(), pointer));
        const double work = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
        window->present();
        if (report) {
            report->presented(FrameReport::Clock::now(), work);
            if (report->finished()) break;
        }
        // Without vsync, or where presenting did not wait for it after all (a
        // virtual display may claim it), keep to about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
        if ((!vsync || spent < kFrameSeconds / 4.0) && spent < kFrameSeconds)
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
    if (report) report->write(std::cout, renderer, vsync);
}

void take_screenshot(const AppOptions& options) {
    OffscreenGame game(options, {static_cast<float>(options.width), static_cast<float>(options.height)});
    OffscreenCanvas canvas(options.width, options.height, game.world().resources().path_of("sprites"));
    if (options.script) game.play(Quillon::read_script_file(*options.script));
    game.play_until(options.after);
    canvas.paint(game.picture());
    if (const std::string failed = canvas.save_png(*options.screenshot); !failed.empty())
        throw PlatformError("cannot write " + options.screenshot->string() + ": " + failed);
}

int run(const std::vector<std::string>& arguments, FrameReport::Clock::time_point launched) {
    AppOptions options;
    try {
        options = parse_app_arguments(arguments);
    } catch (const Quillon::CommandLineHelp& help) {
        std::cout << help.what();
        return 0;
    } catch (const Quillon::CommandLineError& e) {
        std::cerr << "quillon: " << e.what() << '\n';
        return kUsage;
    }
    try {
        if (options.screenshot) {
            take_screenshot(options);
        } else {
            play_in_window(options, launched);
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
    const auto launched = quillon_app::FrameReport::Clock::now();
    const int status = quillon_app::run(std::vector<std::string>(argv + 1, argv + argc), launched);
    SDL_Quit();
    return status;
}

// quillon: the game in a desktop window, or one frame of it drawn without a
// display (--screenshot). See README.md and docs/render.md.

#include <algorithm>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/backends/sdl2/sdl_audio_device.h"
#include "engine/backends/sdl2/sdl_platform.h"
#include "engine/render/ui_pointer.h"
#include "frontends/desktop/app_options.h"
#include "frontends/desktop/frame_report.h"
#include "frontends/desktop/game_launch.h"
#include "frontends/desktop/offscreen_game.h"
#include "game/app/command_line.h"
#include "game/app/game_name.h"
#include "game/app/script_player.h"
#include "game/data/design_tables.h"

namespace quillon_app {
namespace {

constexpr int kUsage = 1;
constexpr int kBrokenContent = 2;
constexpr int kScriptFailed = 3;
constexpr int kPlatform = 4;
constexpr double kFrameSeconds = 1.0 / 60.0;

void play_in_window(const AppOptions& options, FrameReport::Clock::time_point launched) {
    engine::SdlPlatform::Options desktop;
    desktop.window = {Quillon::kGameName, options.width, options.height};
    desktop.atlas_folder = desktop_atlas_folder();
    desktop.font_file = require_cjk_font();
    if (options.prefs) desktop.preference_folder = *options.prefs;
    desktop.atlas = engine::SpriteAtlasIndex::load(desktop_atlas_folder());
    // The game launches (content, the start scene) while the window opens,
    // decodes the atlas pages of what it shows at first and rasterises its
    // texts: opening the window is mostly waiting for the display and the
    // OpenGL driver, and the game needs neither until its first frame is drawn.
    struct Launched {
        std::unique_ptr<Quillon::GameApp> app;
        std::vector<std::pair<int, engine::ArgbImage>> pages;
        std::unique_ptr<engine::SdlTextRasterizer> texts;
        engine::PreparedTexts first_texts;
    };
    // Before the launching thread: see SdlWindow::start_video. A failure is
    // the window's to report.
    engine::SdlPlatform::start_video();
    auto speaker = std::make_unique<engine::SdlAudioDevice>();
    engine::SdlAudioDevice& sound = *speaker;
    std::future<Launched> launching = std::async(
        std::launch::async,
        [&options, atlas = desktop.atlas, font = desktop.font_file, speaker = std::move(speaker)]() mutable {
            Launched made{launch_game(options, std::move(speaker)), {}, {}, {}};
            const engine::DrawList first =
                made.app->picture({static_cast<float>(options.width), static_cast<float>(options.height)});
            made.pages = engine::decode_atlas_pages(*atlas, atlas->pages_for(first));
            made.texts = std::make_unique<engine::SdlTextRasterizer>(font);
            made.first_texts = engine::rasterize_texts(*made.texts, first);
            return made;
        });
    std::optional<engine::SdlPlatform> platform;
    try {
        platform.emplace(desktop);
    } catch (const std::runtime_error& e) {
        launching.wait();  // what it may have thrown is beside the point without a window
        throw PlatformError(
            std::string(e.what()) +
            "\n(no display? run it under xvfb-run, or try `--screenshot FILE --after SECONDS`, or "
            "the headless runner quillon-sim)");
    }
    Launched ready = launching.get();
    std::unique_ptr<Quillon::GameApp> app = std::move(ready.app);
    for (auto& [page, pixels] : ready.pages) platform->sprites().provide(page, std::move(pixels));
    platform->texts().provide(std::move(ready.texts), std::move(ready.first_texts));
    platform->use_audio(sound);
    bool vsync = false;
    const std::string renderer = platform->renderer_name(vsync);
    std::optional<FrameReport> report;
    if (options.report_frames) report.emplace(launched, *options.report_frames);

    double last = platform->seconds();
    while (app->take_input(*platform)) {
        if (app->resting()) {
            // Minimised or out of focus: the clock and the sound stand (the
            // platform paused its output); the time away is never played.
            platform->wait_for_event(0.1);
            last = platform->seconds();
            continue;
        }
        const double now = platform->seconds();
        // A stall (a dragged window, a debugger) is not played as one long frame.
        const double elapsed = std::min(now - last, 0.1);
        last = now;
        app->frame(static_cast<float>(elapsed));
        platform->paint(app->picture(platform->drawable_size()));
        const double work = platform->seconds() - now;
        platform->show();
        if (report) {
            report->presented(FrameReport::Clock::now(), work);
            if (report->finished()) break;
        }
        // The sound output opens once the first frame is shown (it takes a
        // few milliseconds, and SDL's audio thread more to end); what the game
        // played before then waits in the mixer.
        platform->open_audio();
        // Without vsync, or where presenting did not wait for it after all (a
        // virtual display may claim it), keep to about 60 frames a second.
        const double spent = platform->seconds() - now;
        if ((!vsync || spent < kFrameSeconds / 4.0) && spent < kFrameSeconds)
            platform->sleep(kFrameSeconds - spent);
    }
    if (report) report->write(std::cout, renderer, vsync);
}

void take_screenshot(const AppOptions& options) {
    OffscreenGame game(options, {static_cast<float>(options.width), static_cast<float>(options.height)});
    OffscreenCanvas canvas(options.width, options.height);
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
    } catch (const Quillon::LaunchError& e) {
        std::cerr << "quillon: " << e.what() << '\n';
        return kBrokenContent;
    } catch (const Quillon::DesignTableError& e) {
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
    engine::SdlPlatform::shut_down();
    return status;
}

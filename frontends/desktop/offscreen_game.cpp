/*
 * Plays the game and paints it without a window. The game side launches with no audio device,
 * steps one fixed frame at a time and hands out a draw list for its window size; the canvas paints
 * such a list into a surface in memory.
 */
#include "frontends/desktop/offscreen_game.h"

#include <optional>
#include <ostream>

#include "engine/ads/ad_mediation.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "frontends/desktop/game_launch.h"
#include "game/app/script_player.h"

namespace quillon_app {

namespace {

// Works on a copy. The test is for presence, so an explicit seed of 0 is kept.
AppOptions seeded(AppOptions options) {
    if (!options.seed) options.seed = 1;
    return options;
}

}  // namespace

std::filesystem::path require_cjk_font() {
    if (std::optional<std::filesystem::path> font = engine::find_cjk_font()) return *font;
    throw PlatformError(
        "no font with Chinese characters found: install fonts-wqy-microhei (tools/setup.sh play), or name a "
        "font file in QUILLON_FONT");
}

// The painter uses the surface's renderer and the log, so both members must be declared before it.
OffscreenCanvas::OffscreenCanvas(int width, int height, const std::filesystem::path& sprite_folder)
    : size_{static_cast<float>(width), static_cast<float>(height)},
      surface_(width, height),
      painter_(surface_.renderer(), sprite_folder, require_cjk_font(), log_) {}

OffscreenGame::OffscreenGame(AppOptions options, engine::Vec2 window)
    : window_(window), app_(launch_game(seeded(options), nullptr)) {
    // Taken after the launch, so seconds() leaves out whatever the clock read by then.
    started_ = app_->world().clock().time();
    app_->pointer().set_window_size(window_);
    const std::array<int, 4>& i = options.safe_insets;
    app_->pointer().set_safe_insets({static_cast<float>(i[0]), static_cast<float>(i[1]),
                                     static_cast<float>(i[2]), static_cast<float>(i[3])});
}

double OffscreenGame::seconds() const {
    return app_->world().clock().time() - started_;
}

void OffscreenGame::frame() {
    app_->frame(Quillon::kFrameSeconds);
}

void OffscreenGame::play(const std::vector<Quillon::ScriptStep>& steps) {
    // The picture needs nothing of the trace but what the goals watch.
    std::ostream nowhere(nullptr);
    Quillon::TraceWriter trace(nowhere);
    Quillon::ScriptPlayer player(app_->world(), app_->pointer(), trace, {});
    player.observe();
    player.play(steps);
}

// The tolerance absorbs rounding in the summed frame times: at 60 frames a second, a target of 1
// second takes 60 frames even if they add up to 0.9999999.
void OffscreenGame::play_until(double seconds) {
    while (this->seconds() < seconds - 1e-6) frame();
}

}  // namespace quillon_app

// A rope as the desktop window paints it: a rope laid straight up or down
// shows its picture turned with it (the dark rims along its sides, the
// strands between), as a rope at any other angle does.
#ifdef QUILLON_APP_PATH

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/backends/sdl2/sdl_offscreen.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "engine/core/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool dark(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return r + g + b < 3 * 90;
}

struct LaidInWindow {
    const char* name;
    float rotation;
};

class RopeInTheWindow : public ::testing::TestWithParam<LaidInWindow> {};

TEST_P(RopeInTheWindow, showsItsRimsAlongItsSidesWhenLaidUpright) {
    const std::optional<std::filesystem::path> font = engine::find_cjk_font();
    if (!font) GTEST_SKIP() << "no font with Chinese glyphs for the painter";
    engine::WorldOptions options;
    options.screen_size = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    engine::World world(std::move(options));
    engine::SceneObject& eye = world.create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position({0.0f, 0.0f, -10.0f});
    eye.add_component<engine::Camera>().orthographic_size = 5.0f;  // 96 pixels a unit
    engine::SceneObject& rope = world.create_object("rope");
    // From 1.5 below the middle up to 1.5 above it, or the other way round.
    rope.transform().set_position({0.0f, GetParam().rotation == 90.0f ? -1.5f : 1.5f, 0.0f});
    rope.transform().set_rotation(GetParam().rotation);
    auto& picture = rope.add_component<engine::SpriteRenderer>();
    picture.sprite = "line/rope";
    picture.draw_mode = engine::SpriteDrawMode::tiled;
    picture.size = {3.0f, 0.3f};
    picture.pivot = {0.0f, 0.5f};

    engine::SdlOffscreen screen(kWidth, kHeight);
    engine::SdlPainter painter(screen.renderer(), QUILLON_ATLAS_DIR, *font, world.log());
    engine::DrawOptions draw;
    draw.window_size = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    painter.paint(engine::build_draw_list(world, draw));
    const std::vector<std::uint32_t> pixels = screen.pixels();

    // Along the middle of the rope's length: the strands down its middle, the
    // rims (0.11 units either side of it) dark.
    int dark_middle = 0, dark_rims = 0, rows = 0;
    for (int y = kHeight / 2 - 120; y <= kHeight / 2 + 120; ++y, ++rows) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * kWidth;
        dark_middle += dark(row[kWidth / 2]);
        dark_rims += dark(row[kWidth / 2 - 11]) && dark(row[kWidth / 2 + 10]);
    }
    EXPECT_EQ(dark_middle, 0) << "no rim drawn across the rope";
    EXPECT_GT(dark_rims, rows * 9 / 10) << "its rims run along both sides";
}

INSTANTIATE_TEST_SUITE_P(LineFormat, RopeInTheWindow,
                         ::testing::Values(LaidInWindow{"up", 90.0f}, LaidInWindow{"down", 270.0f}),
                         [](const ::testing::TestParamInfo<LaidInWindow>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

#endif

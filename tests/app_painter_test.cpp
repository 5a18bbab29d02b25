// The SDL painter on a picture in memory: a sprite keeps its orientation
// whether it is copied as an upright rectangle or drawn as triangles
// (mirrored, turned), tints and alpha reach the pixels, and shapes that
// meet at fractional pixels leave no gap between them.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl2/image_files.h"
#include "engine/backends/sdl2/sdl_offscreen.h"
#include "engine/backends/sdl2/sdl_painter.h"
#include "engine/backends/sdl2/sdl_text_cache.h"
#include "engine/core/log.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;
using engine::DrawVertex;
using engine::Vec2;

constexpr int kSize = 200;
constexpr std::uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00, kBlack = 0xff000000;

// The picture "quarters" (red top left, blue top right, green bottom half,
// 100 x 100) on an atlas page of its own, away from the page's corner and
// ringed by magenta: a picture drawn from the wrong part of its page, or one
// that reads past its padding, shows magenta.
constexpr int kPageWidth = 130, kPageHeight = 120, kAtX = 12, kAtY = 9, kPadding = 2;
constexpr std::uint32_t kMagenta = 0xffff00ff;

void write_quarters_atlas(const std::filesystem::path& folder) {
    std::vector<std::uint32_t> page(static_cast<std::size_t>(kPageWidth * kPageHeight), kMagenta);
    for (int y = -kPadding; y < 100 + kPadding; ++y) {
        for (int x = -kPadding; x < 100 + kPadding; ++x) {
            const int px = std::clamp(x, 0, 99), py = std::clamp(y, 0, 99);
            page[static_cast<std::size_t>((kAtY + y) * kPageWidth + kAtX + x)] =
                py >= 50 ? kGreen : (px < 50 ? kRed : kBlue);
        }
    }
    ASSERT_EQ(
        engine::write_zstd_pixels(folder / "page.argb.zst", {kPageWidth, kPageHeight, std::move(page)}, 3),
        "");
    std::ofstream(folder / "atlas.json") << R"({"version": 1, "padding": 2,
        "pages": [{"file": "page.argb.zst", "width": 130, "height": 120}],
        "sprites": {"quarters": {"size": [100, 100], "regions": [[1, 0, 12, 9, 100, 100]]}}})";
}

class AppPainter : public ::testing::Test {
  protected:
    void SetUp() override {
        write_quarters_atlas(folder_.path());
        font_ = engine::find_cjk_font();
        ASSERT_TRUE(font_) << "no Chinese font: tools/setup.sh test installs fonts-wqy-microhei";
    }

    // Paints `items` over black and returns the pixels.
    std::vector<std::uint32_t> paint(std::vector<DrawItem> items) {
        engine::SdlOffscreen surface(kSize, kSize);
        engine::SdlPainter painter(surface.renderer(), folder_.path(), *font_, log_);
        DrawList list;
        list.layout = engine::ScreenLayout::fit({kSize, kSize}, {kSize, kSize});
        list.background = {0.0f, 0.0f, 0.0f, 1.0f};
        list.items = std::move(items);
        painter.paint(list);
        return surface.pixels();
    }

    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y * kSize + x)];
    }

    test_support::TempFolder folder_;
    std::optional<std::filesystem::path> font_;
    engine::Log log_;
};

// A quad from (20, 20) to (180, 180); `uvs` for its corners top left, top right, bottom right, bottom left.
DrawItem quarters(const Vec2 (&uvs)[4], Color tint = {1, 1, 1, 1}) {
    DrawItem item;
    item.kind = DrawKind::sprite;
    item.sprite = "quarters";
    item.raster_size = {100, 100};
    const Vec2 corners[4] = {{20, 20}, {180, 20}, {180, 180}, {20, 180}};
    for (int i = 0; i < 4; ++i) item.polygon.push_back({corners[i], uvs[i]});
    item.color = tint;
    return item;
}

DrawItem rectangle(float left, float right, Color colour) {
    DrawItem item;
    item.kind = DrawKind::rectangle;
    for (Vec2 p : {Vec2{left, 20}, Vec2{right, 20}, Vec2{right, 180}, Vec2{left, 180}})
        item.polygon.push_back({p, {}});
    item.color = colour;
    return item;
}

TEST_F(AppPainter, SpritesKeepTheirOrientationHoweverTheyAreDrawn) {
    struct Case {
        const char* name;
        Vec2 uvs[4];
        std::uint32_t top_left, top_right, bottom_left, bottom_right;  // seen at the quarters' centres
    };
    const Case cases[] = {
        {"upright", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kRed, kBlue, kGreen, kGreen},
        {"mirrored left to right", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, kBlue, kRed, kGreen, kGreen},
        {"mirrored top to bottom", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, kGreen, kGreen, kRed, kBlue},
        {"turned a quarter clockwise", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, kGreen, kRed, kGreen, kBlue},
        {"half a picture stretched", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}, kRed, kRed, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pixels = paint({quarters(c.uvs)});
        EXPECT_EQ(at(pixels, 60, 60), c.top_left);
        EXPECT_EQ(at(pixels, 140, 60), c.top_right);
        EXPECT_EQ(at(pixels, 60, 140), c.bottom_left);
        EXPECT_EQ(at(pixels, 140, 140), c.bottom_right);
        EXPECT_EQ(at(pixels, 10, 10), kBlack) << "nothing outside the quad";
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(),
                                [](std::uint32_t p) {
                                    return ((p >> 16) & 0xff) > 200 && (p & 0xff) > 200 &&
                                           ((p >> 8) & 0xff) < 60;
                                }),
                  0)
            << "nothing of the page around the picture";
        EXPECT_EQ(at(pixels, 190, 190), kBlack);
    }
}

TEST_F(AppPainter, TintsAndAlphaReachThePixels) {
    const Vec2 upright[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto tinted = paint({quarters(upright, {0.5f, 0.5f, 0.5f, 1.0f})});
    EXPECT_NEAR(static_cast<int>((at(tinted, 60, 60) >> 16) & 0xff), 128, 2) << "red halved";
    const auto faded = paint({quarters(upright, {1.0f, 1.0f, 1.0f, 0.5f})});
    EXPECT_NEAR(static_cast<int>((at(faded, 140, 60) & 0xff)), 128, 2) << "blue half over black";
    const auto veiled = paint({rectangle(20, 180, {1.0f, 1.0f, 1.0f, 0.25f})});
    EXPECT_NEAR(static_cast<int>(at(veiled, 100, 100) & 0xff), 64, 2);
    // A copied sprite's tint is its own: the same picture drawn after it as triangles is not tinted twice.
    const Vec2 turned[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    DrawItem dark = quarters(upright, {0.5f, 0.5f, 0.5f, 1.0f});
    const auto both = paint({dark, quarters(turned)});
    EXPECT_EQ(at(both, 140, 60), kRed);
}

TEST_F(AppPainter, ShapesMeetingAtFractionalPixelsLeaveNoGap) {
    // Seven neighbours 20.6 pixels wide from x = 20.7, as a tiled road's tiles
    // meet: rounding each one's start and width down would open gaps.
    constexpr float kFirst = 20.7f, kWidth = 20.6f;
    constexpr int kCount = 7;
    const Vec2 upright[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<DrawItem> rectangles, tiles;
    for (int i = 0; i < kCount; ++i) {
        const float left = kFirst + kWidth * static_cast<float>(i);
        rectangles.push_back(rectangle(left, left + kWidth, {1, 1, 1, 1}));
        DrawItem tile = quarters(upright);
        tile.polygon[0].position.x = tile.polygon[3].position.x = left;
        tile.polygon[1].position.x = tile.polygon[2].position.x = left + kWidth;
        tiles.push_back(tile);
    }
    const auto filled = paint(rectangles), tiled = paint(tiles);
    // (The renderer puts an outer edge within a pixel of where it is asked; the joins are what matter.)
    const int last = static_cast<int>(kFirst + kWidth * kCount) - 1;
    for (int x = static_cast<int>(kFirst) + 1; x < last; ++x) {
        EXPECT_EQ(at(filled, x, 100), 0xffffffffu) << "column " << x;
        EXPECT_EQ(at(tiled, x, 140), kGreen) << "column " << x;
    }
}

}  // namespace

#else

TEST(AppPainter, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

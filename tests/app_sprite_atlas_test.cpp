// The desktop's sprite atlases: which scale a sprite is drawn from, pages
// decoded ahead and handed over, what a broken atlas says, and that every
// sprite the shipped screens show has a picture in the build's atlas at
// least as sharp as the size it is drawn at (within the allowed quarter).
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/sdl2/image_files.h"
#include "engine/backends/sdl2/sdl_offscreen.h"
#include "engine/backends/sdl2/sdl_sprite_atlas.h"
#include "engine/core/log.h"
#include "frontends/desktop/offscreen_game.h"
#include "game/content/sim_script.h"
#include "game/content/static_entry_points.h"
#include "tests/support/prefs_temp_folder.h"

namespace app_sprite_atlas {
namespace {

using engine::SpriteAtlasIndex;
using engine::Vec2;

// "knob" (native 100 x 40) at 0.375, 0.5 and 1 on three pages; "dot" on the second.
void write_index(const std::filesystem::path& folder) {
    // A region reads scale, page, x, y, width, height. The scales of "knob" are listed as 1,
    // 0.375, 0.5, so a choice that relied on ascending order in the file would fail. On page b the
    // "knob" ends at 2 + 50 = 52, and two pixels of padding put "dot" at x 54.
    std::ofstream(folder / "atlas.json") << R"({"version": 1, "padding": 2,
        "pages": [{"file": "a.argb.zst", "width": 8, "height": 4}, {"file": "b.argb.zst", "width": 64, "height": 32},
                  {"file": "c.argb.zst", "width": 104, "height": 44}],
        "sprites": {"knob": {"size": [100, 40], "regions": [[1, 2, 2, 2, 100, 40], [0.375, 0, 0, 0, 38, 15],
                                                              [0.5, 1, 2, 2, 50, 20]]},
                    "dot": {"size": [10, 10], "regions": [[0.5, 1, 54, 2, 5, 5]]}}})";
}

TEST(AppSpriteAtlas, TakesTheSmallestScaleAtMostAQuarterBelowTheSizeAsked) {
    test_support::TempFolder folder;
    write_index(folder.path());
    const auto index = SpriteAtlasIndex::load(folder.path());
    struct Case {
        Vec2 pixels;
        float scale;
    };
    // The scale needed is the larger of width / 100 and height / 40, and a region serves up to
    // 1.25 times its own scale. So 0.375 reaches 0.46875, just enough for 46.8 / 100 = 0.468. For
    // 62 x 10 the height alone needs 0.25, but the width needs 0.62, which 0.5 covers up to 0.625;
    // 70 x 28 needs 0.7 and goes on to 1.
    const Case cases[] = {
        {{36, 14}, 0.375f},                        // a 390-pixel-wide window
        {{46.8f, 18}, 0.375f},                     // a quarter up from 0.375
        {{50, 20}, 0.5f},                          // 540 x 960
        {{62, 10}, 0.5f},                          // the wider side decides
        {{70, 28}, 1.0f},      {{100, 40}, 1.0f},  // 1080 x 1920
        {{300, 120}, 1.0f},                        // larger than any: the largest
    };
    for (const Case& c : cases) {
        const SpriteAtlasIndex::Region* region = index->choose("knob", c.pixels);
        // Stops here on a null region, since the next line reads through it.
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->scale, c.scale) << c.pixels.x << " x " << c.pixels.y;
    }
    EXPECT_EQ(index->choose("nothing", {10, 10}), nullptr);

    engine::DrawList list;
    // At 50 x 20 "knob" takes its 0.5 region on page 1. "dot" would need five times its native
    // size, but has just its 0.5 region, also on page 1. The second "knob" must not add the page
    // again.
    for (const char* sprite : {"knob", "dot", "knob", "nothing"}) {
        engine::DrawItem item;
        item.kind = engine::DrawKind::sprite;
        item.sprite = sprite;
        item.raster_size = {50, 20};
        list.items.push_back(item);
    }
    EXPECT_EQ(index->pages_for(list), (std::vector<int>{1})) << "each page once, none for an unknown sprite";
}

TEST(AppSpriteAtlas, DrawsPagesHandedOverDecodedAndSaysWhatIsBroken) {
    test_support::TempFolder folder;
    write_index(folder.path());
    // Page b exists; page a is garbage; page c is missing.
    engine::ArgbImage b{64, 32, std::vector<std::uint32_t>(64 * 32, 0xff00ff00u)};
    ASSERT_EQ(engine::write_zstd_pixels(folder.path() / "b.argb.zst", b, 3), "");
    // Page a has a file that cannot be decoded and page c has none, so the two kinds of failure
    // are both met below.
    std::ofstream(folder.path() / "a.argb.zst") << "not pixels";
    const auto index = SpriteAtlasIndex::load(folder.path());

    // The atlas works with the surface's renderer and with the log, so it is declared after them
    // and destroyed before them.
    engine::SdlOffscreen surface(16, 16);
    engine::Log log;
    engine::LogCapture captured(log);
    engine::SdlSpriteAtlas atlas(surface.renderer(), index, log);
    // Decoding takes the index and page numbers but no renderer. Each result carries its page
    // number, because pages that fail are left out and a position in the list no longer tells
    // which page it is.
    const std::vector<std::pair<int, engine::ArgbImage>> decoded =
        engine::decode_atlas_pages(*index, {0, 1, 2});
    ASSERT_EQ(decoded.size(), 1u) << "only page b decodes";
    EXPECT_EQ(decoded[0].first, 1);
    atlas.provide(decoded[0].first, decoded[0].second);
    // With the file gone, the texture found for "dot" below can only come from the pixels handed
    // over.
    std::filesystem::remove(folder.path() / "b.argb.zst");  // what was handed over is what is drawn

    // 5 of 10 pixels is scale 0.5, the region at x 54 on the 64-pixel-wide page b.
    const engine::AtlasPicture dot = atlas.picture("dot", {5, 5});
    ASSERT_NE(dot.texture, nullptr);
    EXPECT_EQ(dot.rect.x, 54);
    EXPECT_EQ(dot.page_size.x, 64.0f);
    // 38 x 15 needs scale 0.38, which the 0.375 region on page a covers; 100 x 40 needs scale 1,
    // which is on page c.
    EXPECT_EQ(atlas.picture("knob", {38, 15}).texture, nullptr) << "page a is broken";
    EXPECT_EQ(atlas.picture("knob", {100, 40}).texture, nullptr) << "page c is missing";
    EXPECT_EQ(atlas.picture("nothing", {1, 1}).texture, nullptr);
    // Asked a second time so that a repeated message would show up: the first and last place of
    // the quoted name in the log must then be the same.
    atlas.picture("nothing", {1, 1});
    std::string logged;
    for (const std::string& line : captured.lines()) logged += line + "\n";
    EXPECT_NE(logged.find("a.argb.zst"), std::string::npos) << logged;
    EXPECT_NE(logged.find("c.argb.zst"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("\"nothing\""), logged.rfind("\"nothing\"")) << "an unknown sprite is told once";

    std::filesystem::remove(folder.path() / "atlas.json");
    EXPECT_THROW(SpriteAtlasIndex::load(folder.path()), std::runtime_error);
    // The index is valid JSON, but its region points to page 3 while the list of pages is empty.
    // Loading has to refuse it, before anything is drawn.
    std::ofstream(folder.path() / "atlas.json")
        << R"({"pages": [], "sprites": {"x": {"size": [1, 1], "regions": [[1, 3, 0, 0, 1, 1]]}}})";
    EXPECT_THROW(SpriteAtlasIndex::load(folder.path()), std::runtime_error) << "a page that is not there";
}

// A screen and how to reach it from a launch.
struct Screen {
    // The level goes into the launch options and the script is played after the launch. The start
    // screen and the wardrobe name no level and are reached from the app's first screen.
    const char* name;
    const char* level;
    const char* script;
};

// The scripts wait for "idle" before each tap on the map, so the hero has finished the previous
// move. The waits at the end give a screen time to finish appearing before its picture is taken.
const Screen kScreens[] = {
    {"the start screen", "", R"([{"wait": 3}])"},
    {"the wardrobe", "",
     R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 1},
         {"press": "Canvas/menu/buttons/btnSkin"}, {"wait": 1}])"},
    {"a level", "map_0_4", R"([{"wait_until": "idle"}, {"wait": 0.5}])"},
    {"the failed screen", "map_0_1",
     R"([{"wait_until": "idle"}, {"tap": "map/twin"}, {"wait_until": "failed"}, {"wait": 2}])"},
    {"the won screen", "map_0_0",
     R"([{"wait_until": "idle"}, {"tap": "map/guard"}, {"wait_until": "idle"}, {"tap": "map/sword"},
         {"wait_until": "idle"}, {"tap": "map/camp"}, {"wait_until": "won"}, {"wait": 2}])"},
};

// A picture shown larger than its native size needs a larger scale in
// tools/sprite_atlas/atlas.json ("larger"), or it is drawn blurred.
TEST(AppSpriteAtlas, EverySpriteOnTheShippedScreensIsSharpAtTheSizeItIsDrawn) {
    const auto index = SpriteAtlasIndex::load(quillon_app::desktop_atlas_folder());
    // Faults are gathered over all windows and screens and reported once at the end, so a single
    // run lists every sprite that needs work.
    std::vector<std::string> faults;
    // The second window doubles both sides of the first, so the same screens ask for larger
    // scales.
    for (const Vec2 window : {Vec2{540, 960}, Vec2{1080, 1920}}) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(screen.name);
            // The game's statics outlive a launch, so they are reset before each one. The
            // preference folder is new each time as well, so nothing saved on one screen carries
            // over to the next, and it is declared before the game so that it outlives it.
            Quillon::reset_static_entry_points();
            test_support::TempFolder prefs;
            quillon_app::AppOptions options;
            options.prefs = prefs.path();
            options.level = screen.level;
            quillon_app::OffscreenGame game(options, window);
            game.play(Quillon::read_script(engine::json::Json::parse(screen.script), "test script"));
            int sprites = 0;
            for (const engine::DrawItem& item : game.picture().items) {
                if (item.kind != engine::DrawKind::sprite) continue;
                ++sprites;
                const SpriteAtlasIndex::Region* region = index->choose(item.sprite, item.raster_size);
                // A region may be enlarged by the allowed quarter, with one more pixel of slack
                // because regions have whole-pixel sizes. A 50 x 20 region reaches 62.5 x 25, so a
                // sprite drawn 63 wide passes and one drawn 64 wide is a fault.
                if (region == nullptr) {
                    faults.push_back(std::string(screen.name) + ": " + item.sprite + " is not in the atlas");
                } else if (region->rect.w * SpriteAtlasIndex::kUpscaleAllowed < item.raster_size.x - 1.0f ||
                           region->rect.h * SpriteAtlasIndex::kUpscaleAllowed < item.raster_size.y - 1.0f) {
                    faults.push_back(std::string(screen.name) + " at " + std::to_string(int(window.x)) +
                                     ": " + item.sprite + " drawn at " +
                                     std::to_string(int(item.raster_size.x)) + " x " +
                                     std::to_string(int(item.raster_size.y)) + " from " +
                                     std::to_string(region->rect.w) + " x " + std::to_string(region->rect.h));
                }
            }
            // Without this, a screen that drew no sprites would pass with an empty list of faults.
            EXPECT_GE(sprites, 3) << "the screen shows pictures";
        }
    }
    // Leaves the statics fresh for whichever test runs next in this process.
    Quillon::reset_static_entry_points();
    std::string listed;
    for (const std::string& fault : faults) listed += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << listed;
}

}  // namespace
}  // namespace app_sprite_atlas

#else

// Stands in for the tests above when the app's path is not defined, so the report shows a skip.
TEST(AppSpriteAtlas, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

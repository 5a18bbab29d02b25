// Every text a player meets on the way through the first screens, drawn off
// screen at a phone's size by the app's own launch, script player and
// painter, is big enough to read and stands out from what is drawn behind
// it. "Behind" is measured, not assumed: the frame is drawn once more
// without the text, and the pixels its glyphs covered are what it sits on.
#include <gtest/gtest.h>

#ifdef QUILLON_APP_PATH

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "game/content/sim_script.h"
#include "game/content/sim_trace.h"
#include "game/content/static_entry_points.h"
#include "game/content/tip_script.h"
#include "tests/app_screen_pictures.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/prefs_temp_folder.h"

// Named, so that its helpers meet no namesake when tests are built as one unit.
namespace app_text_contrast {
namespace {

using engine::json::Json;
using quillon_app::AppOptions;
using quillon_app::OffscreenCanvas;
using quillon_app::OffscreenGame;
using test_support::Pixels;

// A phone 390 CSS px wide, one window pixel to the CSS px.
constexpr int kPhoneWidth = 390;
constexpr int kPhoneHeight = 844;
constexpr float kSmallestReadablePx = 12.0f;
constexpr double kLeastContrast = 3.0;  // large text
// The dark brown rim the painter draws round an outlined text.
constexpr engine::Color kRimColour{40.0f / 255.0f, 26.0f / 255.0f, 18.0f / 255.0f, 1.0f};

double linear(double srgb) {
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double luminance(std::uint32_t argb) {
    return luminance(test_support::channel(argb, 16) / 255.0, test_support::channel(argb, 8) / 255.0,
                     test_support::channel(argb, 0) / 255.0);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A colour as it shows over a background of `behind`, its alpha blended in.
double luminance_over(engine::Color c, std::uint32_t behind) {
    auto mix = [&](float channel, int shift) {
        return channel * c.a + test_support::channel(behind, shift) / 255.0 * (1.0 - c.a);
    };
    return luminance(mix(c.r, 16), mix(c.g, 8), mix(c.b, 0));
}

std::vector<std::size_t> differing(const Pixels& a, const Pixels& b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) at.push_back(i);
    return at;
}

// The first `count` items of the list, without the one at `left_out` (none when it is `count`).
engine::DrawList first_items(const engine::DrawList& list, std::size_t count, std::size_t left_out) {
    engine::DrawList out = list;
    out.items.resize(count);
    if (left_out < count) out.items.erase(out.items.begin() + static_cast<std::ptrdiff_t>(left_out));
    return out;
}

std::string format_ratio(double ratio) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", ratio);
    return buffer;
}

// What is wrong with each shown text of the canvases in this frame. A text
// most of whose glyphs something drawn later changes lies under a panel.
std::vector<std::string> text_faults(const std::string& screen, const engine::DrawList& list,
                                     OffscreenCanvas& canvas, int* texts_checked) {
    std::vector<std::string> faults;
    canvas.paint(list);
    const Pixels full = canvas.pixels();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const engine::DrawItem& item = list.items[i];
        if (item.kind != engine::DrawKind::text || item.layer != engine::DrawLayer::ui) continue;
        const engine::SceneObject* object = item.source.get();
        std::string said;
        for (const engine::TextRun& run : item.text.runs) said += run.text;
        if (object == nullptr || said.find_first_not_of(" \n") == std::string::npos) continue;
        const std::string named = screen + ": " + Quillon::object_path(*object) + " '" + said + "'";

        // The frame up to this text, with it and without it: where they
        // differ its glyphs (and rim) lie, and the second shows what is behind.
        canvas.paint(first_items(list, i + 1, i + 1));
        const Pixels with_it = canvas.pixels();
        canvas.paint(first_items(list, i + 1, i));
        const Pixels behind = canvas.pixels();
        std::vector<std::size_t> glyphs = differing(with_it, behind);
        if (glyphs.empty()) {
            faults.push_back(named + " ratio 1.00 (draws nothing that shows)");
            continue;
        }
        // Under a panel (or its shade) drawn later, it is not on show.
        const auto kept = std::count_if(glyphs.begin(), glyphs.end(),
                                        [&](std::size_t at) { return full[at] == with_it[at]; });
        if (2 * static_cast<std::size_t>(kept) < glyphs.size()) continue;
        ++*texts_checked;
        if (item.text.font_pixels < kSmallestReadablePx) {
            faults.push_back(named + " " + format_ratio(item.text.font_pixels) + " px tall (under " +
                             format_ratio(kSmallestReadablePx) + ")");
        }
        // The median of what its glyphs (and rim) cover, by luminance.
        std::sort(glyphs.begin(), glyphs.end(),
                  [&](std::size_t a, std::size_t b) { return luminance(behind[a]) < luminance(behind[b]); });
        const std::uint32_t background = behind[glyphs[glyphs.size() / 2]];
        const double ground = luminance(background);
        double worst = 1e9;
        for (const engine::TextRun& run : item.text.runs) {
            const engine::Color fill = run.color.value_or(item.color);
            double ratio = contrast(luminance_over(fill, background), ground);
            if (item.text.outline) {
                const engine::Color rim{kRimColour.r, kRimColour.g, kRimColour.b, fill.a};
                ratio = std::max(ratio, contrast(luminance_over(rim, background), ground));
            }
            worst = std::min(worst, ratio);
        }
        if (worst < kLeastContrast) faults.push_back(named + " ratio " + format_ratio(worst));
    }
    return faults;
}

std::vector<Quillon::ScriptStep> steps(const Json& script) {
    return Quillon::read_script(script, "test script");
}

Json to_menu() {
    return Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 1}])");
}

Json menu_then(const char* button) {
    Json script = to_menu();
    script.push_back(Json{{"press", button}});
    script.push_back(Json{{"wait", 1.0}});
    return script;
}

// The about panel opens on nine quick taps at the settings' corner.
Json about_panel() {
    Json script = menu_then("Canvas/menu/buttons/btnSet");
    for (int tap = 0; tap < 9; ++tap) {
        script.push_back(Json{{"press", "Canvas/setLayer/panel/touchCorner"}});
        script.push_back(Json{{"wait", 0.1}});
    }
    script.push_back(Json{{"wait", 1.0}});
    return script;
}

Json won_screen() {
    Json script =
        Quillon::tap_script(test_support::shipped_level(0), test_support::shipped_level(0).tips, true);
    script.push_back(Json{{"wait", 2.0}});
    return script;
}

struct ScreenCase {
    const char* name;
    const char* level;  // empty: a launch
    Json (*script)();
};

const ScreenCase kScreens[] = {
    {"the start screen", "", [] { return Json::parse(R"([{"wait": 3}])"); }},
    {"the main menu", "", to_menu},
    {"a level's HUD", "map_0_0", [] { return Json::parse(R"([{"wait_until": "idle"}, {"wait": 0.5}])"); }},
    {"the won screen", "map_0_0", won_screen},
    // The first fight of this level is a draw, lost at the first tap.
    {"the failed screen", "map_0_1",
     [] {
         return Json::parse(
             R"([{"wait_until": "idle"}, {"tap": "map/twin"}, {"wait_until": "failed"}, {"wait": 2}])");
     }},
    {"the chapter list", "", [] { return menu_then("Canvas/menu/buttons/btnChapter"); }},
    {"the wardrobe", "", [] { return menu_then("Canvas/menu/buttons/btnSkin"); }},
    {"the settings", "", [] { return menu_then("Canvas/menu/buttons/btnSet"); }},
    {"the remove-ads panel", "", [] { return menu_then("Canvas/menu/buttons/btnRemoveAd"); }},
    {"the about panel", "", about_panel},
};

TEST(AppTextContrast, EveryShownTextIsReadableOverWhatIsBehindIt) {
    std::vector<std::string> faults;
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        Quillon::reset_static_entry_points();
        {
            test_support::TempFolder prefs;
            AppOptions options;
            options.prefs = prefs.path();
            options.level = screen.level;
            OffscreenGame game(options, {kPhoneWidth, kPhoneHeight});
            OffscreenCanvas canvas(kPhoneWidth, kPhoneHeight);
            game.play(steps(screen.script()));
            int checked = 0;
            for (std::string& fault : text_faults(screen.name, game.picture(), canvas, &checked))
                faults.push_back(std::move(fault));
            EXPECT_GT(checked, 0) << "the screen shows texts";
        }
        Quillon::reset_static_entry_points();
    }
    std::string listed;
    for (const std::string& fault : faults) listed += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << listed;
}

}  // namespace
}  // namespace app_text_contrast

#else

TEST(AppTextContrast, NeedsTheDesktopBackend) {
    GTEST_SKIP() << "built without the SDL2 backend (QUILLON_BACKEND_SDL2)";
}

#endif

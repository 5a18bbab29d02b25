// The menus' panels as a phone player sees them: each lies in the area the
// banner leaves free and dims (and covers) the menu behind it; the
// remove-ads offer closes the menu's bottom row once bought; the wardrobe
// shows the coins, every skin's name, and the coins left after a purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/ui_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_name.h"
#include "game/data/quillon.h"
#include "game/services/component_calls.h"
#include "tests/support/app_on_headless.h"
#include "tests/support/menus_runs.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::AppOnHeadless;

// The window size used throughout, taller than it is wide.
constexpr engine::Vec2 kPhone{390.0f, 844.0f};

// Whether `object` is `ancestor` or lies under it.
bool under(const engine::SceneObject* object, const engine::SceneObject* ancestor) {
    // Walks up through the parents. A null object or a null ancestor gives false, so a panel that
    // was not found contains nothing.
    for (; object != nullptr; object = object->transform().parent())
        if (object == ancestor) return true;
    return false;
}

// The lowest window row that the shown rectangles under `path` reach,
// leaving out the full-screen dimming layer (figures have no rectangle).
float lowest_row_of(Quillon::GameApp& app, const std::string& path) {
    const engine::SceneObject* panel = app.world().find(path);
    // Window rows grow downwards, so the lowest point is the largest y. If nothing matches, the
    // result stays 0, which would pass any upper limit; callers therefore make sure that the panel
    // is shown first.
    float lowest = 0.0f;
    for (const engine::UiElement& e : engine::lay_out_ui(app.world(), app.pointer().layout(), nullptr)) {
        if (!under(e.object, panel) || e.object->name() == "shade" ||
            e.object->get_component<engine::RectTransform>() == nullptr)
            continue;
        // All four corners are taken through the transform, because after a flip or a turn the
        // corner with the largest local y need not be the lowest in the window.
        for (const engine::Vec2 corner : {e.rect_min, e.rect_max, engine::Vec2{e.rect_min.x, e.rect_max.y},
                                          engine::Vec2{e.rect_max.x, e.rect_min.y}})
            lowest = std::max(lowest, e.local_to_window.apply(engine::Vec3{corner.x, corner.y, 0.0f}).y);
    }
    return lowest;
}

TEST_F(AppOnHeadless, theStartScreenAndThePageSayTheGamesName) {
    // The phone is declared before the app, so it is destroyed after the app that uses its audio
    // and preferences.
    engine::HeadlessPlatform phone{{kPhone, std::nullopt}};
    engine::WorldOptions options;
    options.audio = phone.make_audio();
    options.preferences = phone.make_preferences();
    Quillon::GameApp app(std::move(options));
    app.start();
    play(phone, app, 0.5);
    const engine::SceneObject* name = app.world().find("Canvas/start screen/gameName/label");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->active_in_hierarchy());
    EXPECT_EQ(name->get_component<engine::Text>()->text, Quillon::kGameName);
    const std::optional<engine::Vec2> centre = centre_of(app, "Canvas/start screen/gameName/label");
    ASSERT_TRUE(centre.has_value());
    // Being active does not mean being visible. The hit test at the label's centre must land on
    // the name's own object, so anything placed over it would fail here.
    EXPECT_TRUE(
        under(app.pointer().target_at(*centre).object, app.world().find("Canvas/start screen/gameName")))
        << "nothing covers the name";

    // The page is read from beside the shipped content. If it cannot be opened the text stays
    // empty and the search fails, so a missing page does not pass.
    std::ifstream page(test_support::shipped_content().parent_path() / "web/index.html");
    std::stringstream text;
    text << page.rdbuf();
    EXPECT_NE(text.str().find(std::string("<title>") + Quillon::kGameName + "</title>"), std::string::npos);
}

TEST_F(AppOnHeadless, everyMenuPanelLiesAboveTheBannerAndCoversTheMenuBehindIt) {
    for (const test_support::MenuPanel& c : test_support::kMenuPanels) {
        SCOPED_TRACE(c.opener);
        // Every panel gets a new launch, and the static entry points are cleared first so that
        // nothing of the previous app is carried over.
        Quillon::reset_static_entry_points();
        engine::HeadlessPlatform phone{{kPhone, std::nullopt}};
        const auto app = launch(phone);
        play(phone, *app, 2.0);  // the banner has loaded
        tap(phone, *app, c.opener);
        play(phone, *app, 1.0);
        ASSERT_TRUE(shown(*app, c.panel));
        const engine::AdOverlay overlay =
            engine::lay_out_ad_overlay(app->world().service<engine::AdMediation>(), app->pointer().layout());
        // Without a banner there would be no edge to compare with, and the optional is read on the
        // next line.
        ASSERT_TRUE(overlay.banner.has_value()) << "the menu shows its banner";
        // The strip's y is its upper edge, and the panel may reach down to it but not past it;
        // half a unit is allowed for rounding.
        EXPECT_LE(lowest_row_of(*app, c.panel), overlay.banner->strip.position.y + 0.5f);

        // The layout still gives the start button's place while the panel covers it, so a press
        // can be aimed exactly where the button lies.
        const std::optional<engine::Vec2> start = centre_of(*app, "Canvas/menu/btnStart");
        ASSERT_TRUE(start.has_value());
        // The press must be taken by the panel or something in it; otherwise a tap beside the
        // panel's contents could start a level.
        const engine::PressTarget behind = app->pointer().target_at(*start);
        EXPECT_TRUE(under(behind.object, app->world().find(c.panel)))
            << "the menu's start button lies under the panel's dimming";
    }
}

TEST_F(AppOnHeadless, aBoughtRemovalClosesTheMenusBottomRow) {
    engine::HeadlessPlatform phone{{kPhone, std::nullopt}};
    const auto app = launch(phone);
    tap(phone, *app, "Canvas/menu/buttons/btnRemoveAd");
    play(phone, *app, 1.0);
    tap(phone, *app, "Canvas/removeADTips/panel/buy");
    play(phone, *app, 2.0);
    // The purchase itself is asserted first, since the layout below has meaning only once the
    // adverts have been removed.
    ASSERT_TRUE(Quillon::player_data().remove_ads);
    EXPECT_FALSE(shown(*app, "Canvas/menu/buttons/btnRemoveAd"));
    const auto chapter = centre_of(*app, "Canvas/menu/buttons/btnChapter");
    const auto skin = centre_of(*app, "Canvas/menu/buttons/btnSkin");
    const auto set = centre_of(*app, "Canvas/menu/buttons/btnSet");
    ASSERT_TRUE(chapter && skin && set);
    // Half of 390 is 195. The row is expected to be centred there once the fourth button is gone.
    const float middle = kPhone.x / 2.0f;
    EXPECT_NEAR(skin->x, middle, 1.0f) << "three buttons: the middle one in the middle";
    EXPECT_NEAR(middle - chapter->x, set->x - middle, 1.0f);
    // Three buttons piled up in the middle would pass both checks above, so the outer ones must
    // also stand at least 50 away from it.
    EXPECT_GT(middle - chapter->x, 50.0f);
}

TEST_F(AppOnHeadless, theWardrobeShowsTheCoinsEverySkinsNameAndWhatIsLeftAfterABuy) {
    test_support::TempFolder prefs;
    // With 700 coins the skin priced at 300 can be bought, and the remainder differs from both
    // numbers.
    test_support::earlier_launch(prefs.path(), [](Quillon::PlayerData& data) { data.coin = 700; });
    Quillon::reset_static_entry_points();
    engine::HeadlessPlatform phone{{kPhone, prefs.path()}};
    const auto app = launch(phone);
    tap(phone, *app, "Canvas/menu/buttons/btnSkin");
    play(phone, *app, 1.0);
    // A missing, hidden or textless object gives a marker text, so a failure reads as a mismatch
    // and does not stop the test with a null pointer.
    const auto text_of = [](const engine::SceneObject* o) {
        const engine::Text* t = o != nullptr ? o->get_component<engine::Text>() : nullptr;
        return t != nullptr && o->active_in_hierarchy() ? t->text : std::string("(not shown)");
    };
    const auto text_at = [&](const std::string& path) { return text_of(app->world().find(path)); };
    const engine::SceneObject* grid = app->world().find("Canvas/skinLayer/panel/grid");
    ASSERT_NE(grid, nullptr);
    // What lies at `path` in the wardrobe's cell of skin `index`.
    const auto in_cell = [&](int index, const char* path) {
        // Cells are reached by their position in the grid, which has to follow the order of the
        // skins in the record.
        return grid->transform().child(index)->transform().find(path);
    };
    EXPECT_EQ(text_at("Canvas/skinLayer/panel/coins/coinText"), "700");
    const std::vector<std::string> names{"骑士", "维京勇士", "忍者", "海盗",
                                         "武士", "宇航员",   "巫师", "机器人"};
    // The sizes must agree before the loop, so that no skin goes without a name check and no index
    // runs past the cells.
    ASSERT_EQ(Quillon::player_data().skinMessage->size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(text_of(in_cell(static_cast<int>(i), "title")), names[i]);
    EXPECT_EQ(text_of(in_cell(2, "getBtn/price")), "300");

    // The button is reached through its cell and not by a path from the root, so its centre is
    // worked out from the object.
    const engine::SceneObject* buy = in_cell(2, "getBtn");
    const std::optional<engine::Vec2> at = engine::ui_centre_of(app->world(), app->pointer().layout(), *buy);
    ASSERT_TRUE(at.has_value());
    // A press and a release at the same point make up one tap; both are queued before the frames
    // that handle them.
    phone.queue_press(*at);
    phone.queue_release(*at);
    play(phone, *app, 0.5);
    // The price shown on the button is what must be taken: 700 - 300 = 400, in the record and in
    // the coin text alike.
    EXPECT_EQ(Quillon::player_data().coin, 400);
    EXPECT_EQ(text_at("Canvas/skinLayer/panel/coins/coinText"), "400");
}

}  // namespace

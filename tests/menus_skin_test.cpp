/*
 * Checks the wardrobe: the size of its grid, the look of its cells, and buying, equipping,
 * previewing and earning skins by video. Each test prepares coins, ownership or ad behaviour
 * before entering the menu, opens the panel and presses parts of a cell. The effects are then
 * compared in several places that must agree: the record in memory, the stored copy, the cell
 * sprites, the figures and the dialogs.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/ad_mediation.h"
#include "engine/figures/ui_figure.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/menus_panels_world.h"

namespace {

using test_support::PanelsWorld;

// For tests that care about one message and not about which others are on screen with it.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The shipped catalogue: 0 and 1 owned, 2 "ninja" for 300 coins, 3 "pirate" by video.
constexpr int kCoinSkin = 2;
constexpr int kCoinPrice = 300;
constexpr int kVideoSkin = 3;

TEST(MenusSkinGrid, RowsOfThreeAre340High) {
    struct Case {
        std::size_t skins;
        float height;
    };
    // Rows are rounded up: 7 skins need 3 rows, 3 * 340 = 1020, and 4 skins need 2 rows, 680.
    // Exactly 3 or 9 skins add no empty row.
    for (const Case c : {Case{7, 1020.0f}, Case{3, 340.0f}, Case{4, 680.0f}, Case{9, 1020.0f}}) {
        PanelsWorld w;
        // Done before the menu is entered, so the grid is built from the changed list. Added
        // entries are copies of the first skin.
        w.record().skinMessage->resize(c.skins, w.record().skinMessage->front());
        w.enter_main();
        const engine::SceneObject* grid = w.wardrobe().skin_count.get();
        EXPECT_FLOAT_EQ(grid->get_component<engine::RectTransform>()->size.y, c.height)
            << c.skins << " skins";
        EXPECT_EQ(grid->transform().child_count(), static_cast<int>(c.skins));
    }
}

TEST(MenusSkinGrid, CellsShowOwnershipAndThePriceOfCoinSkins) {
    PanelsWorld w;
    w.enter_main();
    w.open("btnSkin");
    EXPECT_TRUE(w.cell_highlighted(0));  // equipped on the first launch
    // The index into get_fram follows the state of the cell: 0 equipped, 1 owned, 2 for sale for
    // coins, 3 offered for a video.
    EXPECT_EQ(w.cell_sprite(0, "getBtn"), w.cell(0).get_fram[0]);
    EXPECT_EQ(w.cell_sprite(1, "getBtn"), w.cell(1).get_fram[1]);
    EXPECT_EQ(w.cell_sprite(kCoinSkin, "getBtn"), w.cell(kCoinSkin).get_fram[2]);
    EXPECT_EQ(w.cell_sprite(kVideoSkin, "getBtn"), w.cell(kVideoSkin).get_fram[3]);
    // The first number is the skin and the second its ownership: 1_1 is the owned skin 1, 2_0 the
    // locked skin 2.
    EXPECT_EQ(w.cell_sprite(1, "head"), "head/1_1");
    EXPECT_EQ(w.cell_sprite(kCoinSkin, "head"), "head/2_0");
    EXPECT_TRUE(w.cell(kCoinSkin).selling->object().active_self());
    EXPECT_EQ(w.cell(kCoinSkin).selling->text, std::to_string(kCoinPrice));
    EXPECT_FALSE(w.cell(kVideoSkin).selling->object().active_self());
}

TEST(MenusSkinBuy, OneCoinShortKeepsEverything) {
    PanelsWorld w;
    // 299 coins, the largest amount that must still be refused; the next test covers the other
    // side of the limit.
    w.record().coin = kCoinPrice - 1;
    w.enter_main();
    w.open("btnSkin");
    w.press_cell(kCoinSkin, "getBtn");
    EXPECT_TRUE(contains(w.dialogs(), "金币不足"));
    EXPECT_EQ(w.record().coin, kCoinPrice - 1);
    EXPECT_FALSE(w.record().skinMessage->at(kCoinSkin).skin_unlock);
    EXPECT_EQ(w.record().use_skin, 0);
    EXPECT_EQ(w.text("Canvas/menu/coinBar/coinText"), std::to_string(kCoinPrice - 1));
}

TEST(MenusSkinBuy, ExactlyThePriceBuysAndEquips) {
    PanelsWorld w;
    // Having exactly 300 is enough, and the purchase leaves 0 rather than a refusal.
    w.record().coin = kCoinPrice;
    w.enter_main();
    w.open("btnSkin");
    w.press_cell(kCoinSkin, "getBtn");
    EXPECT_EQ(w.record().coin, 0);
    EXPECT_EQ(w.text("Canvas/menu/coinBar/coinText"), "0");
    EXPECT_TRUE(w.record().skinMessage->at(kCoinSkin).skin_unlock);
    // Buying also equips, with no second press, and both changes must reach the stored record.
    EXPECT_EQ(w.record().use_skin, kCoinSkin);
    EXPECT_EQ(w.stored_record()["use_skin"], kCoinSkin);
    EXPECT_EQ(w.stored_record()["coin"], 0);
    EXPECT_EQ(w.dialogs(), std::vector<std::string>{"装备成功"});
    EXPECT_EQ(w.cell_sprite(kCoinSkin, "getBtn"), w.cell(kCoinSkin).get_fram[0]);
    EXPECT_TRUE(w.cell_highlighted(kCoinSkin));
    EXPECT_FALSE(w.cell_highlighted(0));
}

TEST(MenusSkinEquip, TheEquippedSkinSaysSoAndChangesNothing) {
    PanelsWorld w;
    w.enter_main();
    w.open("btnSkin");
    w.audio().clear_requests();
    // Takes a copy of the stored text, so that the later comparison is with the old contents and
    // would notice any field being rewritten with another value.
    const std::string before = *w.world().preferences().get_string("PlayerData");
    w.press_cell(0, "getBtn");
    EXPECT_EQ(w.dialogs(), std::vector<std::string>{"已装备"});
    EXPECT_EQ(*w.world().preferences().get_string("PlayerData"), before);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"主界面按钮"});
}

TEST(MenusSkinEquip, EquippingThreeWhileOneIsOn) {
    PanelsWorld w;
    // Skin 3 is given as already owned, so pressing its button equips it at once instead of
    // offering the video.
    w.record().skinMessage->at(3).skin_unlock = true;
    w.record().use_skin = 1;
    w.enter_main();
    w.open("btnSkin");
    ASSERT_TRUE(w.cell_highlighted(1));
    w.press_cell(3, "getBtn");

    EXPECT_EQ(w.stored_record()["use_skin"], 3);
    // Cell 1 is back to the owned look, cell 3 wears the equipped one.
    EXPECT_EQ(w.cell_sprite(1, "back"), w.cell(1).back_fram[2]);
    EXPECT_EQ(w.cell_sprite(1, "getBtn"), w.cell(1).get_fram[1]);
    EXPECT_FALSE(w.cell_highlighted(1));
    EXPECT_EQ(w.cell_sprite(3, "back"), w.cell(3).back_fram[0]);
    EXPECT_EQ(w.cell_sprite(3, "getBtn"), w.cell(3).get_fram[0]);
    EXPECT_EQ(w.cell_sprite(3, "box"), w.cell(3).box_fram[0]);
    EXPECT_TRUE(w.cell_highlighted(3));
    const std::string pirate = *w.record().skinMessage->at(3).skin_name;
    // The wardrobe and the menu behind it have separate figures, and both must change to the new
    // skin.
    EXPECT_EQ(w.wardrobe().player->initial_skin(), pirate);
    EXPECT_EQ(w.menu().animation_player->initial_skin(), pirate);
    EXPECT_EQ(w.dialogs(), std::vector<std::string>{"装备成功"});
}

TEST(MenusSkinEquip, TappingACellPreviewsItAndMovesTheHighlight) {
    PanelsWorld w;
    w.enter_main();
    w.open("btnSkin");
    w.press_cell(kVideoSkin, "back");
    EXPECT_TRUE(w.cell_highlighted(kVideoSkin));
    EXPECT_FALSE(w.cell_highlighted(0));
    // Previewing moves choice_item and the wardrobe's figure, while use_skin keeps the equipped
    // skin; the previewed one is still locked.
    EXPECT_EQ(w.wardrobe().choice_item, kVideoSkin);
    EXPECT_EQ(w.wardrobe().player->initial_skin(), *w.record().skinMessage->at(kVideoSkin).skin_name);
    EXPECT_EQ(w.record().use_skin, 0);  // a preview only
}

TEST(MenusSkinVideo, GrantedOnlyByTheReward) {
    for (const bool rewards : {false, true}) {
        PanelsWorld w;
        // Chosen before the menu is entered, so the video loaded there already follows this mode.
        w.world().service<engine::AdMediation>().use_mode(rewards ? "default" : "no-reward");
        w.enter_main();
        w.open("btnSkin");
        w.seconds(2.0f);  // the video has loaded
        w.press_cell(kVideoSkin, "getBtn");
        EXPECT_FALSE(w.record().skinMessage->at(kVideoSkin).skin_unlock) << "before the video ends";
        // The limit of 600 frames ends the run without a reward, where the skin is never unlocked;
        // with a reward the loop stops at the frame of the grant.
        for (int frame = 0; frame < 600 && !w.record().skinMessage->at(kVideoSkin).skin_unlock; ++frame) {
            w.frames(1);
        }
        EXPECT_EQ(w.record().skinMessage->at(kVideoSkin).skin_unlock, rewards);
        EXPECT_EQ(w.record().use_skin, rewards ? kVideoSkin : 0);
        EXPECT_EQ(contains(w.dialogs(), "装备成功"), rewards);
    }
}

}  // namespace

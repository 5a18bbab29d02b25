// The enumerations' numbers, the run state, the list factory and the
// soldiers' formation table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/enums.h"
#include "game/data/quillon.h"
#include "game/data/records.h"
#include "game/data/soldier_msg.h"
#include "support/data_fresh_statics.h"
#include "support/data_holder.h"

namespace {

using Quillon::to_int;

using RunState = test_support::FreshGameStatics;

// Level designers set these as numbers, so the numbers are the contract.
TEST(Enumerations, KeepTheirNumbers) {
    // Holds the number the code has now, the number it must keep, and the name to print when the
    // two differ.
    struct Case {
        int actual;
        int expected;
        const char* what;
    };
    // An enumerator without a value of its own is one more than the name before it. Inserting a
    // name ahead of a checked one would shift its number and fail here, while stored level data
    // would silently mean something else.
    const Case cases[] = {
        {to_int(Quillon::CheckPointType::NULL_), 0, "CheckPointType::NULL"},
        {to_int(Quillon::CheckPointType::MACHINE), 4, "CheckPointType::MACHINE"},
        {to_int(Quillon::LandRoadType::MACHINE), 1, "LandRoadType::MACHINE"},
        {to_int(Quillon::MachineType::THORN), 1, "MachineType::THORN"},
        {to_int(Quillon::GameType::LINE), 1, "GameType::LINE"},
        {to_int(Quillon::MissionType::BOSS), 0, "MissionType::BOSS"},
        {to_int(Quillon::MissionType::SAVE), 2, "MissionType::SAVE"},
        {to_int(Quillon::PropType::TRAPINCREASE), 2, "PropType::TRAPINCREASE"},
        {to_int(Quillon::PropType::TRAPDOUBLE), 3, "PropType::TRAPDOUBLE"},
        {to_int(Quillon::PropType::MACHINE), 5, "PropType::MACHINE"},
        {to_int(Quillon::OwnUnitType::PRINCESS), 1, "OwnUnitType::PRINCESS"},
        {to_int(Quillon::season::WINTER), 3, "season::WINTER"},
        {to_int(Quillon::EnemyType::Dragon), 1, "EnemyType::Dragon"},
        {to_int(Quillon::MachineSwitchType::RIVER), 0, "MachineSwitchType::RIVER"},
        {to_int(Quillon::BossType::Green), 1, "BossType::Green"},
        {to_int(Quillon::Line_Type::NO), 1, "Line_Type::NO"},
        {to_int(Quillon::Indication_plate_type::PLAYER), 3, "Indication_plate_type::PLAYER"},
        {to_int(Quillon::ChangeType::Easeout), 2, "ChangeType::Easeout"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(RunState, StartsAtZeroAndIsOneObject) {
    // The reference is held across later calls to instance, so that a write through it can be read
    // back through a newly fetched one.
    Quillon::Quillon& first = Quillon::Quillon::instance();
    EXPECT_EQ(first.game_num, 0);
    EXPECT_EQ(first.restart_num, 0);
    EXPECT_EQ(first.choice_chapter_id, 0);
    EXPECT_EQ(first.failed_restart_num, 0);
    EXPECT_EQ(first.success_next_num, 0);
    // A value other than the initial 0 is needed here: with 0, a second, separate object would
    // pass the check on the field as well.
    first.choice_chapter_id = 4;
    EXPECT_EQ(&Quillon::Quillon::instance(), &first);
    EXPECT_EQ(Quillon::Quillon::instance().choice_chapter_id, 4);
}

TEST_F(RunState, TestResetGivesAFreshRunState) {
    Quillon::Quillon::instance().game_num = 9;
    // The run state is fetched again after the reset, and no reference is carried over it. The 9
    // set before must not show in the new state.
    Quillon::Quillon::reset_instance_for_tests();
    EXPECT_EQ(Quillon::Quillon::instance().game_num, 0);
}

TEST_F(RunState, ListFactoryMakesDefaultElements) {
    const auto& run = Quillon::Quillon::instance();
    // Counts of zero and below give an empty list. A negative count passed straight on as an
    // unsigned size would ask for an enormous one.
    for (const int count : {0, -1, -100}) {
        EXPECT_TRUE(run.create_appoint_length_list<Quillon::chapter_msg>(count).empty()) << count;
    }
    // Each element is default-built, so a new progress list starts with its levels unpassed and
    // locked. Opening the first level is left to the caller.
    const auto levels = run.create_appoint_length_list<Quillon::chapter_msg>(3);
    ASSERT_EQ(levels.size(), 3u);
    for (const auto& level : levels) {
        EXPECT_FALSE(level.passed);
        EXPECT_TRUE(level.locked);
    }
    // The same factory works for other element types; strings come out empty.
    const auto names = run.create_appoint_length_list<std::string>(2);
    EXPECT_EQ(names, (std::vector<std::string>{"", ""}));
}

TEST(SoundNames, AreTheGamesTexts) {
    // The comparison covers order and length too, so the table cannot be rearranged or lose its
    // final empty text without failing here.
    const std::vector<std::string> expected = {
        "bgm",
        "boss倒地",
        "boss吼叫",
        "boss战斗开始",
        "主界面按钮",
        "关卡失败",
        "关卡胜利2",
        "宝剑道具",
        "开始游戏按钮",
        "游戏开始",
        "战斗开始",
        "战斗音效",
        "木桩被破坏",
        "机关开关",
        "格子胜利",
        "炸弹爆炸",
        "绳子无法选取",
        "绳子碰触按钮",
        "绳子选取",
        "解救公主",
        "返回主界面按钮",
        "重新开始",
        "",
    };
    const std::vector<std::string> actual(std::begin(Quillon::kSoundNames), std::end(Quillon::kSoundNames));
    EXPECT_EQ(actual, expected);
    // Compares the characters, not the addresses of the two strings. The 2 at the end belongs to
    // the name.
    EXPECT_STREQ(Quillon::Quillon::win, "关卡胜利2");
    EXPECT_STREQ(Quillon::Quillon::audio_click, "");
}

TEST_F(RunState, FormationHasFourPlacesInOrder) {
    const auto& msg = Quillon::soldier_msg::instance().msg;
    // A wrong size has to end the test here, because the loop below indexes four places without
    // checking again.
    ASSERT_EQ(msg.size(), 4u);
    // The order matters as well as the values, since each place is looked up by its index. Each
    // row holds x, y and z.
    const float expected[4][3] = {
        {-0.533f, 0.2f, -8.0f}, {-0.664f, 0.02f, -5.0f}, {-0.78f, 0.49f, -4.0f}, {-0.9f, -0.37f, -7.0f}};
    // The comparison allows a few units of rounding in the last place, and the index in the
    // message tells which place differs.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(msg[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(msg[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(msg[i].z, expected[i][2]) << i;
    }
    EXPECT_EQ(&Quillon::soldier_msg::instance(), &Quillon::soldier_msg::instance());
}

}  // namespace

#pragma once

#include <optional>
#include <string>
#include <vector>

// The run state of one launch of the app.
//
// The class is named like its namespace, as the game names it: inside
// namespace Quillon, `Quillon::instance()` names the class; elsewhere it is
// `Quillon::Quillon::instance()`. (A `using namespace Quillon;` at global scope
// makes a bare `Quillon` ambiguous, so qualify it instead.)
namespace Quillon {

class Quillon {
  public:
    // The sound names. Callers pass these texts to the sound player, whose
    // clips are named by them letter for letter.
    static constexpr const char* bgm = "bgm";
    static constexpr const char* boss_ground = "boss倒地";
    static constexpr const char* boss_show = "boss吼叫";
    static constexpr const char* boss_fight = "boss战斗开始";
    static constexpr const char* main_click = "主界面按钮";
    static constexpr const char* lose = "关卡失败";
    static constexpr const char* win = "关卡胜利2";
    static constexpr const char* bao = "宝剑道具";
    static constexpr const char* start = "开始游戏按钮";
    static constexpr const char* gamestart = "游戏开始";
    static constexpr const char* fight = "战斗开始";
    static constexpr const char* fight_sound = "战斗音效";
    static constexpr const char* brock = "木桩被破坏";
    static constexpr const char* machine = "机关开关";
    static constexpr const char* success = "格子胜利";
    static constexpr const char* boom = "炸弹爆炸";
    static constexpr const char* noline = "绳子无法选取";
    static constexpr const char* clickline = "绳子碰触按钮";
    static constexpr const char* canline = "绳子选取";
    static constexpr const char* save = "解救公主";
    static constexpr const char* backmain = "返回主界面按钮";
    static constexpr const char* restart = "重新开始";
    static constexpr const char* audio_click = "";

    // Level scenes entered since launch.
    int game_num = 0;
    // Restarts pressed since the main menu was last entered.
    int restart_num = 0;
    // The level being played, 0-based, in the current mode's progress list.
    int choice_chapter_id = 0;
    // Replays chosen on the level-failed screen.
    int failed_restart_num = 0;
    // Level-won screens shown since launch.
    int success_next_num = 0;
    // While a custom level is played (game/data/custom_level.h): the player
    // record as it stood before, to be put back when it is left.
    std::optional<std::string> record_before_custom_level;

    // The one run state, made on first use and kept for the whole launch.
    static Quillon& instance();
    // Tests only: forget the run state so the next instance() starts afresh.
    static void reset_instance_for_tests();

    // `count` default-constructed elements; none for a count of 0 or less.
    template <class T>
    std::vector<T> create_appoint_length_list(int count) const {
        if (count <= 0) return {};
        return std::vector<T>(static_cast<std::size_t>(count));
    }
};

// All the sound names, in the order the game declares them.
inline constexpr const char* kSoundNames[] = {
    Quillon::bgm,      Quillon::boss_ground, Quillon::boss_show,   Quillon::boss_fight, Quillon::main_click,
    Quillon::lose,     Quillon::win,         Quillon::bao,         Quillon::start,      Quillon::gamestart,
    Quillon::fight,    Quillon::fight_sound, Quillon::brock,       Quillon::machine,    Quillon::success,
    Quillon::boom,     Quillon::noline,      Quillon::clickline,   Quillon::canline,    Quillon::save,
    Quillon::backmain, Quillon::restart,     Quillon::audio_click,
};

}  // namespace Quillon

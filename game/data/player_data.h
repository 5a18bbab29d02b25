#pragma once

#include <memory>
#include <vector>

#include "game/data/data_model.h"
#include "game/data/records.h"
#include "game/data/skin_data.h"

namespace Quillon {

using ChapterList = std::vector<chapter_msg>;

// The video-skin offer's progress: each first win adds the gain, and the
// offer comes when the step reaches full.
inline constexpr int kVideoSkinStepGain = 10;
inline constexpr int kVideoSkinStepFull = 100;

// Everything the game remembers between launches, stored as one JSON text
// under "PlayerData". Every operation that changes a field saves the record
// before it returns; callers that change a field directly call save().
//
// The current mode's progress: line_chapter_msg / line_chapter_level when
// chapter_type is non-zero, else the default_ ones.
class PlayerData : public DataModelOf<PlayerData> {
  public:
    int player_skin = 0;
    int coin = 0;
    int gamstone = 0;
    bool remove_ads = false;
    // The single level counter and progress list of layout version 0.
    int chapter_level = 0;
    // The furthest unlocked level of each mode, 0-based.
    int default_chapter_level = 0;
    int line_chapter_level = 0;
    // The player's skins, one per catalogue skin; after the first launch's
    // set-up this is the catalogue's own list object until the next load.
    std::shared_ptr<SkinList> skinMessage = std::make_shared<SkinList>();
    int use_skin = 0;
    ChapterList chapter_msg;
    ChapterList default_chapter_msg;
    ChapterList line_chapter_msg;
    bool music_state = true;
    bool sound_state = true;
    int tips_count = 0;
    // 0: the default mode; anything else: the line mode.
    int chapter_type = 0;
    // Percent towards the video-skin offer.
    int video_skin_step = 0;
    // Layout version: 2 for every record made by init_with_first_time.
    int version = 0;
    bool guide_line_mode = false;

    // The first-run values, sized by the holder's mission tables, with the
    // holder's skin catalogue list as skinMessage; then saves.
    void init_with_first_time() override;
    void init_with_fire_base() override;
    // Splits the single progress list of a version-0 record between the two
    // modes; does nothing for other versions.
    void check_date_matching_degree() override;
    std::string_view record_name() const override { return "PlayerData"; }
    // Writes the record, except while a custom level is played: what happens
    // there is never kept (custom_level.h).
    void save() override;
    // A loaded record brought to a playable state (player_data_repair.h),
    // against the holder's tables.
    std::vector<std::string> repair_after_load() override;

    // Adds coins; the new count.
    int get_coin(int coin_num);
    // Takes `num` coins if there are that many; whether it did.
    bool have_coin(int num);
    // Index checks throw std::out_of_range: nothing clamps a skin index.
    void unlock_skin(int index);
    void use_skin_now(int index);
    void add_tips();
    void sub_tips();
    // Flip a switch; the new value.
    bool on_music_state();
    bool on_sound_state();

    template <class V>
    void visit_fields(V& v) {
        v("player_skin", player_skin);
        v("coin", coin);
        v("gamstone", gamstone);
        v("remove_ads", remove_ads);
        v("chapter_level", chapter_level);
        v("default_chapter_level", default_chapter_level);
        v("line_chapter_level", line_chapter_level);
        v("skinMessage", skinMessage);
        v("use_skin", use_skin);
        v("chapter_msg", chapter_msg);
        v("default_chapter_msg", default_chapter_msg);
        v("line_chapter_msg", line_chapter_msg);
        v("music_state", music_state);
        v("sound_state", sound_state);
        v("tips_count", tips_count);
        v("chapter_type", chapter_type);
        v("video_skin_step", video_skin_step);
        v("version", version);
        v("guide_line_mode", guide_line_mode);
    }
};

// Old positions in the single progress list of version 0 that were line-mode levels.
inline constexpr int kVersion0LinePositions[] = {9, 10, 11, 20, 21, 29, 34};

}  // namespace Quillon

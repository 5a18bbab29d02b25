#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/world/world.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/services/audio_clips.h"

namespace test_support {

inline Quillon::SkinMessage catalogue_skin(std::string name, bool owned, std::string unlock_type,
                                           int price = 0) {
    Quillon::SkinMessage skin;
    skin.skin_name = std::move(name);
    skin.skin_unlock = owned;
    skin.skin_unlock_type = std::move(unlock_type);
    skin.skin_unlock_need = price;
    return skin;
}

// Two skins: an owned one bought with coins, and a video one.
inline std::shared_ptr<Quillon::SkinList> small_catalogue() {
    return std::make_shared<Quillon::SkinList>(
        Quillon::SkinList{catalogue_skin("knight", true, "coin"), catalogue_skin("ninja", false, "video")});
}

// Gives `holder` small design tables so it loads nothing from the content
// folder: `default_levels` and `line_levels` fight levels, the small catalogue
// and one standing animation per figure kind that tests may ask for.
inline void give_small_tables(Quillon::Holder& holder, int default_levels = 3, int line_levels = 2) {
    holder.mission_data.default_mission_data.assign(static_cast<std::size_t>(default_levels),
                                                    Quillon::MissionType::FIGHT);
    holder.mission_data.line_mission_data.assign(static_cast<std::size_t>(line_levels),
                                                 Quillon::MissionType::FIGHT);
    holder.skin_data.skin = small_catalogue();
    holder.base_helper.player_standby_animation_name = {"idle"};
}

// A root object "holder" with a holder on small tables; it publishes itself
// and loads the player record when the next frame starts.
inline Quillon::Holder& add_holder(engine::World& world, int default_levels = 3, int line_levels = 2) {
    auto& holder = world.create_object("holder").add_component<Quillon::Holder>();
    give_small_tables(holder, default_levels, line_levels);
    return holder;
}

// The game's sound player on `object`, as the start scene has it: a sound
// source, the named clips, and the holder's `m_clip` pointing at it.
inline Quillon::audioClips& add_sound_player(engine::SceneObject& object, Quillon::Holder& holder) {
    object.add_component<engine::AudioSource>();
    auto& clips = object.add_component<Quillon::audioClips>();
    clips.clips = Quillon::make_game_sound_clips();
    holder.m_clip = &clips;
    return clips;
}

}  // namespace test_support

#pragma once

#include "engine/core/component.h"
#include "game/data/base_helper.h"
#include "game/data/json_manager.h"
#include "game/data/mission_data.h"
#include "game/data/player_data.h"
#include "game/data/skin_data.h"
#include "game/services/audio_clips.h"

namespace Quillon {

// The one object through which every scene reaches the shared data: the
// saved player record, the design tables and the sound player. It sits in the
// start scene and survives every later scene load.
//
// When it starts it publishes itself as Holder::instance (before the record
// is loaded, since the first-run set-up reads the tables through it), keeps
// its object across scene loads, fills every design table that the scene
// left empty from its file in the content folder (design_tables.h), and loads
// the player record from the world's preference store.
#ifdef QUILLON_GOOGLE
inline constexpr bool kBuildOffersAdRemoval = QUILLON_GOOGLE != 0;
#else
inline constexpr bool kBuildOffersAdRemoval = true;
#endif

class Holder : public engine::ComponentOf<Holder> {
  public:
    // The holder, from its start until it is destroyed; empty otherwise.
    static engine::Ref<Holder> instance;

    PlayerData player_data;
    engine::Ref<JsonManager> json_manager;
    BaseHelper base_helper;
    MissionData mission_data;
    engine::Ref<audioClips> m_clip;
    SkinData skin_data;
    // The build offers the purchase that removes adverts: a build setting
    // (CMake option QUILLON_GOOGLE), so no scene lists it.
    bool google = kBuildOffersAdRemoval;

    template <class V>
    void visit_fields(V& v) {
        v("json_manager", json_manager);
        v("m_clip", m_clip);
    }

    // Tests only: forget the published holder.
    static void reset_instance_for_tests() { instance = nullptr; }

  private:
    void start() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;
    void fill_missing_design_tables();
};

}  // namespace Quillon

/*
 * Brings the shared game data up in a fixed order: publish the holder, fill the tables, bind the
 * player record to the world, then load it.
 */
#include "game/data/holder.h"

#include "engine/world/world.h"
#include "game/data/design_tables.h"

namespace Quillon {

engine::Ref<Holder> Holder::instance;

void Holder::start() {
    instance = this;
    world().keep_across_scene_loads(object());
    fill_missing_design_tables();
    player_data.use_world(world());
    // Needs use_world first: an unbound record throws std::logic_error.
    player_data.load_from_pref();
}

void Holder::on_destroy() {
    // A holder started later may have taken the place, and this one must not clear it.
    if (instance.get() == this) instance = nullptr;
}

void Holder::remap_references(const engine::CloneMap& map) {
    map.remap(json_manager);
    map.remap(m_clip);
}

void Holder::fill_missing_design_tables() {
    const engine::Resources& resources = world().resources();
    engine::ContentCache& cache = world().content_cache();
    // One list filled by the scene is enough to keep the file from replacing both.
    if (mission_data.default_mission_data.empty() && mission_data.line_mission_data.empty()) {
        mission_data = load_mission_data(cache, resources);
    }
    if (!skin_data.skin || skin_data.skin->empty()) skin_data = load_skin_data(cache, resources);
    if (base_helper.empty()) base_helper = load_base_helper(cache, resources);
}

}  // namespace Quillon

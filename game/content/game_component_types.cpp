/*
 * Registers the game's component types with the engine's registry, tying each C++ class to a text
 * name. The calls are grouped by the part of the game they serve, and the menus add their own
 * types through a separate function at the end. Class and text are tied together only by the call
 * itself: the compiler notices a renamed class but not a changed string, so a type can drop out of
 * reach of data that uses its old name without any build error. A new component needs its header
 * included above and a call in the fitting group.
 */
#include "game/content/game_component_types.h"

#include "engine/animation/animator.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/data/holder.h"
#include "game/data/json_manager.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/player_check_helper.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/hero/temp_move.h"
#include "game/level/auto_zindex_helper.h"
#include "game/level/check_point.h"
#include "game/level/decorate_helper.h"
#include "game/level/decorate_helper_tree.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/level/index_helper.h"
#include "game/level/land_road.h"
#include "game/level/machine_helper.h"
#include "game/level/machine_river.h"
#include "game/level/machine_switch.h"
#include "game/level/machine_thorn.h"
#include "game/menus/menu_component_types.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/item_helper.h"
#include "game/opponents/line_controller.h"
#include "game/opponents/marshal_point.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/path_helper.h"
#include "game/opponents/props.h"
#include "game/opponents/tower_archer.h"
#include "game/opponents/type_indication_plate.h"
#include "game/screens/camera_helper.h"
#include "game/screens/eff_helper.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/screens/mission_filed.h"
#include "game/screens/mission_success.h"
#include "game/screens/remove_ad_helper.h"
#include "game/screens/video_skin_helper.h"
#include "game/services/audio_clips.h"

namespace Quillon {

// Reference fields need the complete type they refer to, hence the engine
// headers above.
void register_game_component_types(engine::ComponentRegistry& registry) {
    // Data and services. The sound player's clips are the game's named
    // sounds, which no scene lists one by one.
    registry.register_type<Holder>("Holder");
    registry.register_type<JsonManager>("JsonManager");
    // The one type here registered with a function of its own. It ignores the field reader and
    // fills the clip list from code, replacing whatever the list held. It asks the player for its
    // world, so the component must already belong to one when this runs.
    registry.register_type<audioClips>("audioClips", [](engine::FieldReader&, audioClips& player) {
        player.clips = make_game_sound_clips(player.world());
    });
    // The advertising and analytics services are made on first use
    // (AdManager::Instance), never placed by a scene.

    // Level world.
    registry.register_type<GameController>("GameController");
    // No header above bears this type's name; it comes in through another one. Check for such
    // types before dropping an include that looks unused.
    registry.register_type<GamePoolController>("GamePoolController");
    registry.register_type<GameMapController>("GameMapController");
    registry.register_type<CheckPoint>("CheckPoint");
    registry.register_type<LandRoad>("LandRoad");
    // The spelling is the same in the class and in the string. Correcting the string alone would
    // still compile, but would register the type under a different name.
    registry.register_type<LandRoadSpirteHelper>("LandRoadSpirteHelper");
    registry.register_type<MachineHelper>("MachineHelper");
    registry.register_type<MachineRiver>("MachineRiver");
    registry.register_type<MachineThorn>("MachineThorn");
    registry.register_type<MachineSwitch>("MachineSwitch");
    registry.register_type<DecorateHelper>("DecorateHelper");
    // Registered under its own name next to DecorateHelper, so the two are told apart by the exact
    // string.
    registry.register_type<DecorateHelperTree>("DecorateHelperTree");
    registry.register_type<AutoZindexHelper>("AutoZindexHelper");
    registry.register_type<IndexHelper>("IndexHelper");

    // Hero and squad.
    registry.register_type<PlayerController>("PlayerController");
    registry.register_type<PlayerCheckHelper>("PlayerCheckHelper");
    registry.register_type<PlayerSoldier>("PlayerSoldier");
    // This name and a few others, such as tempMove, bossFightHelper and effHelper, begin with a
    // small letter. The strings follow the classes in this, so keep the case when adding to or
    // searching the list.
    registry.register_type<combatEffectivenessHelper>("combatEffectivenessHelper");
    registry.register_type<tempMove>("tempMove");

    // Opponents and pickups.
    registry.register_type<EnemyDefault>("EnemyDefault");
    registry.register_type<EnemyDragon>("EnemyDragon");
    registry.register_type<EnemyBossDefault>("EnemyBossDefault");
    registry.register_type<bossFightHelper>("bossFightHelper");
    // Another type without a header named after it, registered separately from bossFightHelper
    // although the two names differ by one word.
    registry.register_type<bossFightSliderHelper>("bossFightSliderHelper");
    registry.register_type<TowerArcher>("TowerArcher");
    registry.register_type<Props>("Props");
    registry.register_type<OwnUnitHelper>("OwnUnitHelper");
    registry.register_type<ItemHelper>("ItemHelper");
    registry.register_type<PathHelper>("PathHelper");

    // The line mode's rope puzzle, type plates and rally points.
    registry.register_type<LineController>("LineController");
    registry.register_type<IndicatorLightController>("IndicatorLightController");
    registry.register_type<TypeIndicationPlate>("TypeIndicationPlate");
    registry.register_type<MarshalPoint>("MarshalPoint");

    // Level screens.
    registry.register_type<GameUIController>("GameUIController");
    registry.register_type<MissionSuccess>("MissionSuccess");
    // "Filed" is how both the class and the string are written, and the header's file name too; a
    // search for "Failed" will not find this screen.
    registry.register_type<MissionFiled>("MissionFiled");
    registry.register_type<VideoSkinHelper>("VideoSkinHelper");
    registry.register_type<RemoveAdHelper>("RemoveAdHelper");
    registry.register_type<GuideController>("GuideController");
    registry.register_type<CameraHelper>("CameraHelper");
    registry.register_type<effHelper>("effHelper");

    // Start screen, main menu and its panels.
    register_menu_components(registry);
}

}  // namespace Quillon

/*
 * Registers the menu components with the engine's registry under fixed names, then hands the same
 * registry on for the panel components. One call to register_menu_components therefore covers both
 * groups.
 */
#include "game/menus/menu_component_types.h"

#include "engine/animation/animator.h"
#include "engine/figures/ui_figure.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/chapter_item_helper.h"
#include "game/menus/chapter_page_helper.h"
#include "game/menus/login.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_panel_types.h"
#include "game/menus/player_controller_in_main.h"
#include "game/menus/skin_layer_helper.h"

namespace Quillon {

// Reference fields need the complete types they refer to, hence the headers above.
void register_menu_components(engine::ComponentRegistry& registry) {
    // The string, not the C++ class name, is what a scene document refers to; changing it would
    // leave existing documents without a match.
    registry.register_type<Login>("Login");
    registry.register_type<LoginStartAnimationHelper>("LoginStartAnimationHelper");
    registry.register_type<MainController>("MainController");
    registry.register_type<Main>("Main");
    registry.register_type<PlayerControllerInMain>("PlayerControllerInMain");
    registry.register_type<ChapterController>("ChapterController");
    registry.register_type<ChapterPageHelper>("ChapterPageHelper");
    registry.register_type<ChapterItemHelper>("ChapterItemHelper");
    // Calling this function separately as well would register the panel types twice.
    register_menu_panel_components(registry);
}

}  // namespace Quillon

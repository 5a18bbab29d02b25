/*
 * Registers the panel components under fixed names. register_menu_components calls this as its
 * last step, so the panels share a registry with the menus.
 */
#include "game/menus/menu_panel_types.h"

#include "engine/figures/figure.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/about_co.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/dialog_item_helper.h"
#include "game/menus/main_guide_helper.h"
#include "game/menus/set_helper.h"
#include "game/menus/skin_item.h"
#include "game/menus/skin_layer_helper.h"
#include "game/menus/touch_co.h"

namespace Quillon {

// Reference fields need the complete type they refer to, hence the engine
// headers above.
void register_menu_panel_components(engine::ComponentRegistry& registry) {
    registry.register_type<SkinLayerHelper>("SkinLayerHelper");
    registry.register_type<SkinItem>("SkinItem");
    registry.register_type<SetHelper>("SetHelper");
    registry.register_type<TouchCo>("TouchCo");
    registry.register_type<AboutCo>("AboutCo");
    registry.register_type<MainGuideHelper>("MainGuideHelper");
    // The two dialog types belong together: DialogController clones a template, and the
    // DialogItemHelper on it sizes and removes the clone, so a toast needs both names registered.
    registry.register_type<DialogController>("DialogController");
    registry.register_type<DialogItemHelper>("DialogItemHelper");
}

}  // namespace Quillon

/*
 * Keeps its object across scene loads and, only when init_self is called, reads one skin record
 * from a text asset, logging a failure to read or parse instead of throwing.
 */
#include "game/data/json_manager.h"

#include "engine/json/record.h"
#include "engine/world/world.h"

namespace Quillon {

void JsonManager::start() {
    world().keep_across_scene_loads(object());
}

void JsonManager::init_self() {
    const std::optional<std::string> text = world().resources().read_text(skin_text);
    if (!text) {
        world().log().error("JsonManager: cannot read the skin text \"" + skin_text + "\"");
        return;
    }
    if (engine::json::ReadResult result = engine::json::read_text(skin_msg, *text); !result) {
        world().log().error("JsonManager: the skin text \"" + skin_text +
                            "\" does not load: " + result.error());
    }
}

}  // namespace Quillon

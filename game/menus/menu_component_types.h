#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Quillon {

// The menus' components, for scene documents (the panels' ones included).
void register_menu_components(engine::ComponentRegistry& registry);

}  // namespace Quillon

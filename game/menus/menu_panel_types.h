#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Quillon {

// Registers the wardrobe, settings, about, guide and dialog components, so
// that scene documents and prefabs can place them.
void register_menu_panel_components(engine::ComponentRegistry& registry);

}  // namespace Quillon

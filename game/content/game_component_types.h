#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Quillon {

// Registers every game component under its own name, so that scene
// documents and prefabs can place it and set its authored fields.
void register_game_component_types(engine::ComponentRegistry& registry);

}  // namespace Quillon

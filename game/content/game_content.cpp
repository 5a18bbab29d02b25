#include "game/content/game_content.h"

#include <fstream>
#include <sstream>

#include "engine/scene/component_registry.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "game/content/advertising_start.h"
#include "game/content/game_component_types.h"
#include "game/content/level_scene.h"

namespace Quillon {

namespace {

engine::json::Json level_document(const std::string& text, const std::string& label) {
    return level_scene_document(read_level(engine::parse_document(text, label), label));
}

}  // namespace

void install_game_content(engine::World& world) {
    auto& registry = world.service<engine::ComponentRegistry>();
    register_game_component_types(registry);
    registry.register_type<AdvertisingStart>("AdvertisingStart");
    engine::add_build_list(world);
    world.scenes().set_fallback([&world](std::string_view name) -> engine::SceneRegistry::Builder {
        if (!is_default_level_name(name)) return {};
        const std::string file = level_file_of(name);
        std::optional<std::string> text = world.resources().read_text(file);
        if (!text) return {};
        try {
            // Checked now, so that a broken level is refused before the
            // scene it would replace is torn down.
            level_document(*text, file);
        } catch (const engine::SceneError& e) {
            world.log().error(std::string("level refused: ") + e.what());
            return {};
        }
        return engine::document_scene(std::string(name), file, [file](engine::World& w) {
            std::optional<std::string> current = w.resources().read_text(file);
            if (!current) throw engine::SceneError(file + ": no such file in the content folder");
            return level_document(*current, file);
        });
    });
}

LevelFile read_level_file(const std::filesystem::path& path, std::string_view label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::SceneError(std::string(label) + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return read_level(engine::parse_document(text.str(), label), label);
}

void add_level_scene(engine::World& world, std::string name, std::filesystem::path path) {
    const std::string label = path.string();
    world.scenes().add(name, engine::document_scene(name, label, [path, label](engine::World&) {
                           return level_scene_document(read_level_file(path, label));
                       }));
}

}  // namespace Quillon

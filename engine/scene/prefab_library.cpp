#include "engine/scene/prefab_library.h"

#include "engine/json/parse_text.h"
#include "engine/scene/scene_error.h"

namespace engine {

const json::Json& PrefabLibrary::get(std::string_view name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    json::Json prefab = read_content_document(world_.resources(), file_of(name));
    if (!prefab.is_object()) throw SceneError(file_of(name) + ": a prefab is one object");
    return prefabs_.emplace(std::string(name), std::move(prefab)).first->second;
}

json::Json read_content_document(const Resources& resources, std::string_view relative_path) {
    std::optional<std::string> text = resources.read_text(relative_path);
    if (!text) throw SceneError(std::string(relative_path) + ": no such file in the content folder");
    return parse_document(*text, relative_path);
}

json::Json parse_document(std::string_view text, std::string_view file) {
    try {
        return json::parse_text(text, file);
    } catch (const json::ReadError& e) {
        throw SceneError(e.what());
    }
}

}  // namespace engine

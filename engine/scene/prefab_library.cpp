#include "engine/scene/prefab_library.h"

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
        return json::Json::parse(text);
    } catch (const json::Json::parse_error& e) {
        // The parser's own message says where the text goes wrong.
        std::string what = e.what();
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        throw SceneError(std::string(file) + ": not valid JSON (" + what + ")");
    }
}

}  // namespace engine

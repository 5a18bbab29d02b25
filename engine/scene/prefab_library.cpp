/*
 * Loads JSON documents from the content folder and reports missing or unreadable ones as
 * SceneError. The cached paths store either a document or an error text as an ordinary value, then
 * throw from that value on each request. A prefab found good is also held by the library itself,
 * which from then on answers without asking the cache.
 */
#include "engine/scene/prefab_library.h"

#include "engine/json/parse_text.h"
#include "engine/scene/scene_error.h"

namespace engine {

// The temporary pointer ends here, but prefabs_ still owns the document, so the reference lasts as
// long as the library.
const json::Json& PrefabLibrary::get(std::string_view name) {
    return *shared(name);
}

std::shared_ptr<const json::Json> PrefabLibrary::shared(std::string_view name) {
    // The returned pointer shares ownership of the whole Read while pointing at its prefab member.
    if (auto it = prefabs_.find(name); it != prefabs_.end())
        return std::shared_ptr<const json::Json>(it->second, &it->second->prefab);
    const std::string file = file_of(name);
    std::shared_ptr<const Read> read = world_.content_cache().parsed<Read>(
        world_.resources(), file, [&file](const std::optional<std::string>& text) {
            Read made;
            try {
                if (!text) throw SceneError(file + ": no such file in the content folder");
                made.prefab = parse_document(*text, file);
                if (!made.prefab.is_object()) throw SceneError(file + ": a prefab is one object");
            } catch (const SceneError& e) {
                made.prefab = json::Json();
                made.error = e.what();
            }
            return made;
        });
    // Thrown before prefabs_ is touched, so a failed prefab goes back to the content cache at the
    // next request.
    if (!read->error.empty()) throw SceneError(read->error);
    const std::shared_ptr<const Read>& kept =
        prefabs_.emplace(std::string(name), std::move(read)).first->second;
    return std::shared_ptr<const json::Json>(kept, &kept->prefab);
}

// Parses anew at each call and gives the caller a copy of its own.
json::Json read_content_document(const Resources& resources, std::string_view relative_path) {
    std::optional<std::string> text = resources.read_text(relative_path);
    if (!text) throw SceneError(std::string(relative_path) + ": no such file in the content folder");
    return parse_document(*text, relative_path);
}

// Unlike a prefab, the document may be JSON of another kind than an object; the caller has to
// check.
std::shared_ptr<const json::Json> shared_content_document(ContentCache& cache, const Resources& resources,
                                                          std::string_view relative_path) {
    struct Read {
        json::Json document;
        std::string error;
    };
    const std::shared_ptr<const Read> read =
        cache.parsed<Read>(resources, relative_path, [relative_path](const std::optional<std::string>& text) {
            Read made;
            try {
                if (!text)
                    throw SceneError(std::string(relative_path) + ": no such file in the content folder");
                made.document = parse_document(*text, relative_path);
            } catch (const SceneError& e) {
                made.error = e.what();
            }
            return made;
        });
    if (!read->error.empty()) throw SceneError(read->error);
    return std::shared_ptr<const json::Json>(read, &read->document);
}

json::Json parse_document(std::string_view text, std::string_view file) {
    try {
        return json::parse_text(text, file);
    } catch (const json::ReadError& e) {
        throw SceneError(e.what());
    }
}

}  // namespace engine

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "engine/world/world.h"

namespace engine {

// The prefabs of the content folder, prefabs/<name>.json, each one object of
// a scene document. Parsed once for every world of the world's content cache
// and kept; a prefab that is missing or not JSON is a SceneError naming its
// file, at every ask.
class PrefabLibrary : public WorldService {
  public:
    explicit PrefabLibrary(World& world) : world_(world) {}
    const json::Json& get(std::string_view name);
    // The same prefab as the content cache shares it.
    std::shared_ptr<const json::Json> shared(std::string_view name);
    static std::string file_of(std::string_view name) { return "prefabs/" + std::string(name) + ".json"; }

  private:
    struct Read {
        json::Json prefab;
        std::string error;  // what the SceneError says; empty when the prefab is read
    };
    World& world_;
    std::map<std::string, std::shared_ptr<const Read>, std::less<>> prefabs_;
};

// Reads a JSON document from the content folder.
json::Json read_content_document(const Resources& resources, std::string_view relative_path);
// The same, parsed once for every world of the content cache.
std::shared_ptr<const json::Json> shared_content_document(ContentCache& cache, const Resources& resources,
                                                          std::string_view relative_path);
// Parses a document's text; `file` names it in the message of a SceneError.
json::Json parse_document(std::string_view text, std::string_view file);

}  // namespace engine

/*
 * Turns JSON scene documents into builders for the world's scene registry and registers those
 * named in the build list. A builder runs at load: it fetches its document, passes it to
 * build_scene_document and leaves the result in the world's SceneBuildReport. A SceneError from a
 * scene stops there and in the log, while one from the build list reaches the caller.
 */
#include "engine/scene/scene_files.h"

#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_error.h"

namespace engine {

namespace {
constexpr const char* kBuildList = "scenes/build.json";

std::string scene_file(const std::string& name) {
    return "scenes/" + name + ".json";
}
}  // namespace

SceneRegistry::Builder document_scene(
    std::string name, std::string file,
    std::function<std::shared_ptr<const json::Json>(World&)> make_document) {
    return [name = std::move(name), file = std::move(file),
            make_document = std::move(make_document)](World& world) {
        SceneBuildReport& report = world.service<SceneBuildReport>();
        // The report is one service shared by the world's document scenes, so an earlier error is
        // cleared before a new load.
        report.scene = name;
        report.error.reset();
        try {
            const std::shared_ptr<const json::Json> document = make_document(world);
            build_scene_document(world, *document, file);
        } catch (const SceneError& e) {
            report.error = e.what();
            world.log().error("scene \"" + name + "\" not built: " + e.what());
        }
    };
}

SceneRegistry::Builder content_scene(std::string name) {
    std::string file = scene_file(name);
    return document_scene(std::move(name), file, [file](World& world) {
        return shared_content_document(world.content_cache(), world.resources(), file);
    });
}

void add_build_list(World& world) {
    const json::Json list = read_content_document(world.resources(), kBuildList);
    // A list that is not an object yields the end iterator, so one test refuses it along with a
    // missing key. {"scenes": [], "x": 1} has size 2 and is refused too.
    const auto scenes = list.is_object() ? list.find("scenes") : list.end();
    if (scenes == list.end() || !scenes->is_array() || list.size() != 1) {
        throw SceneError(std::string(kBuildList) + ": expected {\"scenes\": [name, ...]}");
    }
    for (const json::Json& name : *scenes) {
        if (!name.is_string()) throw SceneError(std::string(kBuildList) + ": scene names are strings");
        world.scenes().add(name.get<std::string>(), content_scene(name.get<std::string>()));
    }
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_registry.h"
#include "engine/json/record.h"
#include "engine/world/world.h"

namespace engine {

// What the last scene built from a document came to: a broken document is
// written to the log and leaves the scene empty, and this says so to whoever
// drives the world (the headless runner exits with it).
class SceneBuildReport : public WorldService {
  public:
    explicit SceneBuildReport(World&) {}
    std::string scene;
    std::optional<std::string> error;  // none: the scene was built
};

// A scene builder that builds the document `make_document` returns (called
// at each load, so an edited file is read again); `file` names it in
// messages. A SceneError is logged and recorded in the SceneBuildReport; the
// scene then stays empty.
SceneRegistry::Builder document_scene(std::string name, std::string file,
                                      std::function<std::shared_ptr<const json::Json>(World&)> make_document);

// The builder of the document scenes/<name>.json of the content folder,
// parsed once for every world of the world's content cache (and again when
// the file is edited).
SceneRegistry::Builder content_scene(std::string name);

// Adds the scenes listed in scenes/build.json ({"scenes": ["start", "Main"]})
// to the world's registry in build-index order, each built from
// scenes/<name>.json. Throws SceneError if the list cannot be read.
void add_build_list(World& world);

}  // namespace engine

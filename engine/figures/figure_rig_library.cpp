#include "engine/figures/figure_rig_library.h"

#include "engine/figures/rig_reader.h"

namespace engine {

std::shared_ptr<const Rig> FigureRigLibrary::rig(std::string_view name) {
    auto it = rigs_.find(std::string(name));
    if (it == rigs_.end()) it = rigs_.emplace(std::string(name), load(name)).first;
    return it->second;
}

std::shared_ptr<const Rig> FigureRigLibrary::load(std::string_view name) {
    const std::string path = path_of(name);
    auto empty = std::make_shared<Rig>();
    empty->name = std::string(name);
    if (name.empty()) return empty;
    const auto text = world_.resources().read_text(path);
    if (!text) {
        world_.log().error(path + ": no such rig file");
        return empty;
    }
    RigReadResult result = read_rig(*text, path, std::string(name));
    for (const std::string& error : result.errors) world_.log().error(error);
    return std::make_shared<const Rig>(std::move(result.rig));
}

}  // namespace engine

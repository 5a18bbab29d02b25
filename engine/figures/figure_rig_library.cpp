/*
 * Hands out shared rigs by name, loading each on first request and turning a failed read into log
 * errors plus a rig that can still be used.
 */
#include "engine/figures/figure_rig_library.h"

#include "engine/figures/rig_reader.h"

namespace engine {

std::shared_ptr<const Rig> FigureRigLibrary::rig(std::string_view name) {
    auto it = rigs_.find(std::string(name));
    // The result of a failed load is kept as well, so its errors are not logged again until
    // clear().
    if (it == rigs_.end()) it = rigs_.emplace(std::string(name), load(name)).first;
    return it->second;
}

std::shared_ptr<const Rig> FigureRigLibrary::load(std::string_view name) {
    const std::string path = path_of(name);
    // A figure without a rig name is a normal case: no file is read and nothing is logged.
    if (name.empty()) {
        auto empty = std::make_shared<Rig>();
        empty->name = std::string(name);
        return empty;
    }
    // Parsed once for every world of the cache; each world logs a broken
    // rig's errors for itself, once.
    const std::shared_ptr<const RigReadResult> read = world_.content_cache().parsed<RigReadResult>(
        world_.resources(), path, [&](const std::optional<std::string>& text) {
            RigReadResult result;
            if (text) {
                result = read_rig(*text, path, std::string(name));
            } else {
                result.rig.name = std::string(name);
                result.errors.push_back(path + ": no such rig file");
            }
            return result;
        });
    for (const std::string& error : read->errors) world_.log().error(error);
    // Shares ownership of the whole read result while pointing at the rig inside it, which avoids
    // a copy.
    return std::shared_ptr<const Rig>(read, &read->rig);
}

}  // namespace engine

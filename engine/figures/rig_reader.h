#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/figures/rig.h"

namespace engine {

struct RigReadResult {
    Rig rig;                          // empty when there were errors
    std::vector<std::string> errors;  // "figures/hero.json: animations.idle.duration: must be above 0"
    bool ok() const { return errors.empty(); }
};

// Reads a rig file (format in docs/figures.md). `source` names the file in
// the messages. Every problem found is reported, not only the first; a rig
// with any problem comes back empty, so that a broken file never half-works.
RigReadResult read_rig(std::string_view json_text, std::string_view source, std::string rig_name);

}  // namespace engine

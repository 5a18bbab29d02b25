#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/figures/rig.h"
#include "engine/world/world.h"

namespace engine {

// Loads rigs from the content folder ("figures/<rig>.json") once and shares
// them between figures. A missing or broken file is reported in the log, with
// the file and the field, once; its figures get an empty rig and draw nothing.
class FigureRigLibrary : public WorldService {
  public:
    explicit FigureRigLibrary(World& world) : world_(world) {}

    // Never null.
    std::shared_ptr<const Rig> rig(std::string_view name);
    // Forgets the cached rigs; figures keep the ones they hold until re-initialised.
    void clear() { rigs_.clear(); }

    static std::string path_of(std::string_view name) { return "figures/" + std::string(name) + ".json"; }

  private:
    std::shared_ptr<const Rig> load(std::string_view name);

    World& world_;
    std::unordered_map<std::string, std::shared_ptr<const Rig>> rigs_;
};

}  // namespace engine

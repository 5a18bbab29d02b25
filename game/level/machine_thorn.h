#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/level/machine_helper.h"

namespace engine {
class Figure;
class TextLabel;
}  // namespace engine

namespace Quillon {

// A thorn trap on a road: always crossable, but while open it costs the hero
// `zoom` power once per crossing. Its collider carries the tag "thorn".
class MachineThorn : public engine::ComponentOf<MachineThorn, MachineHelper> {
  public:
    MachineThorn() = default;
    // A copy is not subscribed to its template's animation.
    MachineThorn(const MachineThorn& other);

    engine::Ref<engine::Figure> player;
    // The power an open trap takes from the hero.
    std::int32_t zoom = 0;
    // The hero has been hurt on the current crossing (set and cleared by the hero).
    bool passed = false;
    engine::Ref<engine::TextLabel> text;

    template <class V>
    void visit_fields(V& v) {
        v("player", player);
        v("zoom", zoom);
        v("text", text);
    }

    void init_self() override;
    void active_machine() override;
    void close_machine() override;

  private:
    void awake() override;
    void start() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;

    // Clears track 0, re-initialises the figure and plays a random name of
    // `names` once; when it completes, the follow-up runs.
    void play_then(const std::vector<std::string>& names, void (MachineThorn::*follow_up)());
    void loop_random(const std::vector<std::string>& names);
    void on_opened();
    void on_closed();
    void stop_listening();

    std::uint64_t completion_token_ = 0;  // 0: not listening
};

}  // namespace Quillon

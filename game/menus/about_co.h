#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

namespace Quillon {

// The about panel: shows the advertising SDK's version and closes on a tap,
// but only from a second after it opened, so the burst of taps that opened
// it cannot close it at once.
class AboutCo : public engine::ComponentOf<AboutCo> {
  public:
    static constexpr double kCloseDelaySeconds = 1.0;

    engine::Ref<engine::Text> _verText;

    template <class V>
    void visit_fields(V& v) {
        v("_verText", _verText);
    }

    void OnInit();
    void onClickBtn();

  private:
    void start() override;
    void remap_references(const engine::CloneMap& map) override;
    engine::Routine init_later();
};

}  // namespace Quillon

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Quillon {

// A hidden corner button: nine quick taps, each within half a second of the
// previous one, open the about panel over the top canvas.
class TouchCo : public engine::ComponentOf<TouchCo> {
  public:
    // Taps further apart than this start a new series.
    static constexpr double kQuickTapSeconds = 0.5;
    // mNum counts from 0, so the ninth tap of a series makes it 8.
    static constexpr int kOpeningTap = 8;

    int mNum = 0;                    // taps in the current quick series, from 0
    float _laseTime = 0.0f;          // real seconds since the app started, at the last tap
    engine::ObjectRef _aboutPrefab;  // template of the about panel

    template <class V>
    void visit_fields(V& v) {
        v("_aboutPrefab", _aboutPrefab);
    }

    void TouchDown();

  private:
    void awake() override;
    void remap_references(const engine::CloneMap& map) override;
    void open_about_panel();
};

}  // namespace Quillon

#include "game/data/quillon.h"

#include <memory>

namespace Quillon {

namespace {
// The run state lives for the whole launch; only tests replace it.
std::unique_ptr<Quillon>& run_state() {
    static std::unique_ptr<Quillon> state;
    return state;
}
}  // namespace

Quillon& Quillon::instance() {
    auto& state = run_state();
    if (!state) state = std::make_unique<Quillon>();
    return *state;
}

void Quillon::reset_instance_for_tests() {
    run_state().reset();
}

}  // namespace Quillon

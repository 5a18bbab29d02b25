/*
 * Keeps one table of four soldier offsets, built on the first instance() call and returned by
 * reference until a test resets it.
 */
#include "game/data/soldier_msg.h"

#include <memory>

namespace Quillon {

namespace {
std::unique_ptr<soldier_msg>& formation() {
    static std::unique_ptr<soldier_msg> table;
    return table;
}
}  // namespace

soldier_msg::soldier_msg()
    : msg{{-0.533f, 0.2f, -8.0f}, {-0.664f, 0.02f, -5.0f}, {-0.78f, 0.49f, -4.0f}, {-0.9f, -0.37f, -7.0f}} {}

soldier_msg& soldier_msg::instance() {
    auto& table = formation();
    // The constructor is private, so make_unique could not call it.
    if (!table) table.reset(new soldier_msg());
    return *table;
}

void soldier_msg::reset_instance_for_tests() {
    formation().reset();
}

}  // namespace Quillon

// How the hero drives its squad: the children of soldier_papa, in order.

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/hero/power_math.h"

namespace Quillon {

namespace {

// The squad may change while it is driven (a soldier leaves it when hit), so
// every walk over it goes over a snapshot.
std::vector<engine::Ref<PlayerSoldier>> squad_of(const engine::SceneObject* papa) {
    std::vector<engine::Ref<PlayerSoldier>> squad;
    if (papa == nullptr) return squad;
    for (const engine::ObjectRef& child : papa->transform().children()) {
        // A child without a PlayerSoldier is added as an empty reference and skipped by
        // for_each_soldier.
        if (const engine::SceneObject* c = child.get()) squad.emplace_back(c->get_component<PlayerSoldier>());
    }
    return squad;
}

template <class F>
void for_each_soldier(const engine::SceneObject* papa, F&& each) {
    for (const engine::Ref<PlayerSoldier>& s : squad_of(papa)) {
        // Resolved just before use, so a soldier destroyed by an earlier call in the same walk is
        // left out.
        if (PlayerSoldier* soldier = s.get()) each(*soldier);
    }
}

}  // namespace

int PlayerController::squad_size() const {
    const engine::SceneObject* papa = soldier_papa.get();
    // Counts every child, fallen soldiers included, without looking for a PlayerSoldier on it.
    return papa != nullptr ? papa->transform().child_count() : 0;
}

// An index outside the squad gives null, as does a child without the component, so callers test
// the result instead of the range.
PlayerSoldier* PlayerController::soldier(int index) const {
    const engine::SceneObject* papa = soldier_papa.get();
    if (papa == nullptr || index < 0 || index >= papa->transform().child_count()) return nullptr;
    const engine::SceneObject* child = papa->transform().child(index);
    return child != nullptr ? child->get_component<PlayerSoldier>() : nullptr;
}

void PlayerController::add_soldier() {
    engine::SceneObject* papa = soldier_papa.get();
    const engine::SceneObject* original = soldier_fabs.get();
    if (papa == nullptr || original == nullptr || squad_size() >= 4) return;
    engine::SceneObject& clone = world().instantiate(*original, papa);
    if (PlayerSoldier* s = clone.get_component<PlayerSoldier>()) {
        // The clone is already a child here, so the count includes it: joining two soldiers, it
        // makes the count 3 and gets number 2.
        s->init_self(object(), combat_effectiveness, squad_size() - 1);
    }
}

void PlayerController::destroy_squad() {
    std::vector<engine::ObjectRef> squad;
    // Copies the list first, because destroying a child changes the parent's own list during the
    // walk.
    if (const engine::SceneObject* papa = soldier_papa.get()) squad = papa->transform().children();
    for (const engine::ObjectRef& s : squad) {
        if (engine::SceneObject* o = s.get()) world().destroy_immediate(*o);
    }
}

void PlayerController::active_soldiere() {
    for_each_soldier(soldier_papa.get(), [](PlayerSoldier& s) { s.active_move(); });
}

void PlayerController::cancel_soldier() {
    for_each_soldier(soldier_papa.get(), [](PlayerSoldier& s) { s.move_to_offset(); });
}

void PlayerController::synchronization_soldier_standby() {
    const bool idle = standby;
    for_each_soldier(soldier_papa.get(), [idle](PlayerSoldier& s) {
        // The flag has to change as well as the routine: m_line holds only the routine started
        // last from outside, and the ones random_fx starts for itself end by reading standby.
        s.standby = idle;
        if (idle) {
            s.m_line = s.start_routine(s.random_fx());
        } else {
            s.m_line.stop();
        }
    });
}

void PlayerController::synchronization_soldier_fx_with_run() {
    for_each_soldier(soldier_papa.get(), [](PlayerSoldier& s) { s.synchronization_fx_with_run(); });
}

void PlayerController::synchronization_soldier_fx() {
    for_each_soldier(soldier_papa.get(), [](PlayerSoldier& s) { s.synchronization_fx(); });
}

void PlayerController::synchronization_soldier_anima(const std::string& name) {
    // Passing true lets a soldier recognise a death animation and die along with the hero.
    for_each_soldier(soldier_papa.get(), [&name](PlayerSoldier& s) { s.play_animation(name, true); });
}

void PlayerController::synchronization_soldier_animation_loop(const std::string& name) {
    // With an empty name each soldier draws its own standby animation, so they need not match.
    for_each_soldier(soldier_papa.get(), [&name](PlayerSoldier& s) { s.play_animation_loop(name); });
}

void PlayerController::update_soldier_skin() {
    for_each_soldier(soldier_papa.get(), [](PlayerSoldier& s) { s.update_skin(); });
}

// Closes the gaps in the numbering by child order. When the first of three leaves, numbers 1 and 2
// become 0 and 1, which swaps their depth and trail side. Their formation offset is not
// recalculated.
void PlayerController::rearrange_soldier() {
    for (int i = 0; i < squad_size(); ++i) {
        if (PlayerSoldier* s = soldier(i)) s->index_id = i;
    }
}

void PlayerController::attacked_by_towers(std::int32_t remove_num, std::int32_t com) {
    // Fixed before the loop because the squad shrinks with each hit. Five removals on a squad of
    // three give 3 hits; comparing i with the live size would stop after two.
    const int hits = std::min(remove_num, squad_size());
    for (int i = 0; i < hits; ++i) {
        // Each hit soldier leaves the squad, so the next one is first again.
        if (PlayerSoldier* first = soldier(0)) first->attacked_by_tower();
    }
    // The full amount is taken even when fewer soldiers, or none, were there to be hit.
    combat_effectiveness = subtract_power(combat_effectiveness, com);
    show_pop_up(signed_text("-", com));
    update_combat_effectiveness();
}

}  // namespace Quillon

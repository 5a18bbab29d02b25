/*
 * Turns orders to the squad into calls on the soldiers found under the parent object at that
 * moment. Orders to the whole squad pass through for_each, while trap and tower hits take the
 * soldier at index 0. No membership is cached: size and places are read from the parent's children
 * on each call, so a soldier joins by being cloned there and is gone once it leaves them. An empty
 * parent handle gives a squad of size 0, and the orders do nothing.
 */
#include "game/hero/hero_squad.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/hero/player_soldier.h"

namespace Quillon {

int HeroSquad::size() const {
    const engine::SceneObject* papa = papa_.get();
    return papa != nullptr ? papa->transform().child_count() : 0;
}

PlayerSoldier* HeroSquad::soldier(int index) const {
    const engine::SceneObject* papa = papa_.get();
    if (papa == nullptr || index < 0 || index >= papa->transform().child_count()) return nullptr;
    const engine::SceneObject* child = papa->transform().child(index);
    return child != nullptr ? child->get_component<PlayerSoldier>() : nullptr;
}

template <class F>
void HeroSquad::for_each(F&& each) const {
    // The squad may change while it is driven (a soldier leaves it when hit),
    // so the walk goes over a snapshot.
    std::vector<engine::Ref<PlayerSoldier>> squad;
    if (const engine::SceneObject* papa = papa_.get()) {
        for (const engine::ObjectRef& child : papa->transform().children()) {
            if (const engine::SceneObject* c = child.get())
                squad.emplace_back(c->get_component<PlayerSoldier>());
        }
    }
    // The handle is asked again right before the call, so a soldier destroyed by an earlier step
    // of this walk is skipped.
    for (const engine::Ref<PlayerSoldier>& s : squad) {
        if (PlayerSoldier* soldier = s.get()) each(*soldier);
    }
}

void HeroSquad::add(std::int32_t power) {
    engine::SceneObject* papa = papa_.get();
    const engine::SceneObject* original = template_.get();
    if (papa == nullptr || original == nullptr || size() >= kMaxSoldiers) return;
    engine::SceneObject& clone = leader_->world().instantiate(*original, papa);
    // The clone is already a child here, so its index is the new size less one: joining two
    // soldiers, it gets index 2.
    if (PlayerSoldier* s = clone.get_component<PlayerSoldier>()) s->init_self(*leader_, power, size() - 1);
}

void HeroSquad::destroy() {
    std::vector<engine::ObjectRef> squad;
    // The list is copied because destroying a soldier at once changes the parent's children.
    if (const engine::SceneObject* papa = papa_.get()) squad = papa->transform().children();
    for (const engine::ObjectRef& s : squad) {
        if (engine::SceneObject* o = s.get()) leader_->world().destroy_immediate(*o);
    }
}

void HeroSquad::hit_first_by_trap() {
    if (PlayerSoldier* first = soldier(0)) first->attacked_by_trap();
}

void HeroSquad::hit_by_towers(std::int32_t hits) {
    // The count is fixed before the loop because size() shrinks with each hit: 5 hits on 3
    // soldiers shoot 3, and a negative count shoots none.
    const int count = std::min(hits, size());
    for (int i = 0; i < count; ++i) {
        // Each hit soldier leaves the squad, so the next one is first again.
        if (PlayerSoldier* first = soldier(0)) first->attacked_by_tower();
    }
}

void HeroSquad::renumber() {
    for (int i = 0; i < size(); ++i) {
        if (PlayerSoldier* s = soldier(i)) s->index_id = i;
    }
}

void HeroSquad::follow() {
    for_each([](PlayerSoldier& s) { s.active_move(); });
}

void HeroSquad::stop() {
    for_each([](PlayerSoldier& s) { s.move_to_offset(); });
}

void HeroSquad::set_standby(bool idle) {
    for_each([idle](PlayerSoldier& s) {
        s.standby = idle;
        if (idle) {
            // The routine is kept in m_line so that leaving the idle state can stop it.
            s.m_line = s.start_routine(s.random_fx());
        } else {
            s.m_line.stop();
        }
    });
}

void HeroSquad::face_as_when_running() {
    for_each([](PlayerSoldier& s) { s.synchronization_fx_with_run(); });
}

void HeroSquad::face_as_leader() {
    for_each([](PlayerSoldier& s) { s.synchronization_fx(); });
}

void HeroSquad::play_once(const std::string& name) {
    for_each([&name](PlayerSoldier& s) { s.play_animation(name, true); });
}

void HeroSquad::play_loop(const std::string& name) {
    for_each([&name](PlayerSoldier& s) { s.play_animation_loop(name); });
}

void HeroSquad::update_skins() {
    for_each([](PlayerSoldier& s) { s.update_skin(); });
}

}  // namespace Quillon

// The physics step: bodies move, contacts are brought up to date, and only
// then are the changes reported, because handlers may destroy, disable, move
// or create colliders.
#include <algorithm>
#include <iterator>

#include "engine/core/component.h"
#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace engine {

void PhysicsWorld::step() {
    if (stepping_) return;  // a contact handler cannot run a step inside a step
    stepping_ = true;
    move_bodies();
    sync_proxies();
    for (auto& events : events_) events.clear();
    update_contacts();
    const std::size_t first_new = contacts_.size();
    find_new_contacts();
    deliver_events();
    merge_new_contacts(first_new);
    release_destroyed_proxies();
    stepping_ = false;
}

void PhysicsWorld::push_event(Phase phase, const ContactPair& pair, std::uint32_t slot) {
    events_[static_cast<int>(phase)].push_back({pair, slot});
}

void PhysicsWorld::update_contacts() {
    std::size_t kept = 0;
    for (ContactPair& c : contacts_) {
        const ColliderProxy& a = proxies_[c.a];
        const ColliderProxy& b = proxies_[c.b];
        bool touching = a.live && b.live;
        // Two boxes that did not change still overlap.
        if (touching && (a.moved || b.moved)) touching = a.bounds.overlaps(b.bounds) && overlap(a.box, b.box);
        if (!touching) {
            push_event(Phase::End, c, kNoPair);
            unlink(c.a, c.b);
            continue;
        }
        const bool trigger = a.trigger || b.trigger;
        if (trigger != c.trigger) {
            // Becoming (or ceasing to be) a trigger ends one kind of contact and begins the other.
            push_event(Phase::End, c, kNoPair);
            c.trigger = trigger;
            c.a_told = c.b_told = false;
            push_event(Phase::Begin, c, static_cast<std::uint32_t>(kept));
        } else {
            push_event(Phase::Stay, c, kNoPair);
        }
        contacts_[kept++] = c;
    }
    contacts_.resize(kept);
}

void PhysicsWorld::find_new_contacts() {
    // Only a box that changed can have met a new one.
    if (!moved_.empty()) {
        sweep_.for_each_moved_pair([this](std::uint32_t a, std::uint32_t b) {
            const ColliderProxy& pa = proxies_[a];
            const ColliderProxy& pb = proxies_[b];
            if (pa.object_id == pb.object_id || pa.partners.contains(b)) return;
            if (overlap(pa.box, pb.box)) add_contact(a, b);
        });
    }
    for (std::uint32_t m : moved_) proxies_[m].moved = false;
    moved_.clear();
}

void PhysicsWorld::add_contact(std::uint32_t first, std::uint32_t second) {
    if (proxies_[second].order < proxies_[first].order) std::swap(first, second);
    ColliderProxy& a = proxies_[first];
    ColliderProxy& b = proxies_[second];
    contacts_.push_back({first, second, a.order, b.order, a.trigger || b.trigger, false, false});
    a.partners.add(second);
    b.partners.add(first);
    push_event(Phase::Begin, contacts_.back(), static_cast<std::uint32_t>(contacts_.size() - 1));
}

void PhysicsWorld::unlink(std::uint32_t a, std::uint32_t b) {
    proxies_[a].partners.remove(b);
    proxies_[b].partners.remove(a);
}

void PhysicsWorld::merge_new_contacts(std::size_t first_new) {
    if (first_new == contacts_.size()) return;
    const auto middle = contacts_.begin() + static_cast<std::ptrdiff_t>(first_new);
    std::sort(middle, contacts_.end());
    merged_.clear();
    std::merge(contacts_.begin(), middle, middle, contacts_.end(), std::back_inserter(merged_));
    contacts_.swap(merged_);
}

void PhysicsWorld::deliver_events() {
    // Ends first, then begins, then stays; each in creation order of the
    // pair. Ends and stays were found in that order; begins need sorting.
    auto& begins = events_[static_cast<int>(Phase::Begin)];
    std::sort(begins.begin(), begins.end(), [](const Event& x, const Event& y) { return x.pair < y.pair; });
    // Records are not released before the end of the step, so indexes stay
    // good; colliders created by handlers take part from the next step.
    for (const Phase phase : {Phase::End, Phase::Begin, Phase::Stay}) {
        for (const Event& e : events_[static_cast<int>(phase)]) {
            const ContactPair& c = e.pair;
            const bool tell_a = phase == Phase::Begin || c.a_told;
            const bool tell_b = phase == Phase::Begin || c.b_told;
            const bool a_told = tell_a && deliver_to(proxies_[c.a], proxies_[c.b], phase, c.trigger);
            const bool b_told = tell_b && deliver_to(proxies_[c.b], proxies_[c.a], phase, c.trigger);
            if (e.slot != kNoPair) {
                contacts_[e.slot].a_told = a_told;
                contacts_[e.slot].b_told = b_told;
            }
        }
    }
}

void PhysicsWorld::call_hook(Component& c, const Contact& contact, Phase phase, bool trigger) {
    switch (phase) {
        case Phase::End:
            trigger ? c.on_trigger_exit(contact) : c.on_collision_exit(contact);
            break;
        case Phase::Begin:
            trigger ? c.on_trigger_enter(contact) : c.on_collision_enter(contact);
            break;
        case Phase::Stay:
            trigger ? c.on_trigger_stay(contact) : c.on_collision_stay(contact);
            break;
    }
}

bool PhysicsWorld::deliver_to(const ColliderProxy& receiver, const ColliderProxy& other, Phase phase,
                              bool trigger) {
    const SceneObject* target = receiver.object.get();
    if (target == nullptr) return false;
    BoxCollider* other_collider = other.collider.get();
    // A begin or stay whose collider went away during this delivery is not a
    // contact any more: its end follows at the next step, to those who heard the begin.
    if (phase != Phase::End && (other_collider == nullptr || !receiver.collider)) return false;
    // Most of the news finds no handler (roads and check points hear begins
    // and ends, never stays): such an object is told without a Contact being made.
    const OwnHooks& hooks = target->component_hooks();
    switch (phase) {
        case Phase::End:
            if (!(trigger ? hooks.trigger_exit : hooks.collision_exit)) return true;
            break;
        case Phase::Begin:
            if (!(trigger ? hooks.trigger_enter : hooks.collision_enter)) return true;
            break;
        case Phase::Stay:
            if (!(trigger ? hooks.trigger_stay : hooks.collision_stay)) return true;
            break;
    }

    Contact contact;
    contact.trigger = trigger;
    contact.other = Ref<BoxCollider>(other_collider);
    if (const SceneObject* o = other.object.get()) {
        contact.other_object = o;
        contact.other_name = o->name();
        contact.other_tag = o->tag();
    } else {
        contact.other_name = other.last_name;
        contact.other_tag = other.last_tag;
    }
    // Disabled components hear contacts too; collider enabling is what decides
    // whether a contact exists at all.
    recipients_.clear();
    for (const auto& c : target->components()) recipients_.emplace_back(c.get(), c->id());
    const HandleRegistry& handles = world_.handles();
    for (const auto& [component, id] : recipients_) {
        if (handles.components.get(id) == component && !component->destroyed_)
            call_hook(*component, contact, phase, trigger);
    }
    return true;
}

void PhysicsWorld::release_destroyed_proxies() {
    std::size_t kept = 0;
    for (std::uint32_t i : destroyed_) {
        ColliderProxy& p = proxies_[i];
        // Kept while it has contacts to end or the broad phase still lists it.
        if (!p.partners.empty() || p.moved || p.in_sweep) {
            destroyed_[kept++] = i;
            continue;
        }
        p = ColliderProxy{};
        free_proxies_.push_back(i);
    }
    destroyed_.resize(kept);
}

}  // namespace engine

/*
 * Keeps one record per collider and a list of bodies, and answers point and box queries. Colliders
 * and bodies register here; sync_proxies then compares each record with its collider, rebuilds
 * boxes that changed and refreshes the broad phase. Both the step and the queries go through that
 * sync, so a query between steps can mark records as moved, and the marks stay until the next step
 * looks for new contacts.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/world/world.h"

namespace engine {

namespace {

// Depth plays no part in 2D contacts.
bool same_placement(const Affine& m, const Affine& n) {
    // Exact comparison is intended: any change, however small, must rebuild the box.
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

// ---- Registration -------------------------------------------------------------

void PhysicsWorld::add_collider(BoxCollider& collider) {
    std::uint32_t index;
    // Reused indexes are why creation order is kept in `order` and not read from the index. The
    // record starts with live false, which makes the next sync build its box.
    if (!free_proxies_.empty()) {
        index = free_proxies_.back();
        free_proxies_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(proxies_.size());
        proxies_.emplace_back();
    }
    ColliderProxy& p = proxies_[index];
    p.collider = Ref<BoxCollider>(&collider);
    p.object = collider.object().ref();
    p.object_id = p.object.id();
    p.order = next_order_++;
    p.in_use = true;
    collider.proxy_ = index;
}

void PhysicsWorld::remove_collider(BoxCollider& collider) {
    // kNoProxy is larger than any index, so a collider that was never added, or was already
    // removed, stops here.
    if (collider.proxy_ >= proxies_.size()) return;
    ColliderProxy& p = proxies_[collider.proxy_];
    if (!(p.collider == &collider)) return;
    // Copied now, while the object can still be reached, because exit events may be delivered
    // after it has gone.
    p.last_name = collider.object().name();
    p.last_tag = collider.object().tag();
    p.collider = Ref<BoxCollider>();
    p.destroyed = true;
    // The index is not freed yet: contacts and the broad phase may still refer to it.
    // release_destroyed_proxies recycles it later.
    destroyed_.push_back(collider.proxy_);
    collider.proxy_ = BoxCollider::kNoProxy;
}

void PhysicsWorld::add_body(RigidBody& body) {
    bodies_.emplace_back(&body);
}

// ---- Bodies -------------------------------------------------------------------

void PhysicsWorld::move_bodies() {
    std::size_t gone = 0;
    for (const Ref<RigidBody>& ref : bodies_) {
        RigidBody* body = ref.get();
        if (body == nullptr) {
            ++gone;
            continue;
        }
        const Vec2 v = body->velocity();
        if ((v.x == 0.0f && v.y == 0.0f) || !body->is_active_and_enabled()) continue;
        Transform& t = body->transform();
        const Vec3 delta(v * Clock::kFixedStep);
        // At the root the world position is the local one; skip the matrices.
        if (t.parent() == nullptr) {
            t.set_local_position(t.local_position() + delta);
        } else {
            t.set_position(t.position() + delta);
        }
    }
    // Dead references are erased only once they are more than half: 3 of 5 gives 6 > 5 and erases,
    // 2 of 4 gives 4 > 4 and waits.
    if (gone * 2 > bodies_.size()) std::erase_if(bodies_, [](const Ref<RigidBody>& r) { return !r; });
}

// ---- Records and the broad phase ----------------------------------------------

void PhysicsWorld::sync_proxies() {
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        if (proxies_[i].in_use) sync_proxy(i);
    }
    // Must follow the loop above, which sets the live flags and bounds read here and queues the
    // joiners.
    sweep_.refresh([this](std::uint32_t i) {
        ColliderProxy& p = proxies_[i];
        // The sweep drops this entry now, so clearing the flag lets the collider be inserted again
        // when it comes back to life.
        if (!p.live) p.in_sweep = false;
        return SortedSweep::Source{p.live, p.moved, p.bounds};
    });
}

void PhysicsWorld::sync_proxy(std::uint32_t index) {
    ColliderProxy& p = proxies_[index];
    const BoxCollider* collider = p.collider.get();
    if (collider == nullptr && !p.destroyed) {
        // Destroyed before it ever woke, so it never said goodbye.
        if (const SceneObject* o = p.object.get()) {
            p.last_name = o->name();
            p.last_tag = o->tag();
        }
        p.destroyed = true;
        destroyed_.push_back(index);
    }
    bool live = collider != nullptr && collider->is_active_and_enabled();
    bool changed = false;
    if (live) {
        const Affine world = collider->transform().local_to_world();
        // A record that was not live is always rebuilt, since its stored values may be stale.
        if (!p.live || !same_placement(world, p.world) || !(collider->size_ == p.size) ||
            !(collider->offset_ == p.offset) || collider->is_trigger_ != p.trigger) {
            p.world = world;
            p.size = collider->size_;
            p.offset = collider->offset_;
            p.trigger = collider->is_trigger_;
            p.box = OrientedBox::from(world, p.size, p.offset);
            p.bounds = p.box.bounds();
            changed = true;
        }
        // A box with a NaN or infinite corner touches nothing.
        live = p.box.is_finite();
    }
    if (live == p.live && !changed) return;
    p.live = live;
    // The flag keeps an index from entering moved_ twice when several syncs run before a step
    // clears it.
    if (!p.moved) {
        p.moved = true;
        moved_.push_back(index);
    }
    if (live && !p.in_sweep) {
        sweep_.insert(index);
        p.in_sweep = true;
    }
}

// ---- Queries --------------------------------------------------------------------

template <class Test>
std::vector<BoxCollider*> PhysicsWorld::query(const Bounds& bounds, Test&& test) {
    // Queries see the transforms as they stand, not as of the last step.
    sync_proxies();
    found_.clear();
    sweep_.for_each_overlapping(bounds, [&](std::uint32_t i) {
        if (test(proxies_[i].box)) found_.push_back(i);
    });
    // The sweep visits entries by position along its axis, so creation order has to be restored.
    std::sort(found_.begin(), found_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return proxies_[a].order < proxies_[b].order; });
    std::vector<BoxCollider*> out;
    out.reserve(found_.size());
    for (std::uint32_t i : found_) out.push_back(proxies_[i].collider.get());
    return out;
}

std::vector<BoxCollider*> PhysicsWorld::overlap_point(Vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    // A box of zero size is enough for the broad phase, whose comparisons include the edges.
    return query(Bounds{point, point}, [&](const OrientedBox& box) { return box.contains(point); });
}

std::vector<BoxCollider*> PhysicsWorld::overlap_box(Vec2 center, Vec2 size, float rotation_degrees) {
    const OrientedBox probe =
        OrientedBox::from(Affine::from_trs(Vec3(center), rotation_degrees, {1.0f, 1.0f, 1.0f}), size, {});
    if (!probe.is_finite()) return {};
    // The bounds of a turned probe cover more than the probe itself, so each candidate still needs
    // the exact test.
    return query(probe.bounds(), [&](const OrientedBox& box) { return overlap(box, probe); });
}

}  // namespace engine

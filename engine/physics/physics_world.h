#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/sorted_sweep.h"

namespace engine {

class World;
class BoxCollider;
class Component;
class RigidBody;
struct Contact;

// 2D contacts between box colliders, and point and box queries.
//
// Every pair of enabled colliders on active objects (on different objects)
// whose boxes overlap is a contact: a trigger contact when either collider is
// a trigger, else a collision contact. A contact begins on the first physics
// step of the overlap, stays on every later one and ends on the first step
// without it, also when a collider is disabled, its object hidden or
// destroyed. Each step first finds every change, then reports it to every
// component of both objects; see docs/physics.md.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step: rigid bodies move by velocity x the fixed step, then
    // contacts are found and reported. The world calls it from its frame.
    void step();

    // Enabled colliders on active objects whose box contains the world point
    // (edges included) or overlaps the box, in collider creation order. The
    // pointers are for use within the caller's current call.
    std::vector<BoxCollider*> overlap_point(Vec2 point);
    std::vector<BoxCollider*> overlap_box(Vec2 center, Vec2 size, float rotation_degrees = 0.0f);

    std::size_t contact_count() const { return contacts_.size(); }

    // Called by the components themselves.
    void add_collider(BoxCollider& collider);
    void remove_collider(BoxCollider& collider);
    void add_body(RigidBody& body);

  private:
    enum class Phase : std::uint8_t { End, Begin, Stay };  // also the delivery order within a step
    struct ContactPair {
        std::uint32_t a = 0;  // the proxy created first
        std::uint32_t b = 0;
        std::uint64_t order_a = 0;
        std::uint64_t order_b = 0;
        bool trigger = false;
        // Whether each side was told of the begin: a side that was not (its
        // other side went away during the delivery) hears no stay or end either.
        bool a_told = false;
        bool b_told = false;
        friend bool operator<(const ContactPair& x, const ContactPair& y) {
            return x.order_a != y.order_a ? x.order_a < y.order_a : x.order_b < y.order_b;
        }
    };
    static constexpr std::uint32_t kNoPair = 0xffffffffu;
    struct Event {
        ContactPair pair;    // as it was when the event was found
        std::uint32_t slot;  // for a begin: the pair's place in contacts_, to note who was told
    };

    void move_bodies();
    // Brings every record up to date with its collider and the broad phase.
    void sync_proxies();
    void sync_proxy(std::uint32_t index);
    void update_contacts();
    void find_new_contacts();
    void add_contact(std::uint32_t first, std::uint32_t second);
    void unlink(std::uint32_t a, std::uint32_t b);
    void deliver_events();
    void push_event(Phase phase, const ContactPair& pair, std::uint32_t slot);
    void merge_new_contacts(std::size_t first_new);
    bool deliver_to(const ColliderProxy& receiver, const ColliderProxy& other, Phase phase, bool trigger);
    static void call_hook(Component& component, const Contact& contact, Phase phase, bool trigger);
    void release_destroyed_proxies();
    template <class Test>
    std::vector<BoxCollider*> query(const Bounds& bounds, Test&& test);

    World& world_;
    std::vector<ColliderProxy> proxies_;
    std::vector<std::uint32_t> free_proxies_;
    std::vector<std::uint32_t> moved_;      // proxies whose `moved` is set
    std::vector<std::uint32_t> destroyed_;  // proxies whose collider has gone
    std::uint64_t next_order_ = 1;
    SortedSweep sweep_;

    std::vector<Ref<RigidBody>> bodies_;
    // Sorted by the creation order of the pair, so that the ends and stays
    // found by walking it come out in delivery order.
    std::vector<ContactPair> contacts_;
    std::vector<ContactPair> merged_;  // scratch for merging new contacts in
    std::vector<Event> events_[3];     // by Phase
    // Scratch for one delivery: the receiver's components as they were when it
    // began, each checked against the handle table before its call.
    std::vector<std::pair<Component*, SlotId>> recipients_;
    std::vector<std::uint32_t> found_;  // scratch for queries
    bool stepping_ = false;
};

}  // namespace engine

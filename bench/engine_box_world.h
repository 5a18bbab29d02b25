#pragma once

#include <vector>

#include "bench/box_scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/world/world.h"

namespace bench {

// Counts the contact events of one box, and records them when asked to.
class EventTally : public engine::ComponentOf<EventTally> {
  public:
    EventTally(int index, std::vector<PairEvent>* record) : index_(index), record_(record) {}
    long begins = 0;
    long ends = 0;

  private:
    void on_trigger_enter(const engine::Contact& c) override {
        ++begins;
        if (record_ != nullptr) record_->push_back(pair_event(index_, other_index(c), true));
    }
    void on_trigger_exit(const engine::Contact& c) override {
        ++ends;
        if (record_ != nullptr) record_->push_back(pair_event(index_, other_index(c), false));
    }
    static int other_index(const engine::Contact& c) {
        const engine::SceneObject* other = c.other_object.get();
        const EventTally* tally = other != nullptr ? other->get_component<EventTally>() : nullptr;
        return tally != nullptr ? tally->index_ : -1;
    }

    int index_;
    std::vector<PairEvent>* record_;
};

// The scene in our engine: each box an object with a trigger collider, a
// rigid body and a tally.
class EngineBoxWorld {
  public:
    explicit EngineBoxWorld(const BoxScene& scene, std::vector<PairEvent>* record = nullptr)
        : half_side_(scene.half_side) {
        int index = 0;
        for (const BoxSpec& b : scene.boxes) {
            engine::SceneObject& o = world_.create_object("box");
            o.transform().set_position({b.x, b.y});
            o.transform().set_local_rotation(b.rotation_degrees);
            o.add_component<engine::BoxCollider>(engine::Vec2{2 * b.half_width, 2 * b.half_height},
                                                 engine::Vec2{}, true);
            bodies_.emplace_back(&o.add_component<engine::RigidBody>(engine::Vec2{b.vx, b.vy}));
            o.add_component<EventTally>(index++, record);
        }
    }

    void step() {
        for (const engine::Ref<engine::RigidBody>& ref : bodies_) {
            engine::RigidBody& body = *ref;
            const engine::Vec3 p = body.transform().position();
            engine::Vec2 v = body.velocity();
            if (bounce(half_side_, p.x, p.y, v.x, v.y)) body.set_velocity(v);
        }
        world_.physics().step();
    }

    // One step in which nothing moves, so that the overlaps the scene starts
    // with are reported as the other engine reports them on its first step.
    void report_starting_overlaps() {
        std::vector<engine::Vec2> velocities;
        for (const auto& ref : bodies_) {
            velocities.push_back(ref->velocity());
            ref->set_velocity({});
        }
        world_.physics().step();
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->set_velocity(velocities[i]);
    }

    engine::World& world() { return world_; }

  private:
    engine::World world_;
    float half_side_;
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

}  // namespace bench

#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "bench/box_scene.h"
#include "engine/core/clock.h"
#include "engine/core/math.h"

namespace bench {

// The same scene in Box2D: dynamic bodies without gravity, each with one
// sensor box, moved by their velocities; a listener counts begins and ends.
class Box2DBoxWorld : private b2ContactListener {
  public:
    explicit Box2DBoxWorld(const BoxScene& scene, std::vector<PairEvent>* record = nullptr)
        : world_(b2Vec2(0.0f, 0.0f)), half_side_(scene.half_side), record_(record) {
        world_.SetContactListener(this);
        int index = 0;
        for (const BoxSpec& b : scene.boxes) {
            b2BodyDef body;
            body.type = b2_dynamicBody;
            body.position.Set(b.x, b.y);
            // The angle our transforms use, so that both turn the boxes alike.
            body.angle = b.rotation_degrees * engine::kDegreesToRadians;
            body.linearVelocity.Set(b.vx, b.vy);
            body.allowSleep = false;
            b2Body* created = world_.CreateBody(&body);
            b2PolygonShape shape;
            shape.SetAsBox(b.half_width, b.half_height);
            // Box2D pads polygons with a skin of 0.01 for its solver; sensors
            // only test overlap, and without the skin they test the same box
            // as ours, so the event check can ask for identical events.
            shape.m_radius = 0.0f;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            fixture.density = 0.0f;  // keeps the mass centre exactly at the body origin
            fixture.userData.pointer = static_cast<std::uintptr_t>(index++);
            created->CreateFixture(&fixture);
            bodies_.push_back(created);
        }
    }

    void step() {
        for (b2Body* body : bodies_) {
            const b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (bounce(half_side_, p.x, p.y, v.x, v.y)) body->SetLinearVelocity(v);
        }
        world_.Step(engine::Clock::kFixedStep, 8, 3);
    }

    long begins = 0;
    long ends = 0;

  private:
    void BeginContact(b2Contact* contact) override {
        ++begins;
        if (record_ != nullptr) record_->push_back(pair_of(contact, true));
    }
    void EndContact(b2Contact* contact) override {
        ++ends;
        if (record_ != nullptr) record_->push_back(pair_of(contact, false));
    }
    static PairEvent pair_of(b2Contact* contact, bool begin) {
        return pair_event(static_cast<int>(contact->GetFixtureA()->GetUserData().pointer),
                          static_cast<int>(contact->GetFixtureB()->GetUserData().pointer), begin);
    }

    b2World world_;
    float half_side_;
    std::vector<PairEvent>* record_;
    std::vector<b2Body*> bodies_;
};

}  // namespace bench

// The squad on its own: soldiers under a parent object following a leader
// that need not be a hero.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/data/soldier_msg.h"
#include "game/hero/hero_squad.h"
#include "game/hero/player_soldier.h"

namespace {

// The world comes first because the objects after it are created in it, and make_template()
// already uses it while the members are being initialised.
struct BareSquad {
    engine::World world;
    engine::SceneObject& leader = world.create_object("leader");
    engine::SceneObject& papa = world.create_object("soldierPapa");
    engine::SceneObject& soldier_template = make_template();

    // Away from the origin, so a soldier placed at the bare formation offset, without the leader's
    // position added, would be noticed.
    BareSquad() { leader.transform().set_position({2.0f, 3.0f, -7.0f}); }

    engine::SceneObject& make_template() {
        engine::SceneObject& o = world.create_object("soldier");
        o.add_component<Quillon::PlayerSoldier>();
        o.set_active(false);
        return o;
    }
    // Each call builds a new squad object. The tests therefore rely on the soldiers being found
    // again through the parent object and not remembered by the squad that added them.
    Quillon::HeroSquad squad() { return Quillon::HeroSquad(papa.ref(), soldier_template.ref(), leader); }
};

TEST(HeroSquadPart, HoldsAtMostFourSoldiersEachAtItsFormationPlace) {
    BareSquad scene;
    // Two more than fit: the fifth and sixth calls must add nothing.
    for (int i = 0; i < 6; ++i) scene.squad().add(10);
    ASSERT_EQ(scene.squad().size(), Quillon::HeroSquad::kMaxSoldiers);
    const auto& formation = Quillon::soldier_msg::instance().msg;
    for (int i = 0; i < scene.squad().size(); ++i) {
        const Quillon::PlayerSoldier* s = scene.squad().soldier(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->index_id, i);
        EXPECT_EQ(s->target.get(), &scene.leader) << "soldier " << i;
        const engine::Vec3 at = s->transform().position();
        EXPECT_FLOAT_EQ(at.x, 2.0f + formation[static_cast<std::size_t>(i)].x) << "soldier " << i;
        EXPECT_FLOAT_EQ(at.y, 3.0f + formation[static_cast<std::size_t>(i)].y) << "soldier " << i;
    }
    // One past the last place gives null, so callers can probe an index without checking the size
    // first.
    EXPECT_EQ(scene.squad().soldier(4), nullptr);
}

TEST(HeroSquadPart, TowersShootTheFrontSoldiersAndNoMoreThanTheSquadHolds) {
    BareSquad scene;
    for (int i = 0; i < 3; ++i) scene.squad().add(10);
    // Remembered by address, because the index alone cannot tell which soldier survived.
    const engine::SceneObject* last = &scene.squad().soldier(2)->object();

    scene.squad().hit_by_towers(2);
    ASSERT_EQ(scene.squad().size(), 1);
    EXPECT_EQ(&scene.squad().soldier(0)->object(), last) << "the two in front were shot";
    EXPECT_EQ(scene.squad().soldier(0)->index_id, 2) << "numbers stay until the squad renumbers";
    scene.squad().renumber();
    EXPECT_EQ(scene.squad().soldier(0)->index_id, 0);

    // Asks for five with one left: the volley takes what there is and stops.
    scene.squad().hit_by_towers(5);
    EXPECT_EQ(scene.squad().size(), 0);
}

TEST(HeroSquadPart, ATrapHitsOnlyTheFrontSoldierAndDestroyEmptiesTheSquad) {
    BareSquad scene;
    for (int i = 0; i < 3; ++i) scene.squad().add(10);
    // The second soldier should move to the front once the trap has taken the first.
    const engine::SceneObject* second = &scene.squad().soldier(1)->object();
    scene.squad().hit_first_by_trap();
    ASSERT_EQ(scene.squad().size(), 2);
    EXPECT_EQ(&scene.squad().soldier(0)->object(), second);

    scene.squad().destroy();
    EXPECT_EQ(scene.squad().size(), 0);
    scene.squad().add(10);
    EXPECT_EQ(scene.squad().soldier(0)->index_id, 0) << "a new squad starts at place 0";
}

}  // namespace

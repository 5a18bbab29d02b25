// Scenery: decoration spots dressed at random from the level's season, and
// the depth held by objects in the upper half of the world.
#include <gtest/gtest.h>

#include "game/level/auto_zindex_helper.h"
#include "game/level/decorate_helper.h"
#include "game/level/decorate_helper_tree.h"
#include "tests/support/level_scene.h"

namespace {

using Quillon::DecorateHelper;
using Quillon::DecorateHelperTree;
using test_support::LevelScene;

// Both pointers refer to components owned by the scene's world, so a Spot is only usable while the
// LevelScene it was added to is alive.
struct Spot {
    DecorateHelper* spot = nullptr;
    DecorateHelperTree* tree = nullptr;
};

// A spot at (2, 3) whose summer lists have different lengths, so that a
// different order of draws would pick different pictures.
Spot add_spot(LevelScene& scene) {
    engine::SceneObject& o = scene.world().create_object("spot", &scene.map());
    o.transform().set_position({2.0f, 3.0f, 0.0f});
    engine::SceneObject& pictures = scene.world().create_object("pictures", &o);
    auto& tree = pictures.add_component<DecorateHelperTree>();
    tree.summer_tree = {"tree0", "tree1", "tree2"};
    tree.summer_grass = {"grass0", "grass1"};
    tree.summer_stone = {"stone0", "stone1", "stone2", "stone3", "stone4"};
    // Winter gets one picture that appears in no summer list, so dressing from the wrong season
    // shows up as a mismatch and not as a lucky match.
    tree.winter_tree = tree.winter_grass = tree.winter_stone = {"winter"};
    // Each part sits on its own child object, so one can be hidden while the others stay visible.
    // The "authored" sprite marks a part that nothing has dressed yet.
    for (auto* part : {&tree.tree, &tree.grass, &tree.stone}) {
        auto& renderer =
            scene.world().create_object("part", &pictures).add_component<engine::SpriteRenderer>();
        renderer.sprite = "authored";
        *part = &renderer;
    }
    auto& spot = o.add_component<DecorateHelper>();
    spot.tree = &tree;
    return {&spot, &tree};
}

// What the spot should look like: the same draws from a generator seeded alike.
struct Expected {
    bool dressed = false;
    std::string stone, grass, tree;  // "" for a hidden part
};

// Replays the draws in the order the spot is expected to make them, so the two agree only if
// count, order and ranges all match. The upper bound of range is exclusive, as its use for list
// indexes shows: the first draw gives 0 to 9, and 3 to 9 means dressed. A bare spot makes no
// further draws.
Expected expected_for(std::uint64_t seed, const DecorateHelperTree& t) {
    engine::Random random(seed);
    Expected e;
    e.dressed = random.range(0, 10) > 2;
    if (!e.dressed) return e;
    const auto pick = [&](const std::vector<std::string>& list) -> std::string {
        // A hidden part (0 to 5) costs one draw and a shown one (6 to 9) costs two, so a wrong
        // decision here shifts what every later part gets.
        if (random.range(0, 10) < 6) return "";
        return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
    };
    e.stone = pick(t.summer_stone);
    e.grass = pick(t.summer_grass);
    e.tree = pick(t.summer_tree);
    return e;
}

// Asks for activity in the hierarchy, so a part also counts as hidden when an object above it is
// switched off.
std::string seen(const engine::Ref<engine::SpriteRenderer>& part) {
    return part->object().active_in_hierarchy() ? part->sprite : "";
}

TEST(LevelScenery, aSpotIsDressedFromTheSeasonTwoPhysicsStepsAfterItStarts) {
    int dressed = 0;
    int bare = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        LevelScene scene(seed);
        Spot s = add_spot(scene);
        scene.add_level(Quillon::MissionType::FIGHT, Quillon::GameType::DEFAULT, Quillon::season::SUMMER);
        scene.finish();
        // Uses the same seed as the scene, but its own generator, so computing the expectation
        // takes no draws away from the run.
        const Expected e = expected_for(seed, *s.tree);

        scene.run_physics_step();
        EXPECT_FLOAT_EQ(s.spot->transform().position().z, 0.0f) << "untouched after one step";
        EXPECT_EQ(seen(s.tree->stone), "authored");
        scene.run_physics_step();

        const engine::Vec3 p = s.spot->transform().position();
        EXPECT_FLOAT_EQ(p.x, 2.0f);
        EXPECT_FLOAT_EQ(p.y, 3.0f);
        if (e.dressed) {
            ++dressed;
            // Depth follows height: a dressed spot at y = 3 ends at z = 3 - 7 = -4, while a bare
            // one keeps its z of 0.
            EXPECT_FLOAT_EQ(p.z, 3.0f - 7.0f);
            EXPECT_TRUE(s.tree->object().active_self());
            EXPECT_EQ(seen(s.tree->stone), e.stone);
            EXPECT_EQ(seen(s.tree->grass), e.grass);
            EXPECT_EQ(seen(s.tree->tree), e.tree);
        } else {
            ++bare;
            EXPECT_FLOAT_EQ(p.z, 0.0f);
            EXPECT_FALSE(s.tree->object().active_self());
        }
    }
    // Guards the loop itself: if every seed fell on one side, the other branch above would pass
    // without having been checked.
    EXPECT_GT(dressed, 0);
    EXPECT_GT(bare, 0);
}

// With season value 7 no picture list applies, yet parts may still be hidden by the draws. Each
// part must therefore be either hidden or still "authored", never blank or taken from another
// season.
TEST(LevelScenery, aSeasonOutsideTheFourLeavesShownPartsAsAuthored) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        LevelScene scene(seed);
        Spot s = add_spot(scene);
        scene.add_level(Quillon::MissionType::FIGHT, Quillon::GameType::DEFAULT,
                        static_cast<Quillon::season>(7));
        scene.finish();
        scene.run_physics_step();
        scene.run_physics_step();
        for (const auto* part : {&s.tree->stone, &s.tree->grass, &s.tree->tree}) {
            const std::string picture = seen(*part);
            EXPECT_TRUE(picture.empty() || picture == "authored") << picture;
        }
    }
}

TEST(LevelScenery, autoZindexHoldsTheDepthOnlyAboveTheMiddleOfTheWorld) {
    struct Case {
        float y;
        float expected_z;
    };
    // The middle itself does not count as above: y = 0.5 takes the default index 12 as its z,
    // while y = 0 and y = -2 keep the -3 they were placed with.
    for (const Case c : {Case{0.5f, 12.0f}, Case{0.0f, -3.0f}, Case{-2.0f, -3.0f}}) {
        SCOPED_TRACE(c.y);
        LevelScene scene;
        scene.finish();
        engine::SceneObject& o = scene.world().create_object("tall thing");
        o.transform().set_position({1.0f, c.y, -3.0f});
        o.add_component<Quillon::AutoZindexHelper>().default_index = 12;
        scene.run(0.05f);
        EXPECT_FLOAT_EQ(o.transform().position().z, c.expected_z);
        EXPECT_FLOAT_EQ(o.transform().position().y, c.y);
    }
}

}  // namespace

// The grid-cell record of an A*-style search.
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "game/opponents/item_helper.h"
#include "game/opponents/path_helper.h"

namespace {

using Quillon::ItemHelper;

TEST(GridCells, ConstructionSetsPlaceAndParentAndClearsTheRest) {
    engine::World world;
    auto& start =
        world.create_object("start").add_component<ItemHelper>(0, 0, nullptr, engine::Vec3{0, 0, 0});
    // The parent gets a wall flag and a total of its own first, so a constructor that copied
    // either from the parent would fail the checks on the new cell.
    start.IsWall(true);
    start.F(9.0f);
    auto& cell =
        world.create_object("cell").add_component<ItemHelper>(2, -3, &start, engine::Vec3{1.5f, 2.5f, 0});
    EXPECT_EQ(cell.X(), 2);
    EXPECT_EQ(cell.Y(), -3);
    EXPECT_EQ(cell.Parent(), &start);
    EXPECT_EQ(cell.position, (engine::Vec3{1.5f, 2.5f, 0}));
    EXPECT_FALSE(cell.IsWall());
    EXPECT_EQ(cell.F(), 0.0f);
    EXPECT_EQ(cell.G(), 0.0f);
    EXPECT_EQ(cell.H(), 0.0f);
}

TEST(GridCells, UpdateParentRecomputesTheTotalFromTheEstimate) {
    engine::World world;
    auto& before = world.create_object("a").add_component<ItemHelper>();
    auto& better = world.create_object("b").add_component<ItemHelper>();
    auto& cell = world.create_object("c").add_component<ItemHelper>(1, 1, &before, engine::Vec3{});
    cell.H(3.0f);
    cell.G(10.0f);
    // The new cost replaces the old 10 and the total is rebuilt from the stored estimate: 3 + 4 =
    // 7. Adding to the old cost would give 17, and losing the estimate would give 4.
    cell.UpdateParent(&better, 4.0f);
    EXPECT_EQ(cell.F(), 7.0f);
    EXPECT_EQ(cell.H(), 3.0f);
    EXPECT_EQ(cell.G(), 4.0f);
    EXPECT_EQ(cell.Parent(), &better);
}

TEST(GridCells, ALinkIntoACopiedTemplateLeadsIntoTheCopy) {
    engine::World world;
    engine::SceneObject& grid = world.create_object("grid");
    auto& first = world.create_object("first", &grid).add_component<ItemHelper>();
    world.create_object("second", &grid).add_component<ItemHelper>(1, 0, &first, engine::Vec3{});
    world.create_object("path", &grid).add_component<Quillon::PathHelper>();
    engine::SceneObject& copy = world.instantiate(grid);
    auto* copied_second = copy.transform().find("second")->get_component<ItemHelper>();
    EXPECT_EQ(copied_second->Parent(), copy.transform().find("first")->get_component<ItemHelper>());
    // Only the copy's first cell is destroyed while the original stays alive, so a null parent
    // shows two things: the link had moved into the copy, and it reads as null once its target is
    // gone instead of dangling.
    world.destroy_immediate(*copy.transform().find("first"));
    EXPECT_EQ(copied_second->Parent(), nullptr);
}

}  // namespace

// The line mode's choice of targets, on a bare "Item" container: which list
// each child goes to by its plate, and which reachable children a route
// goes for.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/hero/line_targets.h"
#include "game/opponents/props.h"
#include "game/opponents/type_indication_plate.h"

namespace {

using Quillon::Indication_plate_type;
using Quillon::PropType;
using Quillon::TargetLists;

// A world with one container whose children stand in the order of the add calls, so a child's
// index in the tests is its place in that order. The world must be declared before the container:
// members are initialized in declaration order, and the container is created in that world.
struct Items {
    engine::World world;
    engine::SceneObject& container = world.create_object("Item");

    // A child with a plate (none: no plate at all) and, for a prop, its kind.
    engine::SceneObject& add(std::optional<Indication_plate_type> plate, std::optional<PropType> prop = {}) {
        engine::SceneObject& o = world.create_object("item", &container);
        if (plate) o.add_component<Quillon::TypeIndicationPlate>().type = *plate;
        // The prop is added independently of the plate, so a case can pair an enemy plate with a
        // trap prop, or leave a prop plate without a prop.
        if (prop) o.add_component<Quillon::Props>().prop_type = *prop;
        return o;
    }
    // Returns the list by value, so a list taken earlier keeps its length and indexes when a child
    // is destroyed later.
    std::vector<engine::ObjectRef> children() const { return container.transform().children(); }
};

constexpr auto kEnemy = Indication_plate_type::ENEMY;
constexpr auto kOwn = Indication_plate_type::OWN;
constexpr auto kProp = Indication_plate_type::PROP;
constexpr auto kPlayer = Indication_plate_type::PLAYER;

// The hero's plate and the child without a plate land in no list but still use up an index, which
// is why the second prop-side entry is 4 and not 2.
TEST(LineTargets, EveryChildWithAPlateIsSortedByItsIndex) {
    Items items;
    items.add(kOwn);                     // 0
    items.add(kEnemy);                   // 1
    items.add(kPlayer);                  // 2: the hero's own plate
    items.add(std::nullopt);             // 3: no plate
    items.add(kProp, PropType::DOUBLE);  // 4
    items.add(kEnemy);                   // 5
    const TargetLists lists = Quillon::sort_targets(items.container);
    EXPECT_EQ(lists[0], (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(lists[1], (std::vector<std::int32_t>{0}));
    EXPECT_EQ(lists[2], (std::vector<std::int32_t>{4}));
}

// The expected lists stand in the order enemies, captives, props.
struct RouteCase {
    const char* name;
    std::vector<std::int32_t> reachable;
    TargetLists expected;
};

TEST(LineTargets, ARouteGoesForTheEnemiesFirstAndElseForCaptivesAndProps) {
    Items items;
    items.add(kEnemy);                       // 0
    items.add(kOwn);                         // 1
    items.add(kProp, PropType::INCREASE);    // 2
    items.add(kEnemy);                       // 3
    items.add(kProp, PropType::TRAPDOUBLE);  // 4
    items.add(kPlayer);                      // 5
    // A list keeps the order of the reachable indexes, so {1, 3, 0} gives enemies {3, 0},
    // unsorted. The trap at 4 stays among the props, since this step does not filter traps. Index
    // 9 lies past the six children and is dropped.
    const std::vector<RouteCase> cases{
        {"an enemy in reach hides the rest", {0, 1, 2}, {{{0}, {}, {}}}},
        {"every enemy in reach", {1, 3, 0}, {{{3, 0}, {}, {}}}},
        {"no enemy in reach", {1, 2, 4, 5}, {{{}, {1}, {2, 4}}}},
        {"nothing but the hero", {5}, {{{}, {}, {}}}},
        {"an index past the container", {1, 9}, {{{}, {1}, {}}}},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(Quillon::route_targets(items.children(), c.reachable), c.expected) << c.name;
    }
}

TEST(LineTargets, AChildThatLeftSinceTheChildrenWereTakenIsNoTarget) {
    Items items;
    items.add(kOwn);
    engine::SceneObject& enemy = items.add(kEnemy);
    // Must be taken before the enemy is destroyed: a later list would hold one child, and index 1
    // would only repeat the case of an index past the container.
    const std::vector<engine::ObjectRef> planned = items.children();
    items.world.destroy_immediate(enemy);
    // The destroyed enemy no longer counts as an enemy in reach, so it does not hide the captive
    // at 0.
    EXPECT_EQ(Quillon::route_targets(planned, {0, 1}), (TargetLists{{{}, {0}, {}}}));
}

// Both the plate and the prop's kind decide: a trap kind under an enemy plate is no trap.
TEST(LineTargets, OnlyTrapPropsAreTraps) {
    struct TrapPropCase {
        Indication_plate_type plate;
        PropType prop;
        bool trap;
    };
    for (const TrapPropCase& c :
         {TrapPropCase{kProp, PropType::TRAPDOUBLE, true}, TrapPropCase{kProp, PropType::TRAPINCREASE, true},
          TrapPropCase{kProp, PropType::DOUBLE, false}, TrapPropCase{kProp, PropType::INCREASE, false},
          TrapPropCase{kEnemy, PropType::TRAPDOUBLE, false}}) {
        Items items;
        EXPECT_EQ(Quillon::is_trap(items.add(c.plate, c.prop)), c.trap)
            << "plate " << static_cast<int>(c.plate) << ", prop " << static_cast<int>(c.prop);
    }
    Items items;
    EXPECT_FALSE(Quillon::is_trap(items.add(kProp))) << "a prop plate without a prop";
}

}  // namespace

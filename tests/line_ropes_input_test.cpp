// The line mode's rope input: pressing a light that holds a rope, dragging
// its loose end over the map and releasing it on a light.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/quillon.h"
#include "game/screens/guide_controller.h"
#include "tests/support/line_ropes_scene.h"

namespace {

using Quillon::IndicatorLightController;
using Quillon::LineController;
using test_support::light_pictures;
using test_support::picture_of;

// Sound names as the scene's record of played sounds holds them. kPick is expected when a rope is
// picked up and again when a light accepts it, kOverEmpty when the dragged end comes over a light
// that can take it, kOverHeld when that light already holds a rope.
const std::string kPick = Quillon::Quillon::canline;
const std::string kOverEmpty = Quillon::Quillon::clickline;
const std::string kOverHeld = Quillon::Quillon::noline;

// The rope under test starts between A and B. The tests pick it up at B, so A is the end that
// stays fixed. C and D are empty unless a test lays a second rope between them.
constexpr engine::Vec2 kA = test_support::RopeSquare::kA;
constexpr engine::Vec2 kB = test_support::RopeSquare::kB;
constexpr engine::Vec2 kC = test_support::RopeSquare::kC;
constexpr engine::Vec2 kD = test_support::RopeSquare::kD;
// Points where the finger is over no collider at all.
constexpr engine::Vec2 kBareRight{1.6f, 1.0f};
constexpr engine::Vec2 kBareMiddle{0.4f, 1.0f};

using Square = test_support::RopeSquare;
using test_support::ends_are;

void expect_near(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Checks a settled rope from three sides: its own record of its ends, its geometry, and the flag
// and back reference of the light it was laid on. The order of the arguments matters: the rope's
// origin must lie on the first light, so the fixed end is passed first.
void expect_laid(const LineController& rope, const IndicatorLightController& from,
                 const IndicatorLightController& to) {
    EXPECT_TRUE(ends_are(rope, from, to));
    expect_near(rope.transform().position().xy(), from.transform().position().xy());
    expect_near(test_support::far_end(rope), to.transform().position().xy());
    EXPECT_TRUE(to.we_have_line);
    EXPECT_TRUE(to.line == &rope);
}

// The ends are empty until begin() has run, so a test has to call it before pressing a light, and
// extra ropes and lights are added before it.
TEST(LineRopesInput, RopesLearnTheirEndsFromTheFirstContacts) {
    Square s;
    EXPECT_FALSE(s.rope.touch_collider[0]);
    s.scene.begin();
    EXPECT_TRUE(ends_are(s.rope, s.a, s.b));
    EXPECT_EQ(picture_of(s.a), light_pictures()[IndicatorLightController::kHeld]);
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kEmpty]);
}

TEST(LineRopesInput, AcceptedMoveLaysTheRopeFromItsFixedEndToTheNewLight) {
    Square s;
    s.scene.hero({-1.6f, 2.6f}, 10);
    // Off the grid, so the hero finds nothing it can reach.
    s.scene.item_child("far_enemy", "enemy", Quillon::Indication_plate_type::ENEMY, {10.0f, 10.0f});
    // The other tests here do without a grid; this one follows the move through the rescan at its
    // end.
    s.scene.grid();
    s.scene.begin();

    s.scene.press(kB);
    // The press alone takes the puzzle away from the player and frees B. B counts as empty while
    // the finger holds the rope's end, although the rope has not been laid anywhere else yet.
    EXPECT_FALSE(s.scene.level().can_touch);
    EXPECT_FALSE(s.b.we_have_line);
    EXPECT_EQ(picture_of(s.b), light_pictures()[IndicatorLightController::kSelected]);
    EXPECT_TRUE(s.b.ffffffffffffffffffffffffffffffffffffffffffffff->active_self());

    // Bare ground between the lights makes no sound: the list checked below has one kOverEmpty,
    // for C.
    s.scene.drag(kBareMiddle);
    s.scene.drag(kC);
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kSelected]);
    EXPECT_TRUE(s.c.ffffffffffffffffffffffffffffffffffffffffffffff->active_self());
    s.scene.release(kC);

    expect_laid(s.rope, s.a, s.c);
    // The collider must span the whole new distance: A to C is the diagonal of a square with side
    // 2, so 2 * sqrt(2), about 2.83.
    EXPECT_NEAR(s.rope.colliders->size().x, 2.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_FALSE(s.b.we_have_line);
    // The back reference has to go together with the flag, or B would still point at a rope that
    // now ends at C.
    EXPECT_FALSE(s.b.line);
    EXPECT_EQ(picture_of(s.b), light_pictures()[IndicatorLightController::kEmpty]);
    EXPECT_EQ(picture_of(s.a), light_pictures()[IndicatorLightController::kHeld]);
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kHeld]);
    EXPECT_FALSE(s.c.ffffffffffffffffffffffffffffffffffffffffffffff->active_self());
    EXPECT_EQ(s.scene.sounds(), (std::vector<std::string>{kPick, kOverEmpty, kPick}));
    EXPECT_TRUE(s.scene.logged("rope: rope from B to C"));

    // The grid is rescanned, the hero finds nothing to do, and the puzzle is
    // handed back to the player.
    EXPECT_FALSE(s.scene.level().can_touch);
    // can_touch must still be false right after the release and come back only by running frames,
    // here within two seconds.
    EXPECT_TRUE(test_support::run_until(
        s.scene.world(), [&] { return s.scene.level().can_touch; }, 2.0f));
    // Checked at the moment the puzzle is handed back: a scan still running here would mean the
    // player could move ropes on an outdated grid.
    EXPECT_TRUE(s.scene.paths().scan_finished());
}

TEST(LineRopesInput, ReleaseOverAHeldLightSpringsBack) {
    Square s;
    // With this rope C is held, so it must refuse a second one.
    s.scene.rope("other", s.c, s.d);
    s.scene.begin();

    s.scene.press(kB);
    s.scene.drag(kBareRight);
    s.scene.drag(kC);
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kRefused]);
    // Moving about over the same light says it once.
    s.scene.drag({kC.x + 0.1f, kC.y + 0.1f});
    s.scene.drag({kC.x - 0.1f, kC.y});
    // Both small moves stay on C, so the sound belongs to coming over the light and not to each
    // drag event.
    EXPECT_EQ(s.scene.sound_count(kOverHeld), 1);
    s.scene.release({kC.x - 0.1f, kC.y});

    expect_laid(s.rope, s.a, s.b);
    // A refused rope must not replace the one C already holds.
    EXPECT_TRUE(s.c.line != &s.rope);
    for (const IndicatorLightController* light : {&s.a, &s.b, &s.c}) {
        EXPECT_EQ(picture_of(*light), light_pictures()[IndicatorLightController::kHeld])
            << light->object().name();
    }
    // Only the press is heard. Springing back is silent, while a rope that a light accepts plays
    // kPick a second time.
    EXPECT_EQ(s.scene.sound_count(kPick), 1);
    EXPECT_TRUE(s.scene.logged("b"));
    EXPECT_TRUE(s.scene.logged("rope: rope back to B"));
}

TEST(LineRopesInput, MovingOnFromAHeldLightToAnEmptyOneResetsIt) {
    Square s;
    s.scene.rope("other", s.c, s.d);
    auto& e = s.scene.light("E", {0.0f, 2.8f});
    s.scene.begin();

    s.scene.press(kB);
    s.scene.drag(kC);
    // The finger goes from C straight to E with no bare ground between, so coming over E must also
    // clear the refusal shown on C. C returns to kHeld and not to kEmpty, because its own rope is
    // still there.
    s.scene.drag({0.0f, 2.8f});
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kHeld]);
    EXPECT_EQ(picture_of(e), light_pictures()[IndicatorLightController::kSelected]);
    s.scene.release({0.0f, 2.8f});

    expect_laid(s.rope, s.a, e);
    EXPECT_EQ(s.scene.sounds(), (std::vector<std::string>{kPick, kOverHeld, kOverEmpty, kPick}));
}

// Where the finger ends after passing over the empty light C decides where
// the rope goes: over nothing at all C is still chosen; over something that
// is not a light (a wall) nothing is, and the rope returns to B.
TEST(LineRopesInput, ReleaseAwayFromTheLastLightOffersTheRopeOnlyOverBareGround) {
    struct Case {
        const char* name;
        bool wall_under_finger;
        bool lands_on_c;
    };
    // Both cases make the same moves and differ only in whether a collider lies under the finger
    // at the release.
    for (const Case& c : {Case{"bare ground", false, true}, Case{"a wall", true, false}}) {
        SCOPED_TRACE(c.name);
        Square s;
        if (c.wall_under_finger) {
            engine::SceneObject& wall = s.scene.scene.object("wall", s.scene.map_object);
            wall.set_layer(test_support::kObstacleLayer);
            wall.transform().set_position(kBareRight);
            wall.add_component<engine::BoxCollider>(engine::Vec2{0.3f, 0.3f});
        }
        s.scene.begin();

        s.scene.press(kB);
        s.scene.drag(kC);
        s.scene.drag(kBareRight);
        s.scene.release(kBareRight);

        if (c.lands_on_c) {
            expect_laid(s.rope, s.a, s.c);
            EXPECT_FALSE(s.b.we_have_line);
        } else {
            expect_laid(s.rope, s.a, s.b);
            EXPECT_FALSE(s.c.we_have_line);
        }
        EXPECT_EQ(picture_of(s.c), light_pictures()[c.lands_on_c ? IndicatorLightController::kHeld
                                                                 : IndicatorLightController::kEmpty]);
        // The press accounts for one kPick; the second is heard only if C accepts the rope.
        EXPECT_EQ(s.scene.sound_count(kPick), c.lands_on_c ? 2 : 1);
    }
}

// Going back to B is an accepted move, not a spring back. The press has emptied B, so B sounds
// like any empty light, the rope is laid with a second kPick, and the log says "from B to B" where
// a refusal says "back to B".
TEST(LineRopesInput, ReleaseOverTheStartLightReattachesTheRopeThere) {
    Square s;
    s.scene.begin();

    s.scene.press(kB);
    s.scene.drag(kC);
    s.scene.drag(kB);
    s.scene.release(kB);

    expect_laid(s.rope, s.a, s.b);
    EXPECT_FALSE(s.c.we_have_line);
    EXPECT_EQ(picture_of(s.c), light_pictures()[IndicatorLightController::kEmpty]);
    EXPECT_EQ(s.scene.sounds(), (std::vector<std::string>{kPick, kOverEmpty, kOverEmpty, kPick}));
    EXPECT_TRUE(s.scene.logged("rope: rope from B to B"));
}

TEST(LineRopesInput, ATapOnARopesLightPutsTheRopeBack) {
    Square s;
    s.scene.begin();
    s.scene.press(kB);
    s.scene.release(kB);
    expect_laid(s.rope, s.a, s.b);
    // No kOverEmpty between the two: without a drag the finger never comes over a light anew, yet
    // the release still lays the rope on B.
    EXPECT_EQ(s.scene.sounds(), (std::vector<std::string>{kPick, kPick}));
}

// After each press the finger is dragged to D and released there. D is empty and would take a
// rope, so a drag begun by mistake would show in the rope's ends, D's picture or the sounds.
TEST(LineRopesInput, PressesThatStartNoDrag) {
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool can_touch;
    };
    for (const Case& c : {Case{"an empty light", kC, true}, Case{"bare ground", kBareMiddle, true},
                          Case{"a rope's light while the hero plays out a move", kB, false}}) {
        SCOPED_TRACE(c.name);
        Square s;
        s.scene.begin();
        s.scene.level().can_touch = c.can_touch;

        s.scene.press(c.at);
        s.scene.drag(kD);
        s.scene.release(kD);

        expect_laid(s.rope, s.a, s.b);
        EXPECT_FALSE(s.d.we_have_line);
        EXPECT_EQ(picture_of(s.d), light_pictures()[IndicatorLightController::kEmpty]);
        EXPECT_TRUE(s.scene.sounds().empty());
        // An ignored press must leave can_touch as it was, whereas a press that picks up a rope
        // sets it to false.
        EXPECT_EQ(s.scene.level().can_touch, c.can_touch);
        EXPECT_TRUE(s.scene.logged(c.can_touch ? "can_touch True" : "can_touch False"));
        EXPECT_FALSE(s.scene.logged("b"));
    }
}

TEST(LineRopesInput, AnAcceptedRopeAdvancesTheTutorialARefusedOneDoesNot) {
    Square s;
    s.scene.rope("other", s.c, s.d);
    auto& e = s.scene.light("E", {0.0f, 2.8f});
    s.scene.begin();
    auto& guide = s.scene.scene.object("guide").add_component<Quillon::GuideController>();
    guide.all_guide = 3;
    s.scene.scene.frame();
    // Waits until the player may move ropes again. Without it the next press could come while
    // can_touch is still false and would start no drag.
    const auto settle = [&] {
        test_support::run_until(
            s.scene.world(), [&] { return s.scene.level().can_touch; }, 2.0f);
    };

    s.scene.move_rope(kB, {kC});  // C holds a rope
    settle();
    // The point lies halfway between C and D, on the rope that joins them. A collider that is not
    // a light leaves no light chosen, so this move is refused as well.
    s.scene.move_rope(kB, {{0.0f, 2.0f}});  // over the other rope, which is no light
    settle();
    expect_laid(s.rope, s.a, s.b);
    EXPECT_EQ(guide.guide_step, 0);

    s.scene.move_rope(kB, {kBareMiddle, {0.0f, 2.8f}});
    expect_laid(s.rope, s.a, e);
    // Read without settling first: the tutorial advances with the release itself, not when the
    // puzzle is handed back.
    EXPECT_EQ(guide.guide_step, 1);
}

}  // namespace

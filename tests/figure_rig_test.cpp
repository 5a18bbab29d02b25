// Rig files and pose math: what the reader accepts and reports, and where the
// bones and parts of a rig stand at a moment of an animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/figures/figure_pose.h"
#include "engine/figures/rig_reader.h"

namespace {

using engine::AnimationSample;
using engine::Rig;
using engine::Vec2;

// An arm of two bones, one unit each, along +x from the root.
constexpr const char* kArmRig = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "position": [1, 0]},
    {"name": "hand", "parent": "arm", "position": [1, 0], "scale": [2, 1]}
  ],
  "parts": [
    {"name": "hand", "bone": "hand", "sprite": "arm/hand", "offset": [0.5, 0], "size": [1, 0.5], "order": 5},
    {"name": "arm", "bone": "arm", "sprite": "arm/upper", "size": [1, 0.2], "tint": "#ff000080", "order": 1},
    {"name": "flash", "bone": "hand", "sprite": "arm/flash", "alpha": 0, "order": 9}
  ],
  "skins": {
    "gold": {"sprites": {"hand": "arm/gold_hand"}, "tints": {"arm": "#00ff00"}}
  },
  "animations": {
    "swing": {"duration": 1, "bones": {"arm": {"rotation": [[0, 0], [1, 90]]}}},
    "lift": {"duration": 1, "bones": {"arm": {"offset": [[0, 0, 0], [1, 0, 2]]},
                                      "hand": {"rotation": [[0, 0], [0.5, 30, "stepped"], [1, 60]]}}},
    "flash": {"duration": 0.4, "parts": {"flash": {"alpha": [[0, 0], [0.2, 1, "stepped"], [0.4, 1]]}}}
  }
})";

// A function that returns a value cannot use a fatal assertion, so a rig that fails to read is
// reported here and still handed to the caller. The message checks for an empty error list first,
// because front on an empty vector is undefined.
Rig arm_rig() {
    auto result = engine::read_rig(kArmRig, "figures/arm.json", "arm");
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    return result.rig;
}

// Positions pass through sines, cosines and products, so they are compared within a small
// tolerance. The label tells which check failed, since the reported line is the one in this
// helper.
void expect_near(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST(FigureRigReader, ReadsBonesPartsSkinsAndAnimations) {
    const Rig rig = arm_rig();
    ASSERT_EQ(rig.bones.size(), 3u);
    // Parents are stored as indexes into the bone list and not as names. The hand's parent is the
    // arm, which is at index 1.
    EXPECT_EQ(rig.bones[2].parent, 1);
    EXPECT_EQ(rig.bones[2].scale, (Vec2{2.0f, 1.0f}));
    ASSERT_EQ(rig.parts.size(), 3u);
    // The last two hex digits of the tint are its opacity: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(rig.parts[1].tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(rig.parts[2].alpha, 0.0f);
    const auto* lift = rig.find_animation("lift");
    // The lookup gives null for an unknown name, so this has to stop the test before the pointer
    // is used.
    ASSERT_NE(lift, nullptr);
    ASSERT_EQ(lift->bones.size(), 2u);
    // The animation's second bone entry is the hand, and its second key is the one at 0.5 marked
    // as stepped.
    EXPECT_TRUE(lift->bones[1].rotation.keys[1].stepped);
    ASSERT_NE(rig.find_skin("gold"), nullptr);
    // A skin's sprites are keyed by the part's index, so the name is turned into an index before
    // the lookup.
    EXPECT_EQ(rig.find_skin("gold")->sprites.at(rig.find_part("hand")), "arm/gold_hand");
}

// Each text holds one mistake in an otherwise readable rig, and the expected fragment names the
// place as a path of members and list positions. A parent must come before its children in the
// bone list, so an unknown and a later parent get the same message.
TEST(FigureRigReader, ReportsEachProblemWithFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{ bones: ", "figures/bad.json: not valid JSON"},
        {R"({"parts": []})", "figures/bad.json: bones: expected a non-empty list of bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "bones[0].parent: no earlier bone named \"b\""},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: repeats \"a\""},
        {R"({"bones": [{"name": "a", "position": [1]}]})",
         "bones[0].position: expected an array of 2 numbers, found an array of 1"},
        {R"({"bones": [{"name": "a"}], "parts": [{"name": "p", "bone": "x"}]})",
         "parts[0].bone: no bone named \"x\""},
        {R"({"bones": [{"name": "a"}], "parts": [{"name": "p", "bone": "a", "tint": "red"}]})",
         "parts[0].tint: expected a colour"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 0}}})",
         "animations.idle.duration: must be above 0"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {}}})", "animations.idle.duration: missing"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 1, "bones": {"a": {"rotaton": [[0, 1]]}}}}})",
         "animations.idle.bones.a.rotaton: unknown member"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 1, "bones": {"b": {}}}}})",
         "animations.idle.bones.b: no bone named \"b\""},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 1, "bones": {"a": {"rotation": [[0, 1], [2, 0]]}}}}})",
         "animations.idle.bones.a.rotation[1]: time 2.000000 is outside the animation's duration"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 1, "bones": {"a": {"offset": [[0.5, 1, 1], [0.2, 0, 0]]}}}}})",
         "animations.idle.bones.a.offset[1]: keys must be in time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"idle": {"duration": 1, "bones": {"a": {"scale": [[0, 1]]}}}}})",
         "animations.idle.bones.a.scale[0]: expected [time, x, y]"},
        {R"({"bones": [{"name": "a"}], "skins": {"s": {"sprites": {"nope": "x"}}}})",
         "skins.s.sprites.nope: no part named \"nope\""},
        {R"({"bones": [{"name": "a"}], "colour": 1})", "figures/bad.json: colour: unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = engine::read_rig(c.text, "figures/bad.json", "bad");
        // Going on without an error would make the calls to front below undefined, so this check
        // ends the test.
        ASSERT_FALSE(result.ok());
        bool found = false;
        // The expected message may be anywhere in the list, because a single mistake may lead to
        // further reports.
        for (const auto& e : result.errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "first error: " << result.errors.front();
        // With a start position of 0, rfind matches only at the beginning of the string, so this
        // checks that the message opens with the file name.
        EXPECT_EQ(result.errors.front().rfind("figures/bad.json: ", 0), 0u);
        // A rig with errors comes back without content but keeps its name, so a caller can still
        // tell which one failed.
        EXPECT_TRUE(result.rig.empty()) << "a broken rig must not half-work";
        EXPECT_EQ(result.rig.name, "bad");
    }
}

// The two faults lie in different sections, an unknown parent among the bones and a negative
// duration in an animation. Reading has to go on after the first, and neither may add a follow-up
// error, since the count must be exactly 2.
TEST(FigureRigReader, ReportsEveryProblemNotOnlyTheFirst) {
    auto result = engine::read_rig(
        R"({"bones": [{"name": "a", "parent": "x"}], "animations": {"b": {"duration": -1}}})",
        "figures/two.json", "two");
    EXPECT_EQ(result.errors.size(), 2u);
}

TEST(FigurePose, BoneMidKeyframe) {
    const Rig rig = arm_rig();
    // Half-way between the keys 0 and 90 the arm stands at 45 degrees. The single sample is passed
    // as a pointer and a length of 1, which form a list of one.
    const AnimationSample swing{rig.find_animation("swing"), 0.5f};
    const auto pose = engine::pose_skeleton(rig, {&swing, 1});
    EXPECT_NEAR(pose.local[1].rotation, 45.0f, 1e-5f);
    // The sine and the cosine of 45 degrees are both the square root of 0.5, about 0.7071, so one
    // value serves for x and y.
    const float h = std::sqrt(0.5f);
    // The hand bone is one unit along the arm, which has turned 45 degrees.
    expect_near(pose.bones[2].apply({0.0f, 0.0f, 0.0f}).xy(), {1.0f + h, h}, "hand origin");
    // The hand's own x scale of 2 stretches along the turned arm.
    expect_near(pose.bones[2].apply_vector({1.0f, 0.0f}), {2.0f * h, 2.0f * h}, "hand x axis");
}

// Times outside the keys hold the nearest key: -1 gives the first pose and 3 the last, with no
// looping. At 0.25 the arm is a quarter of the way to 2, so 0.5, and the hand half-way to 30, so
// 15.
TEST(FigurePose, SamplesBeforeBetweenAndAfterKeys) {
    const Rig rig = arm_rig();
    struct Case {
        float time;
        float arm_lift;
        float hand_rotation;
    };
    // The hand key at 0.5 is stepped: it holds 30 until the key at 1.
    const Case cases[] = {{-1.0f, 0.0f, 0.0f},
                          {0.25f, 0.5f, 15.0f},
                          {0.75f, 1.5f, 30.0f},
                          {1.0f, 2.0f, 60.0f},
                          {3.0f, 2.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const AnimationSample lift{rig.find_animation("lift"), c.time};
        const auto pose = engine::pose_skeleton(rig, {&lift, 1});
        // The offset is added to the bone's rest position of (1, 0) and does not replace it, so x
        // stays 1 throughout.
        expect_near(pose.local[1].position, {1.0f, c.arm_lift}, "arm position: rest plus offset");
        EXPECT_NEAR(pose.local[2].rotation, c.hand_rotation, 1e-4f);
    }
}

TEST(FigurePose, ALaterSampleOverridesOnlyTheChannelsItAnimates) {
    const Rig rig = arm_rig();
    // The order of the samples decides which one wins where both animate the same channel. Here
    // they don't meet: the lift moves the arm's offset and the hand's rotation, the swing only the
    // arm's rotation, so the arm ends up raised by 2 and turned by 90 degrees.
    const AnimationSample both[] = {{rig.find_animation("lift"), 1.0f}, {rig.find_animation("swing"), 1.0f}};
    const auto pose = engine::pose_skeleton(rig, both);
    EXPECT_NEAR(pose.local[1].rotation, 90.0f, 1e-5f);
    expect_near(pose.local[1].position, {1.0f, 2.0f}, "the lift's offset stays");
    // With no samples at all the skeleton stands at rest. It is posed after the animated one, so
    // it also shows that posing left the rig itself unchanged.
    const auto rest = engine::pose_skeleton(rig, {});
    EXPECT_EQ(rest.local[1].rotation, 0.0f);
    expect_near(rest.local[1].position, {1.0f, 0.0f}, "rest");
}

TEST(FigurePose, DrawnPartsAreQuadsInWorldSpaceInDrawingOrder) {
    const Rig rig = arm_rig();
    const AnimationSample swing{rig.find_animation("swing"), 1.0f};
    const auto pose = engine::pose_skeleton(rig, {&swing, 1});
    // The figure's object stands at (10, 0), mirrored in x (facing -x).
    const auto to_world = engine::Affine::from_trs({10.0f, 0.0f, 0.0f}, 0.0f, {-1.0f, 1.0f, 1.0f});
    // A null skin keeps the sprites and tints of the rig. The pose is in the figure's own space,
    // and the last argument carries it into the world.
    const auto parts = engine::draw_parts(rig, pose, nullptr, to_world);
    ASSERT_EQ(parts.size(), 2u) << "the flash is hidden at rest";
    // The rig lists the hand before the arm, but the arm has order 1 and the hand 5, so the arm is
    // drawn first.
    EXPECT_EQ(parts[0].part, "arm");
    EXPECT_EQ(parts[1].part, "hand");
    EXPECT_EQ(parts[1].sprite, "arm/hand");
    // The arm points up (90 degrees) from (1, 0); the hand bone sits at (1, 1)
    // with its x axis stretched to 2 along +y; its quad (1 x 0.5, centred 0.5
    // along that axis) spans y 1..3 and x 0.75..1.25, mirrored about x = 10.
    expect_near(parts[1].corners[0], {10.0f - 1.25f, 1.0f}, "bottom-left");
    // Corner names follow the part's own axes and not the screen. With the hand turned by 90
    // degrees its bottom edge lies at x 1.25 and its right end at y 3, and mirroring about 10
    // turns 1.25 into 8.75.
    expect_near(parts[1].corners[1], {10.0f - 1.25f, 3.0f}, "bottom-right");
    expect_near(parts[1].corners[2], {10.0f - 0.75f, 3.0f}, "top-right");
    expect_near(parts[1].corners[3], {10.0f - 0.75f, 1.0f}, "top-left");
}

TEST(FigurePose, SkinsReplaceSpritesAndTintsAndAlphaChannelsShowHiddenParts) {
    const Rig rig = arm_rig();
    // At 0.3 the stepped key at 0.2 is in force, so the flash's alpha holds at 1 and replaces the
    // 0 it has at rest.
    const AnimationSample flash{rig.find_animation("flash"), 0.3f};
    const auto pose = engine::pose_skeleton(rig, {&flash, 1});
    // No corner is checked here, so the figure's place in the world can be left at its default.
    const auto parts = engine::draw_parts(rig, pose, rig.find_skin("gold"), {});
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].part, "arm");
    // The skin's colour has no opacity digits and therefore counts as opaque. It replaces the
    // rig's tint completely, including the half opacity that tint had.
    EXPECT_EQ(parts[0].tint, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(parts[1].sprite, "arm/gold_hand");
    // The flash has order 9, the highest of the three, so it comes last once it is visible.
    EXPECT_EQ(parts[2].part, "flash");
    // The part's animated alpha reaches the drawing through the tint's opacity, so this is where a
    // faded part would show it.
    EXPECT_EQ(parts[2].tint.a, 1.0f);
}

}  // namespace

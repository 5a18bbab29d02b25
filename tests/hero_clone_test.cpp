// A hero cloned from another works for itself: its parts act on the clone,
// never on the hero it was copied from.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/hero/player_controller.h"

namespace {

TEST(HeroClone, ItsOperationsChangeTheCloneOnly) {
    engine::World world;
    engine::SceneObject& original_object = world.create_object("player");
    auto& original = original_object.add_component<Quillon::PlayerController>();
    original.combat_text =
        &world.create_object("combat_text", &original_object).add_component<engine::TextLabel>();
    original.combat_effectiveness = 7;
    original.on_my_way = true;

    // Instantiating copies the whole player object, including the label parented under it, so the
    // clone should point at its own copy of that label. The assertions below stop the test if it
    // does not.
    engine::SceneObject& clone_object = world.instantiate(original_object);
    auto* clone = clone_object.get_component<Quillon::PlayerController>();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->combat_text.get(), original.combat_text.get());

    // A value below zero shows that the update corrects the power itself as well as the text.
    clone->combat_effectiveness = -3;
    clone->update_combat_effectiveness();
    clone->active_m_collision();

    EXPECT_EQ(clone->combat_effectiveness, 0);
    EXPECT_EQ(clone->combat_text->text, "0");
    EXPECT_FALSE(clone->on_my_way);
    EXPECT_EQ(original.combat_effectiveness, 7);
    // This label was never written. It would read "0" if the clone still updated its source's
    // label.
    EXPECT_EQ(original.combat_text->text, "");
    EXPECT_TRUE(original.on_my_way);
}

}  // namespace

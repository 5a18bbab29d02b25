/*
 * Drives the meter in two layers: tweens move the running values, and update copies those values
 * to the bars and texts only while is_active is set. init_self supplies the targets and the run
 * time, so it has to come before show_self, which starts the tweens. A clip event calls
 * active_update to raise the flag, and cancel_update drops it and plays the next clip, so the
 * display advances in steps. fight_over removes the meter's animator and thereby ends the chain of
 * pulses.
 */
#include "game/opponents/boss_fight_helper.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/opponent_context.h"
#include "game/screens/eff_helper.h"

namespace Quillon {

namespace {

// The share of its power that a side keeps. A side without power keeps
// nothing, so its bar is empty rather than undefined.
float kept_share(int power, int kept) {
    if (power == 0) return 0.0f;
    // The casts keep the division fractional: a power of 50 with 20 kept gives 1 - 30/50 = 0.4,
    // while integer division would give 1.
    return 1.0f - static_cast<float>(power - kept) / static_cast<float>(power);
}

// Numbers on the meter are the running values truncated toward zero.
std::string as_number(float value) {
    return std::to_string(static_cast<int>(value));
}

// An empty reference is skipped, so a meter without this text still runs.
void set_text(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

void set_bar(const engine::Ref<engine::Slider>& slider, float value) {
    if (engine::Slider* s = slider.get()) s->set_value(value);
}

// Accepts null so that the result of a reference's get() can be passed straight in; callers test
// the returned pointer before using it.
engine::Animator* animator_of(const engine::Component* component) {
    return component != nullptr ? component->object().get_component<engine::Animator>() : nullptr;
}

// The fire effects under the map that follow the two head pictures.
constexpr std::array<const char*, 2> kFireEffects{"eff/SoftFireBigRed", "eff/SoftFireBigRed (1)"};

}  // namespace

void bossFightHelper::start() {
    if (const engine::SceneObject* map = world().find("map")) {
        // An effect that is missing or carries no effHelper is skipped without stopping the other
        // one.
        for (const char* path : kFireEffects) {
            engine::SceneObject* effect = map->transform().find(path);
            effHelper* follower = effect != nullptr ? effect->get_component<effHelper>() : nullptr;
            if (follower != nullptr) follower->init_self();
        }
    }
    opponent_context::play_sound(Quillon::boss_fight);
}

void bossFightHelper::init_self(int m_com, int boss_power, int boss_type) {
    // A second route toward the boss keeps the powers of the first.
    if (is_init_self) return;
    // The guard also protects time, which is scaled in place below; a second pass would multiply
    // the scaled value again.
    is_init_self = true;
    if (engine::Image* head = boss_head.get()) {
        if (boss_type >= 0 && static_cast<std::size_t>(boss_type) < boss_frame.size()) {
            head->sprite = boss_frame[static_cast<std::size_t>(boss_type)];
        } else {
            // The head keeps its former picture here, and the rest of the set-up goes on.
            world().log().error("boss-fight meter: no head picture for boss look " +
                                std::to_string(boss_type));
        }
    }
    // The powers cancel one for one, so at most one side keeps anything: 50 against 30 leaves 20
    // and 0, and equal powers leave 0 and 0.
    own_com_step = std::max(m_com - boss_power, 0);
    boss_com_step = std::max(boss_power - m_com, 0);
    own_full_com = static_cast<float>(m_com);
    boss_full_com = static_cast<float>(boss_power);
    // The run lasts the hero's whole attack sequence: one swing and the extra ones.
    const PlayerController* hero = opponent_context::hero();
    // Without a hero the run is timed for a single swing.
    const int extra_swings = hero != nullptr ? hero->boss_fight_attack_num : 0;
    // An authored time of 1 with two extra swings gives 1 * 3 - 0.4 = 2.6 seconds.
    time = time * static_cast<float>(extra_swings + 1) - 0.4f;
    own_com_zoom = kept_share(m_com, own_com_step);
    boss_com_zoom = kept_share(boss_power, boss_com_step);
    object().set_active(true);
    if (engine::Animator* animator = animator_of(this)) animator->play("bossHelperIn");
    // Written directly, because update shows nothing before the first active_update pulse.
    set_text(own_com, as_number(own_full_com));
    set_text(boss_com, as_number(boss_full_com));
}

void bossFightHelper::show_self() {
    if (PlayerController* hero = opponent_context::hero()) hero->hide_com();
    if (opponent_context::default_mode()) {
        // The boss is child 0 of the "Enemy" object of its checkpoint.
        const CheckPoint* point = opponent_context::level()->boss_point.get();
        const engine::SceneObject* boss = point != nullptr ? point->thing("Enemy") : nullptr;
        if (BaseEnemy* enemy = boss != nullptr ? boss->get_component<BaseEnemy>() : nullptr)
            enemy->hide_com();
    }
    engine::TweenSystem& tweens = world().tweens();
    // The callbacks keep a reference to the field itself, so it has to outlive the tween. The
    // calls below pass members of this component; a local variable would be left dangling.
    const auto run_down = [&](float& value, float target) {
        tweens
            .tween_float(
                object(), [&value] { return value; }, [&value](float v) { value = v; }, target, time)
            .set_ease(engine::Ease::Linear);
    };
    // All four tweens share duration and easing, which keeps bar and number in step: for 50
    // against 30, halfway through, own_full_zoom is 0.7 and own_full_com is 35.
    run_down(own_full_zoom, own_com_zoom);
    run_down(own_full_com, static_cast<float>(own_com_step));
    run_down(boss_full_zoom, boss_com_zoom);
    run_down(boss_full_com, static_cast<float>(boss_com_step));
    if (engine::Animator* animator = animator_of(this)) animator->play("bossFight");
}

void bossFightHelper::fight_over() {
    if (engine::Animator* animator = animator_of(this)) world().destroy(*animator);
}

void bossFightHelper::active_update() {
    // The animator rests while the pulse lasts; cancel_update switches it on again.
    if (engine::Animator* animator = animator_of(this)) animator->set_enabled(false);
    is_active = true;
    start_routine(cancel_update());
}

void bossFightHelper::play_animation() {
    if (engine::Animator* animator = animator_of(this)) animator->play("bossFight");
}

void bossFightHelper::destroy_animation_slider() {
    for (engine::Animator* bar : {animator_of(own_slider.get()), animator_of(boss_slider.get())}) {
        if (bar != nullptr) world().destroy_immediate(*bar);
    }
}

engine::Routine bossFightHelper::cancel_update() {
    // The pulse stays open this long, and update refreshes the display in each frame that falls
    // inside it.
    co_await engine::wait_real_seconds(0.015);
    is_active = false;
    // Once fight_over has removed the animator the pulses end and the values freeze.
    if (engine::Animator* animator = animator_of(this)) {
        animator->set_enabled(true);
        animator->play("bossFightNext");
    }
}

void bossFightHelper::update() {
    if (is_active) show_values();
}

void bossFightHelper::show_values() {
    set_bar(own_slider, own_full_zoom);
    set_text(own_com, as_number(own_full_com));
    set_bar(boss_slider, boss_full_zoom);
    set_text(boss_com, as_number(boss_full_com));
}

// Routes the names of animation events to their methods. The result tells the caller whether the
// name was handled, so a new clip event needs a branch here.
bool bossFightHelper::on_message(std::string_view name) {
    if (name == "active_update") {
        active_update();
    } else if (name == "play_animation") {
        play_animation();
    } else if (name == "destroy_animation_slider") {
        destroy_animation_slider();
    } else {
        return false;
    }
    return true;
}

// A cloned meter has to drive its own parts, so a new reference field needs a line here as well.
void bossFightHelper::remap_references(const engine::CloneMap& map) {
    map.remap(own_head);
    map.remap(own_slider);
    map.remap(own_com);
    map.remap(boss_head);
    map.remap(boss_slider);
    map.remap(boss_com);
}

void bossFightSliderHelper::destroy_animator() {
    if (engine::Animator* animator = animator_of(this)) world().destroy(*animator);
}

bool bossFightSliderHelper::on_message(std::string_view name) {
    if (name != "destroy_animator") return false;
    destroy_animator();
    return true;
}

}  // namespace Quillon

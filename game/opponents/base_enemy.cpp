#include "game/opponents/base_enemy.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/tween/tween_system.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/enemy_dragon.h"
#include "game/opponents/figure_group.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

namespace {

// The hero's walking speed is the unit of the boss's steps.
constexpr float kHeroDefaultSpeed = 5.0f;

float hero_speed() {
    const PlayerController* hero = opponent_context::hero();
    return hero != nullptr ? hero->moving_speed : kHeroDefaultSpeed;
}

// The enemy as the kind its settings name; a component whose class does not
// match (a broken level) is logged and left alone.
template <class T>
T* as_kind(BaseEnemy& enemy, const char* operation) {
    T* kind = dynamic_cast<T*>(&enemy);
    if (kind == nullptr) {
        enemy.world().log().error(std::string("enemy '") + enemy.object().name() + "': " + operation +
                                  " does not suit this kind of enemy");
    }
    return kind;
}

bool line_mode() {
    const GameController* level = opponent_context::level();
    return level != nullptr && level->game_type == GameType::LINE;
}

}  // namespace

void BaseEnemy::start() {
    init_self();
}

void BaseEnemy::on_attached() {
    // A clone starts without the idle routine of the enemy it was copied from.
    m_line = {};
}

void BaseEnemy::init_self() {
    if (opponent_context::default_mode()) {
        if (engine::Component* box = m_box.get()) box->set_enabled(false);
    }
}

void BaseEnemy::play_animation(const std::string&) {}
void BaseEnemy::play_animation_loop(const std::string&) {}
void BaseEnemy::active_attack_mode() {}

void BaseEnemy::go_fight(engine::ObjectRef target) {
    if (is_boss) {
        if (auto* boss = as_kind<EnemyBossDefault>(*this, "go_fight")) boss->go_fight(target);
    } else if (m_type == EnemyType::Default) {
        if (auto* group = as_kind<EnemyDefault>(*this, "go_fight")) group->go_fight(target);
    }
    // A dragon takes no part in the line mode.
}

void BaseEnemy::start_fight() {
    if (is_boss) {
        if (auto* boss = as_kind<EnemyBossDefault>(*this, "start_fight")) boss->start_fight();
    } else if (m_type == EnemyType::Default) {
        if (auto* group = as_kind<EnemyDefault>(*this, "start_fight")) group->start_fight();
    }
}

engine::Vec3 BaseEnemy::target_position() const {
    if (const engine::SceneObject* target = m_traget.get()) return target->transform().position();
    if (const PlayerController* hero = opponent_context::hero()) return hero->transform().position();
    return transform().position();
}

void BaseEnemy::fixed_update() {
    if (!go_to_target || !line_mode()) return;
    // The follower on this object walks the new path at the scene's chase speed.
    if (auto* requester = object().get_component<engine::PathRequester>())
        requester->request_path(transform().position(), target_position());
}

void BaseEnemy::update() {
    if (!go_to_target) return;
    const std::uint64_t physics_step = world().clock().physics_steps();
    if (physics_step == turned_at_step_) return;
    turned_at_step_ = physics_step;
    const float x = transform().position().x;
    face_movement(lastx < x);
    lastx = x;
}

void BaseEnemy::face_movement(bool) {}

void BaseEnemy::on_trigger_enter(const engine::Contact& contact) {
    if (contact.other_tag != "player" || !line_mode()) return;
    // Only an enemy on its way to the hero arrives, and only once: the hero
    // counts arrivals to know when the whole group is there, so a second
    // "player" box touching in the same step, or an enemy the hero never sent
    // for, must not count.
    if (!go_to_target) return;
    if (PlayerController* hero = opponent_context::hero()) {
        hero->start_fight();
        hero->add_complete();
    }
    start_fight();
}

void BaseEnemy::fight_draw() {
    if (is_boss) {
        if (auto* boss = as_kind<EnemyBossDefault>(*this, "fight_draw")) boss->fight_draw();
    } else if (m_type == EnemyType::Default) {
        if (auto* group = as_kind<EnemyDefault>(*this, "fight_draw")) group->fight_draw();
    } else if (m_type == EnemyType::Dragon) {
        if (auto* dragon = as_kind<EnemyDragon>(*this, "fight_draw")) dragon->fight_draw();
    }
}

void BaseEnemy::fight_failed(int num) {
    if (is_boss) {
        if (auto* boss = as_kind<EnemyBossDefault>(*this, "fight_failed")) boss->fight_failed();
    } else if (m_type == EnemyType::Default) {
        if (auto* group = as_kind<EnemyDefault>(*this, "fight_failed")) group->fight_failed(num);
    }
    // A dragon that wins is told nothing.
}

void BaseEnemy::hide_com() {
    const engine::TextLabel* label = combat_text.get();
    if (label == nullptr) return;
    if (engine::SceneObject* plate = label->transform().parent()) plate->set_active(false);
}

void BaseEnemy::show_on_label(const std::string& value) {
    if (engine::TextLabel* label = combat_text.get()) label->text = value;
}

void BaseEnemy::go_to_right() {
    step_boss_aside(true, {-1.0f, 0.0f, -6.0f}, true);
}

void BaseEnemy::go_to_left() {
    step_boss_aside(false, {1.0f, 0.0f, -6.0f}, false);
}

void BaseEnemy::step_boss_aside(bool go_left, engine::Vec3 local_target, bool positive_x) {
    auto* boss = as_kind<EnemyBossDefault>(*this, "the boss's approach");
    if (boss == nullptr) return;
    boss_go_left = go_left;
    const engine::Vec3 here = transform().local_position();
    const float distance = (local_target.xy() - here.xy()).length();
    const float speed = hero_speed();
    const float seconds = speed > 0.0f ? distance / speed : 0.0f;
    const engine::Ref<EnemyBossDefault> self(boss);
    world()
        .tweens()
        .move_local(object(), local_target, seconds)
        .set_ease(engine::Ease::Linear)
        .on_complete([self] {
            if (EnemyBossDefault* b = self.get()) {
                b->play_animation_loop(random_name(opponent_context::names().walk_boss_standby_animation_name,
                                                   b->world().random()));
            }
        });
    if (engine::Figure* figure = boss->animation_player.get()) set_facing(*figure, positive_x, scale_zoom);
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_run_animation_name, world().random()));
    m_line.stop();
}

void BaseEnemy::go_to_ground(engine::Vec3 /*ground*/, float times) {
    auto* boss = as_kind<EnemyBossDefault>(*this, "go_to_ground");
    if (boss == nullptr) return;
    // The boss settles half a unit to the side it stepped to, whatever the
    // hero's stop point; the hero stops half a unit on the other side.
    const bool on_positive_side = transform().local_position().x > 0.0f;
    const engine::Vec3 target{on_positive_side ? 0.5f : -0.5f, 0.0f, -6.0f};
    if (engine::Figure* figure = boss->animation_player.get())
        set_facing(*figure, on_positive_side, scale_zoom);
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_run_animation_name, world().random()));
    world().tweens().move_local(object(), target, times);
}

void BaseEnemy::remap_references(const engine::CloneMap& map) {
    map.remap(combat_text);
    map.remap(m_box);
    map.remap(m_traget);
}

}  // namespace Quillon

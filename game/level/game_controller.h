#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/data/enums.h"

namespace Quillon {

class BaseTower;
class CheckPoint;
class GameMapController;
class IndicatorLightController;
class LineController;
class PlayerController;

// The controller of one level scene: it finds the map, the hero and the
// archer towers when the level is created, reports the level's start, sets
// the level up one physics step later, takes the player's taps in the default
// mode and owns the numbered tips. It never judges the level: the hero does,
// and records a victory in is_win.
class GameController : public engine::ComponentOf<GameController> {
  public:
    // The controller of the current level; empty between levels.
    static engine::Ref<GameController> instance;
    // Between runs in one process: forget the level's controller.
    static void reset_instance_for_tests() { instance = nullptr; }

    engine::Ref<PlayerController> player;
    bool is_win = false;
    engine::Ref<GameMapController> map;
    MissionType mission_type = MissionType::BOSS;
    GameType game_type = GameType::DEFAULT;
    season season_type = season::SPRING;
    // The tip path: the checkpoints of the solution in the order the hero reaches them.
    std::vector<engine::ObjectRef> game_tips;
    bool is_show_tips = false;
    // Registered by the boss when it starts.
    engine::Ref<CheckPoint> boss_point;
    engine::ObjectRef boss_line;
    std::vector<engine::Ref<BaseTower>> towers;

  private:
    engine::Ref<LineController> choice_line;

  public:
    engine::Ref<IndicatorLightController> choice_light;
    engine::Ref<IndicatorLightController> start_light;
    engine::ObjectRef tile_map_papa;
    engine::ObjectRef a_star;
    // Line mode takes a new touch only while this holds.
    bool can_touch = true;
    // The level is over (won, failed or skipped); never cleared.
    bool over_ = false;
    // The map's child "eff", parent of cloned effects.
    engine::ObjectRef eff;
    engine::ObjectRef light_eff;

    template <class V>
    void visit_fields(V& v) {
        v("mission_type", mission_type);
        v("game_type", game_type);
        v("season_type", season_type);
        v("game_tips", game_tips);
        v("boss_line", boss_line);
        v("tile_map_papa", tile_map_papa);
        v("a_star", a_star);
        v("light_eff", light_eff);
    }

    // The set-up one physics step after the level starts.
    engine::Routine init_scene();
    // Spends one tip and shows the tip path.
    void show_tips();
    // Refreshes the tip path after the hero has reached a new checkpoint.
    void update_tips();
    // Line mode: rescans the walkable grid after a rope was moved, then lets
    // the hero plan; the puzzle goes back to the player if the hero stays.
    engine::Routine check_path();
    // Clones the light effect under eff at (position.x, position.y, -5).
    void show_eff(engine::Vec3 position);

  private:
    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;

    // A tap in the default mode: the tutorial's mark or a checkpoint.
    void take_default_mode_tap();
    // Line mode: picking up, dragging and releasing ropes, in this order
    // within one frame (game_controller_line_mode.cpp).
    void take_line_mode_input();
    void press_rope(engine::Vec3 point);
    void drag_rope(engine::Vec3 point);
    void release_rope();
    // The level tag of the analytics level event: "连线模式第" + N + "关" in
    // the line mode, "默认模式" in the default mode.
    std::string mission_name() const;
};

// An empty component of level scenes; it has no behaviour.
class GamePoolController : public engine::ComponentOf<GamePoolController> {};

}  // namespace Quillon

#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/record.h"

namespace Quillon {

// A fault of a headless run that is not the content's: a bad command line,
// a bad script, a step that names nothing, a goal not reached in time.
class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the runner waits for.
enum class RunGoal { idle, won, failed };
// "idle", "won" or "failed"; RunError otherwise.
RunGoal run_goal_of(std::string_view name, std::string_view where);
const char* name_of(RunGoal goal);

// One step of a script, a JSON array of
//   {"tap": "OBJECT/PATH"}   a press and release on the centre of a named object
//   {"tap": [x, y]}          the same on a world point
//   {"press": "BUTTON/PATH"} a click of a UI button
//   {"drag": ["FROM/PATH", "TO/PATH"]}
//                            a press on the centre of the first object, a
//                            move over several frames to the second, a
//                            release over it (a rope moved between lights)
//   {"wait": seconds}
//   {"wait_until": "idle" | "won" | "failed"}
//   {"snapshot": "LABEL"}    what is shown now, into the trace (sim_snapshot.h)
struct ScriptStep {
    enum class Kind { tap_object, tap_point, press, drag, wait, wait_until, snapshot };
    Kind kind = Kind::wait;
    std::string path;     // tap_object, press; drag: where it starts; snapshot: its label
    std::string to_path;  // drag: where it ends
    engine::Vec2 point;   // tap_point
    double seconds = 0.0;
    RunGoal goal = RunGoal::idle;
};

// `file` names the script in messages.
std::vector<ScriptStep> read_script(const engine::json::Json& script, std::string_view file);

// What the pointer does in each frame of a drag, at world points: a press on
// `from`, moves over several frames until it is over `to`, a release there.
struct DragFrame {
    enum class Action { press, move, release };
    Action action = Action::press;
    engine::Vec2 at;
};
std::vector<DragFrame> drag_frames(engine::Vec2 from, engine::Vec2 to);

// The script that plays a line-mode level's solution: for every move, wait
// until the level waits for the player, then drag from the first light to
// the second (lights are "map/lights/NAME"); at the end, wait until won.
engine::json::Json solution_script(const std::vector<std::array<std::string, 2>>& solution);

}  // namespace Quillon

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/record.h"
#include "engine/world/world.h"

namespace Quillon {

class LineController;

// Writes the trace: one JSON object a line, "t" (game seconds, to the
// millisecond) and "type" first.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out);
    // Each line, without its end, to `sink`: the web page keeps its trace in
    // a string, and so needs no stream (nor the locale machinery behind one).
    explicit TraceWriter(std::function<void(std::string_view line)> sink) : sink_(std::move(sink)) {}
    // `line` holds "type" and the rest; its time is added in front.
    void write(double t, const engine::json::Json& line);
    // Lines written so far that tell of play (all but log, ad, analytics,
    // animation, random and snapshot lines).
    std::uint64_t play_lines() const { return play_lines_; }

  private:
    std::function<void(std::string_view line)> sink_;
    std::uint64_t play_lines_ = 0;
};

// What changed in the world since it last looked, as trace lines: the
// sounds requested from the recording audio device, texts and labels that
// changed, the level's result and no-way screens shown or hidden, the lights
// each line-mode rope hangs between, and scene loads.
class WorldWatcher {
  public:
    void observe(engine::World& world, TraceWriter& trace);
    // Whether the level-won and level-failed screens are up.
    bool success_shown() const { return screens_.count("success") != 0 && screens_.at("success"); }
    bool failed_shown() const { return screens_.count("failed") != 0 && screens_.at("failed"); }

  private:
    void sounds(engine::World& world, TraceWriter& trace, double t);
    void texts(engine::World& world, TraceWriter& trace, double t);
    void screens(TraceWriter& trace, double t);
    void screen(const char* name, bool shown, TraceWriter& trace, double t);
    void ropes(TraceWriter& trace, double t);

    std::uint64_t scene_loads_ = 0;
    std::unordered_map<std::uint64_t, std::string> texts_;  // by component id
    std::map<std::string, bool> screens_;
    // The scene's ropes, found when it loads, and the ends last written for each.
    std::vector<engine::Ref<LineController>> ropes_;
    std::vector<std::array<std::string, 2>> rope_ends_;
};

// The path of names from the scene's root down to `object` ("map/b/Enemy/enemy").
std::string object_path(const engine::SceneObject& object);

}  // namespace Quillon

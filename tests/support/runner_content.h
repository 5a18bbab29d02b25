#pragma once

// Small content folders and documents for the scene, level and runner tests:
// a temporary folder with prefabs or level files written by the test, the
// trace of a headless run split into lines, and a world that knows the game's
// component types.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/scene/component_registry.h"
#include "engine/world/world.h"
#include "game/content/game_component_types.h"
#include "tests/support/prefs_temp_folder.h"

namespace test_support {

using Json = engine::json::Json;

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A content folder of the test's own: prefabs/<name>.json and so on.
class ContentFolder {
  public:
    const std::filesystem::path& path() const { return folder_.path(); }
    void write(const std::string& relative, const Json& document) const {
        write_file(path() / relative, document.dump());
    }
    void write_text(const std::string& relative, const std::string& text) const {
        write_file(path() / relative, text);
    }

  private:
    TempFolder folder_;
};

// A world on `content` (the build's content folder when empty) whose
// registry also knows the game's components.
inline std::unique_ptr<engine::World> content_world(const std::filesystem::path& content = {}) {
    engine::WorldOptions options;
    options.seed = 5;
    options.content_dir = content;
    auto world = std::make_unique<engine::World>(std::move(options));
    Quillon::register_game_component_types(world->service<engine::ComponentRegistry>());
    return world;
}

// A small default-mode level won by two fights: the hero (10) beats a
// guard (4), gains its power, and then a pair (12) on the far side.
inline Json two_fight_level() {
    return Json::parse(R"({
      "mission": "FIGHT",
      "hero": {"start": "home", "power": 10},
      "checkpoints": [
        {"name": "home", "at": [-3, -4]},
        {"name": "guard", "at": [0, -4], "enemy": {"power": 4}},
        {"name": "pair", "at": [0, 0], "enemy": {"power": 12, "count": 2}}
      ],
      "roads": [{"from": "home", "to": "guard"}, {"from": "guard", "to": "pair"}],
      "tips": ["guard", "pair"]
    })");
}

// Taps the two fights of two_fight_level in turn.
inline Json two_fight_script() {
    return Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/guard"}, {"wait_until": "idle"},
                           {"tap": "map/pair"}, {"wait_until": "won"}])");
}

// A test name made of the letters and digits of a case's description.
inline std::string case_name(const char* what) {
    std::string name;
    for (const char* c = what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

// The lines of a JSON Lines trace, parsed.
inline std::vector<Json> trace_lines(const std::string& trace) {
    std::vector<Json> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// The lines of one type, in order.
inline std::vector<Json> lines_of(const std::vector<Json>& lines, const std::string& type) {
    std::vector<Json> out;
    for (const Json& l : lines) {
        if (l.at("type") == type) out.push_back(l);
    }
    return out;
}

}  // namespace test_support

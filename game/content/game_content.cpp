#include "game/content/game_content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/file_text.h"
#include "engine/core/resources.h"
#include "engine/json/path.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/sprite_catalogue.h"
#include "game/content/advertising_start.h"
#include "game/content/game_component_types.h"
#include "game/content/level_clear_of_hud.h"
#include "game/content/level_hud_area.h"
#include "game/content/level_scene.h"
#include "game/content/line_level_scene.h"
#include "game/data/custom_level.h"

namespace Quillon {

namespace {

// The scene document of a level file of either mode, which the name tells.
// With the `world` whose content builds it, the map is also checked against
// the HUD (level_clear_of_hud).
// The HUD's rectangles, worked out once for all a world's level loads.
class HudCheckArea : public engine::WorldService {
  public:
    explicit HudCheckArea(engine::World&) {}
    const std::vector<level_hud_area::HudRect>& of(const level_hud_area::PrefabReader& prefabs) {
        if (!area_) area_ = level_hud_area::hud_area(prefabs);
        return *area_;
    }

  private:
    std::optional<std::vector<level_hud_area::HudRect>> area_;
};

// A level file's text read as its level and made into its scene document,
// or what is wrong with it: a function of the text and its label alone, so
// made once for every world of a content cache.
struct ReadLevel {
    std::optional<LevelFile> level;
    std::optional<LineLevelFile> line_level;
    std::shared_ptr<const engine::json::Json> document;
    std::string error;  // what the SceneError says; empty when read
};

ReadLevel read_level_text(bool line_mode, const std::optional<std::string>& text, const std::string& label) {
    ReadLevel read;
    try {
        const engine::json::Json document = engine::parse_document(*text, label);
        if (line_mode) {
            read.line_level = read_line_level(document, label);
            read.document =
                std::make_shared<const engine::json::Json>(line_level_scene_document(*read.line_level));
        } else {
            read.level = read_level(document, label);
            read.document = std::make_shared<const engine::json::Json>(level_scene_document(*read.level));
        }
    } catch (const engine::SceneError& e) {
        read.error = e.what();
    }
    return read;
}

// The HUD check (level_clear_of_hud) of a level read from its file, with the
// prefabs and pictures of `world`'s content. It reads prefabs as documents:
// what it refuses is the level's fault like any other, never a fault that
// ends the game. With `faults` it goes on past each thing it refuses.
template <class Level>
void check_clear_of_hud(engine::World& world, const Level& level, const std::string& label,
                        std::vector<std::string>* faults = nullptr) {
    // The same parsed prefabs the level's scene is built from.
    const level_hud_area::PrefabReader prefabs =
        [&world](const std::string& name) -> const engine::json::Json& {
        return world.service<engine::PrefabLibrary>().get(name);
    };
    // World pictures are drawn at 100 pixels a unit.
    const level_hud_area::SpriteSizes sprites =
        [&world](const std::string& sprite) -> std::optional<engine::Vec2> {
        const std::optional<engine::Vec2> pixels =
            world.service<engine::SpriteCatalogue>().native_size(sprite);
        if (!pixels) return std::nullopt;
        return *pixels * 0.01f;
    };
    try {
        std::vector<level_clear_of_hud::Footprint> things =
            level_clear_of_hud::footprints(level, prefabs, sprites);
        level_clear_of_hud::check(things, world.service<HudCheckArea>().of(prefabs), label, faults);
        const auto words = level_clear_of_hud::tutorial_text_area(level.tutorial, prefabs);
        if (!words.empty()) {
            for (auto& trap : level_clear_of_hud::road_machine_footprints(level, prefabs, sprites))
                things.push_back(std::move(trap));
            level_clear_of_hud::check(things, words, label, faults);
        }
    } catch (const engine::json::ReadError& e) {
        throw engine::SceneError(e.what());
    } catch (const engine::json::Json::exception& e) {
        // A prefab the check reads is not of the scene builder's form
        // (a position that is no number): the builder would refuse it too.
        throw engine::SceneError(label + ": a prefab of its scene is broken: " + e.what());
    }
}

std::shared_ptr<const engine::json::Json> level_document_in_mode(bool line_mode, const std::string& text,
                                                                 const std::string& label,
                                                                 engine::World* world) {
    const auto read_text = [&](const std::optional<std::string>& t) {
        return read_level_text(line_mode, t, label);
    };
    const std::shared_ptr<const ReadLevel> read =
        world != nullptr ? world->content_cache().parsed_text<ReadLevel>(
                               (line_mode ? "line level " : "level ") + label, text, read_text)
                         : std::make_shared<const ReadLevel>(read_text(text));
    if (!read->document) throw engine::SceneError(read->error);
    if (world != nullptr) {
        if (read->line_level) {
            check_clear_of_hud(*world, *read->line_level, label);
        } else {
            check_clear_of_hud(*world, *read->level, label);
        }
    }
    return read->document;
}

std::shared_ptr<const engine::json::Json> level_document(std::string_view scene_name, const std::string& text,
                                                         const std::string& label,
                                                         engine::World* world = nullptr) {
    return level_document_in_mode(is_line_level_name(scene_name), text, label, world);
}

// The scene document of the level file last checked before its load, kept
// for the load itself: the text it was made from is the key, so a file
// edited in between is built anew.
class CheckedLevel : public engine::WorldService {
  public:
    explicit CheckedLevel(engine::World&) {}
    void keep(std::string file, std::string text, std::shared_ptr<const engine::json::Json> document) {
        file_ = std::move(file);
        text_ = std::move(text);
        document_ = std::move(document);
    }
    // The document kept for exactly this file and text, once; none otherwise.
    std::shared_ptr<const engine::json::Json> take(const std::string& file, const std::string& text) {
        std::shared_ptr<const engine::json::Json> kept = std::move(document_);
        document_.reset();
        if (!kept || file != file_ || text != text_) return nullptr;
        return kept;
    }

  private:
    std::string file_;
    std::string text_;
    std::shared_ptr<const engine::json::Json> document_;
};

std::string file_text(const std::filesystem::path& path, std::string_view label) {
    engine::FileText read = engine::read_file_text(path);
    if (!read.text) throw engine::SceneError(std::string(label) + ": " + read.problem);
    return std::move(*read.text);
}

}  // namespace

bool is_level_name(std::string_view scene_name) {
    return is_default_level_name(scene_name) || is_line_level_name(scene_name);
}

std::vector<int> level_indexes_in(const std::filesystem::path& content_dir, GameType mode) {
    std::vector<int> indexes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(content_dir / "levels", error)) {
        if (entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        int index = 0;
        const bool of_mode =
            mode == GameType::LINE ? is_line_level_name(stem, &index) : is_default_level_name(stem, &index);
        if (of_mode) indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

std::vector<std::string> level_names_in(const std::filesystem::path& content_dir, GameType mode) {
    const std::string prefix = mode == GameType::LINE ? "map_1_" : "map_0_";
    std::vector<std::string> names;
    for (const int index : level_indexes_in(content_dir, mode))
        names.push_back(prefix + std::to_string(index));
    return names;
}

void install_game_content(engine::World& world) {
    auto& registry = world.service<engine::ComponentRegistry>();
    register_game_component_types(registry);
    registry.register_type<AdvertisingStart>("AdvertisingStart");
    engine::add_build_list(world);
    world.scenes().set_fallback([&world](std::string_view name) -> engine::SceneRegistry::Builder {
        if (!is_level_name(name)) return {};
        const std::string file = level_file_of(name);
        std::optional<std::string> text = world.resources().read_text(file);
        if (!text) return {};
        const std::string scene(name);
        try {
            // Checked now, so that a broken level is refused before the
            // scene it would replace is torn down; the load that follows
            // builds the document made here while the file is unchanged.
            std::shared_ptr<const engine::json::Json> document = level_document(scene, *text, file, &world);
            world.service<CheckedLevel>().keep(file, std::move(*text), std::move(document));
        } catch (const engine::SceneError& e) {
            world.log().error(std::string("level refused: ") + e.what());
            return {};
        }
        return engine::document_scene(scene, file, [scene, file](engine::World& w) {
            std::optional<std::string> current = w.resources().read_text(file);
            if (!current) throw engine::SceneError(file + ": no such file in the content folder");
            if (std::shared_ptr<const engine::json::Json> checked =
                    w.service<CheckedLevel>().take(file, *current))
                return checked;
            return level_document(scene, *current, file, &w);
        });
    });
}

LevelFile read_level_file(const std::filesystem::path& path, std::string_view label) {
    return read_level(engine::parse_document(file_text(path, label), label), label);
}

LineLevelFile read_line_level_file(const std::filesystem::path& path, std::string_view label) {
    return read_line_level(engine::parse_document(file_text(path, label), label), label);
}

std::vector<std::string> level_file_faults(const std::filesystem::path& path, std::string_view label,
                                           bool line_mode) {
    std::vector<std::string> faults;
    try {
        const engine::json::Json document = engine::parse_document(file_text(path, label), label);
        if (line_mode) {
            read_line_level(document, label, faults);
        } else {
            read_level(document, label, faults);
        }
    } catch (const engine::SceneError& e) {
        faults.push_back(e.what());
    }
    return faults;
}

void check_level_file(std::string_view scene_name, const std::filesystem::path& path) {
    const std::string label = path.string();
    level_document(scene_name, file_text(path, label), label);
}

void add_level_scene(engine::World& world, std::string name, std::filesystem::path path) {
    const std::string label = path.string();
    world.scenes().add(name, engine::document_scene(name, label, [name, path, label](engine::World& w) {
                           return level_document(name, file_text(path, label), label, &w);
                       }));
}

}  // namespace Quillon

namespace Quillon {

bool is_line_level_document(const engine::json::Json& document) {
    return document.is_object() && (document.contains("ropes") || document.contains("lights"));
}

std::vector<std::string> custom_level_faults(engine::World& world, const std::string& text,
                                             const std::string& label) {
    std::vector<std::string> faults;
    try {
        const engine::json::Json document = engine::parse_document(text, label);
        const bool line_mode = is_line_level_document(document);
        // In the order of the game's load: the file's checks, the building of
        // the scene's document when they pass, the HUD's.
        const auto check = [&](const auto& level, auto build) {
            if (!level) return;
            if (faults.empty()) build(*level);
            check_clear_of_hud(world, *level, label, &faults);
        };
        if (line_mode) {
            check(read_line_level(document, label, faults), line_level_scene_document);
        } else {
            check(read_level(document, label, faults), level_scene_document);
        }
    } catch (const engine::SceneError& e) {
        faults.push_back(e.what());
    }
    return faults;
}

bool add_custom_level_scene(engine::World& world, const std::string& text, const std::string& label) {
    const bool line_mode = is_line_level_document(engine::parse_document(text, label));
    // Checked now, HUD and all, so that a refused file never gets as far as a scene.
    level_document_in_mode(line_mode, text, label, &world);
    world.scenes().add(
        kCustomLevelScene,
        engine::document_scene(kCustomLevelScene, label, [line_mode, text, label](engine::World& w) {
            return level_document_in_mode(line_mode, text, label, &w);
        }));
    return line_mode;
}

}  // namespace Quillon

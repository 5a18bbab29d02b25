// A number beyond double's range (1e999) is valid JSON grammar that the
// parser refuses with an exception of its own: every loader must turn it
// into its refusal, with the file and the place, and go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/ads/ad_behaviour.h"
#include "engine/animation/animation_clip_library.h"
#include "engine/audio/synth_recipe_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/figures/rig_reader.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/store/store_behaviour.h"
#include "engine/world/world.h"
#include "game/content/game_content.h"
#include "game/data/design_tables.h"
#include "tests/support/prefs_temp_folder.h"
#include "tests/support/runner_content.h"

namespace {

// A content folder holding the one file a case writes.
struct Content {
    // Each Content has a folder of its own, so a loader finds just the file its case wrote there.
    test_support::TempFolder folder;
    std::filesystem::path write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = folder.path() / file;
        // The case files sit in subfolders such as levels/, and an output stream does not create
        // missing folders.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before any loader opens the file.
        std::ofstream(path) << text;
        return path;
    }
    std::unique_ptr<engine::World> world() const {
        engine::WorldOptions options;
        // The world's services look for content below this folder, which is why the scene, prefab
        // and clip cases can ask for their file by its bare name.
        options.content_dir = folder.path();
        return std::make_unique<engine::World>(std::move(options));
    }
};

// One loader with its bad file. The loaders report in different ways (exceptions, result objects,
// log lines), so the load function of each case brings the report down to one string that can be
// searched for the refusal.
struct OverflowCase {
    const char* loader;
    const char* file;  // in the content folder
    const char* text;
    const char* refusal;  // a part of what the loader says: file, place and fault
    // Loads the file and gives back what the loader said of it.
    std::function<std::string(const Content&)> load;
};

// Only a SceneError is turned into text. An exception of another type, such as the JSON parser's
// own, passes through and fails the test, which is the point of the check. "accepted" stands for a
// load that raised nothing, and it matches no refusal.
std::string scene_error(const std::function<void()>& load) {
    try {
        load();
    } catch (const engine::SceneError& e) {
        return e.what();
    }
    return "accepted";
}

// What a lenient loader logged while it read the file.
std::string logged(const std::function<void(engine::Log&)>& load) {
    engine::Log log;
    // The capture is set up before the load, so that the lines logged during it are collected.
    engine::LogCapture capture(log);
    load(log);
    std::string lines;
    for (const std::string& line : capture.lines()) lines += line + "\n";
    return lines;
}

std::string read_text(const Content& content, const char* file) {
    // The result is dereferenced without a check, so the file must exist. The test body writes it
    // before it calls load.
    return *engine::Resources(content.folder.path()).read_text(file);
}

const OverflowCase kCases[] = {
    {"default-mode level", "levels/map_0_1.json",
     R"({"mission": "FIGHT", "checkpoints": [{"name": "a", "at": [1e999, 0]}]})",
     "map_0_1.json: checkpoints[0].at[0]: number overflow parsing '1e999'",
     [](const Content& c) {
         return scene_error(
             [&] { Quillon::check_level_file("map_0_1", c.folder.path() / "levels/map_0_1.json"); });
     }},
    {"line-mode level", "levels/map_1_0.json", R"({"mission": "FIGHT", "hero": {"at": [0, -1e999]}})",
     "map_1_0.json: hero.at[1]: number overflow parsing '-1e999'",
     [](const Content& c) {
         return scene_error(
             [&] { Quillon::check_level_file("map_1_0", c.folder.path() / "levels/map_1_0.json"); });
     }},
    {"scene", "scenes/broken.json", R"({"objects": [{"name": "a", "transform": {"rotation": 1e999}}]})",
     "scenes/broken.json: objects[0].transform.rotation: number overflow",
     [](const Content& c) {
         auto world = c.world();
         // Building a scene from bad content does not throw here. The fault is left in the world's
         // build report, and an empty error there means the scene was accepted.
         engine::content_scene("broken")(*world);
         return world->service<engine::SceneBuildReport>().error.value_or("accepted");
     }},
    {"prefab", "prefabs/pin.json", R"({"name": "pin", "transform": {"scale": [1, 1e999]}})",
     "prefabs/pin.json: transform.scale[1]: number overflow",
     [](const Content& c) {
         auto world = c.world();
         return scene_error([&] { world->service<engine::PrefabLibrary>().get("pin"); });
     }},
    {"sound recipe", "sounds/zap.json", R"({"sounds": [{"duration": 1e999}]})",
     "sounds/zap.json: sounds[0].duration: number overflow",
     [](const Content& c) {
         return engine::read_synth_recipe(read_text(c, "sounds/zap.json"), "sounds/zap.json").error;
     }},
    {"rig", "figures/arm.json", R"({"bones": [{"name": "a", "rotation": 1e999}]})",
     "figures/arm.json: bones[0].rotation: number overflow",
     [](const Content& c) {
         const engine::RigReadResult read =
             engine::read_rig(read_text(c, "figures/arm.json"), "figures/arm.json", "arm");
         // A rig read collects a list of errors, and the first one must already name the place.
         return read.ok() ? std::string("accepted") : read.errors.front();
     }},
    {"animation clip", "animations/pop.json", R"({"length": 1e999})",
     "animations/pop.json: length: number overflow",
     [](const Content& c) {
         auto world = c.world();
         // The capture needs the world's log, so the world is made first. A clip that cannot be
         // read comes back as null with the reason in the log; the last return tells a silent null
         // from a reported one.
         engine::LogCapture capture(world->log());
         if (world->service<engine::AnimationClipLibrary>().find("pop") != nullptr)
             return std::string("accepted");
         return capture.lines().empty() ? std::string("refused without a word") : capture.lines().front();
     }},
    {"design table", "tables/missions.json",
     R"({"default_mission_data": [1, 1e999], "line_mission_data": [1]})",
     "tables/missions.json: default_mission_data[1]: number overflow",
     [](const Content& c) {
         try {
             // The first number in the list is good, so the refusal has to point at index 1, the
             // place of the overflow, and not just at the list.
             Quillon::load_mission_data(engine::Resources(c.folder.path()));
         } catch (const Quillon::DesignTableError& e) {
             return std::string(e.what());
         }
         return std::string("accepted");
     }},
    {"advert settings", "settings/ads.json", R"({"mode": "no-fill", "load_seconds": 1e999})",
     "settings/ads.json: load_seconds: number overflow parsing '1e999'; using the built-in behaviour",
     [](const Content& c) {
         return logged([&](engine::Log& log) {
             // The file's mode, "no-fill", is readable and comes before the bad number, yet the
             // result must be "default": one bad value discards the whole file, not just its own
             // member.
             EXPECT_EQ(engine::parse_ad_settings(read_text(c, "settings/ads.json"), log).mode, "default");
         });
     }},
    {"store settings", "settings/store.json", R"({"latency_seconds": 1e999})",
     "settings/store.json: latency_seconds: number overflow parsing '1e999'; using the built-in behaviour",
     [](const Content& c) {
         return logged([&](engine::Log& log) {
             // The expected value is taken from a default-built StoreBehaviour, so this check
             // stays true if the built-in latency changes.
             EXPECT_EQ(
                 engine::parse_store_settings(read_text(c, "settings/store.json"), log).base.latency_seconds,
                 engine::StoreBehaviour{}.latency_seconds);
         });
     }},
};

class NumberOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(NumberOverflow, isRefusedWithTheFileAndThePlace) {
    const OverflowCase& c = GetParam();
    Content content;
    // The file must be on disk before load runs, since the loaders read it from the content
    // folder.
    content.write(c.file, c.text);
    const std::string said = c.load(content);
    EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
}

// The loader names contain spaces and hyphens, which GoogleTest does not accept in a parameter
// name, so they go through case_name first.
INSTANTIATE_TEST_SUITE_P(EachLoader, NumberOverflow, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return test_support::case_name(param.param.loader); });

}  // namespace

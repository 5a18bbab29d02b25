// The content cache: worlds handed the same cache share each parsed file and
// each synthesised sound, never a form another content folder or an older
// text of the file made, and never anything one world may change for another.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/synth_clips.h"
#include "engine/core/content_cache.h"
#include "engine/core/log.h"
#include "engine/figures/figure_rig_library.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_builder.h"
#include "engine/world/world.h"
#include "game/data/design_tables.h"
#include "tests/support/runner_content.h"
#include "tests/support/runner_runs.h"

namespace {

using test_support::ContentFolder;
using test_support::Json;

// Each call makes a fresh world, so whatever two of them share can only come through the cache
// passed in.
std::unique_ptr<engine::World> world_on(const ContentFolder& content,
                                        const std::shared_ptr<engine::ContentCache>& cache) {
    engine::WorldOptions options;
    options.content_dir = content.path();
    options.content_cache = cache;
    return std::make_unique<engine::World>(std::move(options));
}

// The sprite is the only thing that varies, so it tells which text a rig was parsed from.
std::string rig_with_sprite(const std::string& sprite) {
    // The first raw string ends just after the opening quote of the sprite's value, and the second
    // begins with the closing quote. The name is inserted as it is, so it must not need JSON
    // escapes.
    return R"({"bones": [{"name": "root"}], "parts": [{"name": "body", "bone": "root", "sprite": ")" +
           sprite + R"(", "size": [1, 1]}]})";
}

TEST(ContentCache, oneParseServesEveryWorldUntilTheFileChanges) {
    ContentFolder content;
    content.write_text("figures/pin.json", rig_with_sprite("pin/a"));
    const auto cache = std::make_shared<engine::ContentCache>();
    const auto first = world_on(content, cache);
    const auto second = world_on(content, cache);
    // Held until the end of the test, to show that the edit below does not reach a rig already
    // handed out.
    const std::shared_ptr<const engine::Rig> a = first->service<engine::FigureRigLibrary>().rig("pin");
    const std::shared_ptr<const engine::Rig> b = second->service<engine::FigureRigLibrary>().rig("pin");
    EXPECT_EQ(a.get(), b.get()) << "the second world is handed the first one's parse";
    // Counted after both worlds have asked, so the second request added no parse.
    EXPECT_EQ(cache->parses(), 1);

    // Same path and same cache, only the text differs. A cache that went by path alone would hand
    // the third world pin/a.
    content.write_text("figures/pin.json", rig_with_sprite("pin/b"));
    const auto third = world_on(content, cache);
    const std::shared_ptr<const engine::Rig> c = third->service<engine::FigureRigLibrary>().rig("pin");
    ASSERT_EQ(c->parts.size(), 1u);
    EXPECT_EQ(c->parts[0].sprite, "pin/b") << "an edited file is parsed again";
    EXPECT_EQ(a->parts[0].sprite, "pin/a") << "the worlds holding the older rig keep it";
}

// Both files have the same relative path and are asked for through one cache. If the folder and
// the text played no part in the lookup, the second world would be given pin/one.
TEST(ContentCache, foldersOfTheSamePathsDoNotShare) {
    ContentFolder one;
    ContentFolder other;
    one.write_text("figures/pin.json", rig_with_sprite("pin/one"));
    other.write_text("figures/pin.json", rig_with_sprite("pin/other"));
    const auto cache = std::make_shared<engine::ContentCache>();
    const auto first = world_on(one, cache);
    const auto second = world_on(other, cache);
    EXPECT_EQ(first->service<engine::FigureRigLibrary>().rig("pin")->parts.at(0).sprite, "pin/one");
    EXPECT_EQ(second->service<engine::FigureRigLibrary>().rig("pin")->parts.at(0).sprite, "pin/other");
}

TEST(ContentCache, aBrokenFileIsReportedInEveryWorldThatUsesIt) {
    ContentFolder content;
    // A rig without bones is refused. The library then reports the file and returns an empty rig,
    // not a null pointer, so the result can be used directly.
    content.write_text("figures/pin.json", R"({"bones": []})");
    const auto cache = std::make_shared<engine::ContentCache>();
    for (int i = 0; i < 2; ++i) {
        const auto world = world_on(content, cache);
        // Must exist before the rig is asked for, as the complaint is made during that call.
        engine::LogCapture log(world->log());
        EXPECT_TRUE(world->service<engine::FigureRigLibrary>().rig("pin")->empty());
        EXPECT_TRUE(log.contains("figures/pin.json")) << "world " << i << " was told";
    }
    // The failure is kept like a good parse: the second world hears the complaint again although
    // the file was not parsed again.
    EXPECT_EQ(cache->parses(), 1);
}

TEST(ContentCache, eachSoundIsSynthesisedOnceForEveryWorldOfTheCache) {
    ContentFolder content;
    // The two files hold the same text under different names, to show that the recipe, not the
    // name, decides what is shared.
    content.write_text("sounds/zap.json", R"({"sounds": [{"frequency": "A5", "duration": 0.1}]})");
    content.write_text("sounds/zip.json", R"({"sounds": [{"frequency": "A5", "duration": 0.1}]})");
    const engine::Resources files(content.path());
    engine::Log log;
    engine::ContentCache shared;
    const engine::AudioClipRef zap = engine::load_synth_clip(shared, files, log, "zap");
    const engine::AudioClipRef again = engine::load_synth_clip(shared, files, log, "zap");
    const engine::AudioClipRef zip = engine::load_synth_clip(shared, files, log, "zip");
    ASSERT_TRUE(zap && again && zip);
    EXPECT_EQ(zap->samples().get(), again->samples().get());
    EXPECT_EQ(zap->samples().get(), zip->samples().get()) << "the same recipe makes the same sound";
    // Three clips were loaded and their samples read, yet only one sound was rendered.
    EXPECT_EQ(shared.part<engine::SynthCache>()->renders(), 1);

    engine::ContentCache own;
    const engine::AudioClipRef apart = engine::load_synth_clip(own, files, log, "zap");
    EXPECT_NE(apart->samples().get(), zap->samples().get()) << "another cache makes its own";
    // The buffers are separate but their contents equal, so sharing a cache changes the work done
    // and not the sound.
    EXPECT_EQ(apart->samples()->samples, zap->samples()->samples);
}

TEST(ContentCache, aWorldsSkinListIsItsOwn) {
    const engine::Resources shipped{std::filesystem::path(QUILLON_CONTENT_DIR)};
    engine::ContentCache cache;
    Quillon::SkinData first = Quillon::load_skin_data(cache, shipped);
    // Guards the access to the first skin, here and in the second list.
    ASSERT_FALSE(first.skin->empty());
    // The flag is flipped, not set to true. Had the first skin been unlocked already, setting it
    // would change nothing and the test would prove nothing.
    const bool unlocked = (*first.skin)[0].skin_unlock;
    // The player record takes the list as its own and unlocks skins in it.
    (*first.skin)[0].skin_unlock = !unlocked;
    // Loaded after the change and from the same cache, so a list shared with the first would show
    // the flipped flag.
    const Quillon::SkinData second = Quillon::load_skin_data(cache, shipped);
    EXPECT_NE(second.skin.get(), first.skin.get());
    EXPECT_EQ((*second.skin)[0].skin_unlock, unlocked);
    // The two lists are separate although the file was parsed once, so it is not a second parse
    // that keeps them apart.
    EXPECT_EQ(cache.parses(), 1);
}

TEST(ContentCache, aPrefabEditedBetweenTwoWorldsIsExpandedAnew) {
    ContentFolder content;
    // Writes the whole prefab file anew with the given text in its label, so calling it again is
    // the edit.
    const auto badge = [&](const std::string& text) {
        content.write(
            "prefabs/badge.json",
            Json{{"name", "badge"},
                 {"children",
                  Json::array({Json{{"name", "label"},
                                    {"components", Json::array({Json{{"type", "TextLabel"},
                                                                     {"fields", {{"text", text}}}}})}}})}});
    };
    badge("old");
    // A prefab that is itself an instance of another: its expansion rests on both files.
    content.write("prefabs/big_badge.json", Json::parse(R"({"prefab": "badge", "name": "big_badge"})"));
    // The scene only names the prefab and stays the same throughout, so a changed label can only
    // come from the prefab files.
    const Json document = Json::parse(R"({"objects": [{"prefab": "big_badge", "name": "b"}]})");
    const auto cache = std::make_shared<engine::ContentCache>();
    // Builds the scene in a new world each time but on one cache. The text is returned as a copy,
    // because the world and its label are gone when the call ends.
    const auto label_text = [&] {
        const auto world = world_on(content, cache);
        engine::build_scene_document(*world, document, "test");
        // The instance is called b in the scene, and its label comes from badge through big_badge,
        // two files away.
        return world->find("b/label")->get_component<engine::TextLabel>()->text;
    };
    EXPECT_EQ(label_text(), "old");
    // The repeat gives the cache a chance to reuse its expansion before the edit, so the last
    // check meets a cache already in use.
    EXPECT_EQ(label_text(), "old");
    // Only badge.json changes. Checking just big_badge.json, the prefab the scene names, would
    // miss it and still show the old text.
    badge("new");
    EXPECT_EQ(label_text(), "new");
}

TEST(ContentCache, runsOfOneCacheBuildALevelFileAsItIsNow) {
    ContentFolder content;
    Quillon::SimOptions options;
    // The same options go into both runs, and with them the one cache.
    options.content_cache = std::make_shared<engine::ContentCache>();
    const Json script = Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/guard"}, {"wait": 6}])");
    Json level = test_support::two_fight_level();
    const test_support::PlayedRun first = test_support::play_level_file(content, level, script, options);
    ASSERT_EQ(first.outcome.exit_code, Quillon::kRunFinished) << first.outcome.message;
    // The last line of the run's output holds the final power, 10 + 4 = 14.
    EXPECT_EQ(first.lines.back()["power"], 14) << "the hero of 10 took the guard of 4";
    // Checkpoint 1 is the guard that the script taps. With 6 the hero must end at 10 + 6 = 16,
    // while a level kept from the first run would give 14 again.
    level["checkpoints"][1]["enemy"]["power"] = 6;
    const test_support::PlayedRun second = test_support::play_level_file(content, level, script, options);
    ASSERT_EQ(second.outcome.exit_code, Quillon::kRunFinished) << second.outcome.message;
    EXPECT_EQ(second.lines.back()["power"], 16) << "the edited guard of 6";
}

}  // namespace

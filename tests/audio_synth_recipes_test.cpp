// Reading sound recipes: what a broken recipe is told, with file and field,
// and how clips come from recipes in a content folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/audio/synth_clips.h"
#include "engine/audio/synth_recipe_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/world/world.h"
#include "game/services/audio_clips.h"
#include "support/prefs_temp_folder.h"

namespace {

// A recipe's text and a part of the error it must give. The part may stop early, as in "expected",
// which leaves the rest of the wording free to change.
struct BrokenCase {
    const char* recipe;
    const char* message;
};

class BrokenRecipes : public testing::TestWithParam<BrokenCase> {};

// The parameter's message is searched for anywhere in the error, but rfind with position 0 can
// match only at the very start, so the file name has to come first.
TEST_P(BrokenRecipes, AreRefusedNamingFileAndField) {
    const BrokenCase c = GetParam();
    const engine::SynthRecipeResult read = engine::read_synth_recipe(c.recipe, "sounds/zap.json");
    EXPECT_FALSE(read.recipe.has_value());
    EXPECT_EQ(read.error.rfind("sounds/zap.json: ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
}

// A few cases rest on arithmetic. The note limit: 5 chords of 5 notes repeated 1000 times make
// 25000 notes, over 20000; at tempo 1000 their 625 beats last only 37.5 s, so it is the count that
// is refused. The length limit: the second sound starts at 50 s and lasts 80, so the whole would
// run to 130 s. The loop: a note at 1.5 s lies beyond a length of 1 s. The paths count from 0, so
// the second sound is sounds[1].
INSTANTIATE_TEST_SUITE_P(
    Recipes, BrokenRecipes,
    testing::Values(
        BrokenCase{R"({"sounds": [{"duration": 1, "envelope": {"atack": 0.1}}]})",
                   "sounds[0].envelope.atack: unknown member"},
        BrokenCase{R"({"sounds": [{"duration": 1}, {"duration": 1, "wave": "sin"}]})",
                   "sounds[1].wave: expected"},
        BrokenCase{R"({"sounds": [{"wave": "sine"}]})", "sounds[0].duration: missing"},
        BrokenCase{R"({"sounds": [{"duration": 1, "frequency": -5}]})", "sounds[0].frequency: -5 is outside"},
        BrokenCase{R"({"sounds": [{"duration": 1, "frequency": [100]}]})", "sounds[0].frequency: expected"},
        BrokenCase{R"({"sounds": [{"duration": 1, "low_pass": ["A4", "Q2"]}]})",
                   "sounds[0].low_pass[1]: unknown note Q2"},
        BrokenCase{R"({"sounds": [{"duration": 1, "seed": 1.5}]})",
                   "sounds[0].seed: expected an integer, found a fraction"},
        BrokenCase{R"({"sounds": [{"duration": 1, "vibrato": {"rate": 5, "deep": 1}}]})",
                   "sounds[0].vibrato.deep: unknown member"},
        BrokenCase{R"({"sounds": [{"duration": 1, "envelope": {"sustain": 2}}]})",
                   "sounds[0].envelope.sustain: 2 is outside 0 to 1"},
        BrokenCase{R"({"tempo": 120, "tracks": [{"notes": "C4:1 H4:1"}]})",
                   "tracks[0].notes: \"H4:1\": unknown note H4"},
        BrokenCase{R"({"tempo": 120, "tracks": [{"notes": "C4:0"}]})",
                   "tracks[0].notes: \"C4:0\": bad length 0"},
        BrokenCase{R"({"tempo": 120, "tracks": [{"notes": ""}]})", "tracks[0].notes: no notes"},
        BrokenCase{R"({"tempo": 120, "tracks": [{"instrument": {"wave": "saw", "at": 1}, "notes": "x"}]})",
                   "tracks[0].instrument.at: unknown member"},
        BrokenCase{R"({"tracks": [{"notes": "C4"}]})", "tracks[0]: a track needs the recipe's tempo"},
        BrokenCase{
            R"({"tempo": 1000, "tracks": [{"repeat": 1000, "notes": "C4+E4+G4+C5+E5:1/8 C4+E4+G4+C5+E5:1/8 C4+E4+G4+C5+E5:1/8 C4+E4+G4+C5+E5:1/8 C4+E4+G4+C5+E5:1/8"}]})",
            "tracks[0].notes: more than 20000 notes"},
        BrokenCase{R"({"loop": true, "sounds": [{"duration": 1}]})", "loop: a loop needs"},
        BrokenCase{R"({"loop": true, "length": 1, "sounds": [{"at": 1.5, "duration": 0.1}]})",
                   "sounds[0]: a note starts after the loop ends"},
        BrokenCase{R"({"length_beats": 8, "sounds": [{"duration": 1}]})",
                   "length_beats: needs the recipe's tempo"},
        BrokenCase{R"({"channels": 3, "sounds": [{"duration": 1}]})", "channels: 3 is outside 1 to 2"},
        BrokenCase{R"({"about": 3, "sounds": [{"duration": 1}]})",
                   "about: expected a string, found an integer"},
        BrokenCase{R"({"sounds": [{"duration": 100}, {"at": 50, "duration": 80}]})", "the sound would last"},
        BrokenCase{R"({"volume": 1, "sounds": []})", "volume: unknown member"},
        BrokenCase{R"({"sounds": []})", "no sounds or tracks"},
        BrokenCase{R"({"sounds": [)", "not valid JSON"}));

// A content folder of its own, with a sounds folder to write recipes into.
class ContentWithRecipes : public testing::Test {
  protected:
    // create_directories accepts a folder that is already there, so a test may write several
    // recipes. The unnamed stream closes at the end of its statement, which puts the text on disk
    // before the test goes on to load it.
    void write(const std::string& clip_name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "sounds");
        std::ofstream(folder.path() / engine::synth_recipe_path(clip_name)) << text;
    }

    // The order of these members matters: they are initialised from top to bottom, and content
    // needs the folder's path, as captured needs the log. They are destroyed in reverse, so the
    // capture goes before its log and the folder last.
    test_support::TempFolder folder;
    engine::Resources content{folder.path()};
    engine::Log log;
    engine::LogCapture captured{log};
};

TEST_F(ContentWithRecipes, ClipTakesItsRecipesLengthAndMakesItsSamplesOnFirstUse) {
    write("zap", R"({"sounds": [{"frequency": "A5", "duration": 0.2, "envelope": {"release": 0.05}}]})");
    const engine::AudioClipRef clip = engine::load_synth_clip(content, log, "zap");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "zap");
    // The length includes the release after the note: 0.2 + 0.05 s. It is checked before samples()
    // is first called, so it has to come from the recipe alone.
    EXPECT_NEAR(clip->duration(), 0.25, 1e-9);
    ASSERT_NE(clip->samples(), nullptr);
    // Looser than the check above, since samples come in whole frames and need not end exactly at
    // 0.25 s.
    EXPECT_NEAR(clip->samples()->duration_seconds(), clip->duration(), 1e-4);
    EXPECT_EQ(clip->samples().get(), clip->samples().get()) << "made once";
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(ContentWithRecipes, MissingRecipeGivesNoClipQuietlyAndBrokenOneIsLogged) {
    EXPECT_EQ(engine::load_synth_clip(content, log, "zap"), nullptr);
    // Having no recipe is an ordinary case and leaves no message; only one that exists and can't
    // be read is reported.
    EXPECT_TRUE(captured.lines().empty());
    write("zap", R"({"sounds": [{"wave": "sine"}]})");
    // The same Resources object has already failed to find this clip, so the file written since
    // must be looked up again and not answered from a remembered miss.
    EXPECT_EQ(engine::load_synth_clip(content, log, "zap"), nullptr);
    EXPECT_TRUE(captured.contains("sounds/zap.json: sounds[0].duration: missing"));
}

// Three cases in one content folder: a recipe that can't be read, a good one, and none at all for
// "bgm". Each still yields a clip, and only the good one has samples.
TEST_F(ContentWithRecipes, GameSoundsWithoutUsableRecipesGetSilentStandIns) {
    write("主界面按钮", R"({"sounds": [{"duration": "long"}]})");
    write("关卡失败", R"({"sounds": [{"frequency": "E4", "duration": 0.4}]})");
    engine::WorldOptions options;
    options.content_dir = folder.path();
    engine::World world(std::move(options));
    // Attached before the clips are made, since the message about the broken recipe is logged
    // while they are loaded.
    engine::LogCapture world_log(world.log());

    const auto clips = Quillon::make_game_sound_clips(world);
    const auto named = [&](std::string_view name) {
        for (const auto& clip : clips) {
            if (clip->name() == name) return clip;
        }
        // Spelled out as AudioClipRef{} because a lambda's returns must all deduce the same type;
        // a bare nullptr would not compile. An empty reference means that no clip has the name.
        return engine::AudioClipRef{};
    };
    ASSERT_NE(named("主界面按钮"), nullptr);
    EXPECT_EQ(named("主界面按钮")->samples(), nullptr);
    EXPECT_TRUE(world_log.contains("sounds/主界面按钮.json: sounds[0].duration: expected a number"));
    ASSERT_NE(named("关卡失败"), nullptr);
    EXPECT_NE(named("关卡失败")->samples(), nullptr);
    EXPECT_EQ(named("bgm")->samples(), nullptr) << "no recipe in this content";
    EXPECT_EQ(named("bgm")->duration(), 60.0);
}

TEST(LazyClip, MakesItsSamplesOnceWhenFirstAskedForAndSharesThemWithCopies) {
    // The clip's maker counts its calls here by reference, so this must be declared before the
    // clips in order to outlive them.
    int made = 0;
    const engine::AudioClip clip("beep", 0.5, [&made] {
        ++made;
        engine::AudioSamples samples;
        samples.samples.assign(100, 0.5f);
        return samples;
    });
    // Copied while no samples exist yet. Passing on finished samples would therefore not be
    // enough: the copy and the original have to share the state that makes them.
    const engine::AudioClip copy = clip;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip.duration(), 0.5);
    ASSERT_NE(copy.samples(), nullptr);
    // The copy asked first; the original must get the very same samples, compared by pointer,
    // without a second run of the maker.
    EXPECT_EQ(clip.samples(), copy.samples());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip.samples()->samples.size(), 100u);
}

}  // namespace

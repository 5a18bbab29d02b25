// The game's own sounds: every name of the sound table has a recipe in the
// content, fit for its use, and the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "audio_synth_support.h"
#include "engine/audio/synth_clips.h"
#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/services/audio_clips.h"

namespace {

using synth_test::Window;

// Both bounds are inclusive: the first test compares with at least and at most, so a length equal
// to a bound fits.
struct Fit {
    double shortest;
    double longest;  // seconds
};

// How long each sound may last: clicks must be over before the next tap,
// stingers may ring a while, the music is a loop of several bars.
const std::map<std::string, Fit>& fits() {
    // A sound added to the name table needs a row here, or the first test stops at its name. The
    // number of rows matters too: the clip test expects exactly as many clips as rows, so a row
    // must go when its sound does.
    static const std::map<std::string, Fit> table = {
        {"bgm", {10.0, 60.0}},         {"主界面按钮", {0.02, 0.3}}, {"返回主界面按钮", {0.02, 0.3}},
        {"绳子碰触按钮", {0.02, 0.3}}, {"绳子选取", {0.02, 0.4}},   {"绳子无法选取", {0.1, 0.5}},
        {"开始游戏按钮", {0.1, 0.6}},  {"重新开始", {0.1, 0.6}},    {"战斗开始", {0.1, 0.6}},
        {"战斗音效", {0.1, 0.6}},      {"木桩被破坏", {0.1, 0.8}},  {"机关开关", {0.1, 0.8}},
        {"格子胜利", {0.2, 1.5}},      {"解救公主", {0.3, 1.5}},    {"宝剑道具", {0.3, 2.0}},
        {"炸弹爆炸", {0.5, 2.5}},      {"boss倒地", {0.3, 2.0}},    {"boss吼叫", {0.5, 2.5}},
        {"boss战斗开始", {1.0, 5.0}},  {"游戏开始", {0.5, 5.0}},    {"关卡胜利2", {1.0, 5.0}},
        {"关卡失败", {1.0, 5.0}},
    };
    return table;
}

// Faults are recorded with ADD_FAILURE because the ASSERT macros only work in functions returning
// void. The caller then carries on with an empty recipe, and the test has already failed with the
// path or the reader's error.
engine::SynthRecipe shipped_recipe(const std::string& name) {
    const engine::Resources content(QUILLON_CONTENT_DIR);
    const std::string path = engine::synth_recipe_path(name);
    const auto text = content.read_text(path);
    if (!text) {
        ADD_FAILURE() << "no recipe " << path;
        return {};
    }
    engine::SynthRecipeResult read = engine::read_synth_recipe(*text, path);
    if (!read.recipe) ADD_FAILURE() << read.error;
    return read.recipe.value_or(engine::SynthRecipe{});
}

TEST(GameSounds, EveryNamedSoundHasARecipeFitForItsUse) {
    for (const char* name : Quillon::kSoundNames) {
        // An empty name is passed over before any lookup, so it needs neither a row in fits() nor
        // a recipe.
        if (*name == '\0') continue;
        SCOPED_TRACE(name);
        // This must come before the at() calls below, which throw for a missing key. It ends the
        // whole test, so later names go unchecked until the row exists.
        ASSERT_TRUE(fits().contains(name)) << "a sound without a length to fit";
        const engine::SynthRecipe recipe = shipped_recipe(name);
        const engine::AudioSamples sound = engine::synthesise(recipe);
        EXPECT_EQ(sound.sample_rate, 44100);
        EXPECT_GE(sound.duration_seconds(), fits().at(name).shortest);
        EXPECT_LE(sound.duration_seconds(), fits().at(name).longest);
        const auto [low, high] = std::minmax_element(sound.samples.begin(), sound.samples.end());
        EXPECT_GE(*low, -1.0f);
        EXPECT_LE(*high, 1.0f);
        EXPECT_GT(Window{sound}.peak(), 0.2f) << "audible";
        // Peak alone would pass for a single spike in silence. The root mean square averages over
        // the whole sound, so it asks for lasting energy. Both look at the first channel only, the
        // default of Window.
        EXPECT_GT(Window{sound}.rms(), 0.02);
        // A loop is meant to be sounding at both ends, so silence there is asked only of one-shot
        // sounds.
        if (!recipe.loop) {
            EXPECT_LT(std::abs(sound.samples.front()), 0.01f) << "starts without a click";
            EXPECT_LT(std::abs(sound.samples.back()), 0.01f) << "ends without a click";
        }
        // Exact equality, without tolerance: rendering one recipe twice must give identical
        // samples.
        EXPECT_EQ(engine::synthesise(recipe).samples, sound.samples) << "the same every time";
    }
}

TEST(GameSounds, MusicLoopsWithoutAClick) {
    const engine::SynthRecipe recipe = shipped_recipe(Quillon::Quillon::bgm);
    ASSERT_TRUE(recipe.loop);
    const engine::AudioSamples loop = engine::synthesise(recipe);
    // Samples are interleaved: channel c of frame f sits at f * channels + c. With 2 channels and
    // 100 frames, the right-hand pair compared below is samples[1] and samples[199].
    const std::size_t channels = static_cast<std::size_t>(loop.channels);
    const std::size_t frames = loop.samples.size() / channels;
    ASSERT_GT(frames, 2u);
    // Without this, music that fades to silence at both ends would pass the seam check below.
    EXPECT_GT(Window(loop, loop.duration_seconds() - 0.02).rms(), 0.01) << "still sounding at the loop point";
    for (std::size_t c = 0; c < channels; ++c) {
        EXPECT_LT(std::abs(loop.samples[c] - loop.samples[(frames - 1) * channels + c]), 0.01f)
            << "the last sample leads into the first, channel " << c;
    }

    // What the loop must sound like: the second time round of the score
    // played twice in a row, with the first round's tails ringing into it.
    engine::SynthRecipe twice = recipe;
    // Looping is off so that the second round's tails are not folded back to the start. The length
    // is doubled to hold both rounds.
    twice.loop = false;
    twice.length = 2.0 * *recipe.length;
    // Reads recipe.notes while growing twice.notes, so the iteration stays valid. In a loop of 16
    // seconds, a note at 3 gets a copy at 19.
    for (engine::SynthNote note : recipe.notes) {
        note.at += *recipe.length;
        twice.notes.push_back(note);
    }
    const engine::AudioSamples played = engine::synthesise(twice);
    // The exact size keeps the offset index below in range and puts the start of the second round
    // at loop.samples.size().
    ASSERT_EQ(played.samples.size(), 2 * loop.samples.size());
    float largest_difference = 0.0f;
    for (std::size_t i = 0; i < loop.samples.size(); ++i) {
        largest_difference =
            std::max(largest_difference, std::abs(loop.samples[i] - played.samples[loop.samples.size() + i]));
    }
    EXPECT_LT(largest_difference, 1e-4f);
}

TEST(GameSounds, SoundPlayerClipsComeFromTheRecipesWithTheirLengths) {
    engine::World world;
    // The capture starts before the clips are made, so that complaints from loading them reach the
    // last check.
    engine::LogCapture log(world.log());
    const auto clips = Quillon::make_game_sound_clips(world);
    ASSERT_EQ(clips.size(), fits().size());
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name());
        EXPECT_DOUBLE_EQ(clip->duration(), shipped_recipe(clip->name()).length_seconds());
    }
    ASSERT_NE(clips.front()->samples(), nullptr);
    // A rendered sound is a whole number of frames, so it may differ from the recipe's length by a
    // fraction of one. A frame at 44100 Hz is about 0.000023 seconds, well within the tolerance.
    EXPECT_NEAR(clips.front()->samples()->duration_seconds(), clips.front()->duration(), 1e-4);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

// The synthesiser: waves at their pitch, glides, envelopes, filters, pan,
// the limiter, loops that wrap, sequenced tracks, and sameness run to run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio_synth_support.h"
#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"

namespace {

using synth_test::recipe;
using synth_test::render;
using synth_test::Window;

// One sustained note of `voice` (JSON members) lasting `seconds`.
std::string one_note(const std::string& voice, double seconds = 1.0, const std::string& top = "") {
    // The pieces are joined as text, so `top` has to end with a comma while `voice` must not. A
    // limit of 1 leaves peaks up to full scale unbent, and a release of 0 makes the sound last
    // exactly `seconds`.
    return R"({"limit": 1, )" + top + R"("sounds": [{"duration": )" + std::to_string(seconds) +
           R"(, "envelope": {"attack": 0.005, "release": 0}, )" + voice + "}]}";
}

// The frequency is also the expected count of cycles, since the note lasts one second.
struct WaveCase {
    const char* wave;
    int frequency;
};

class SynthWaves : public testing::TestWithParam<WaveCase> {};

TEST_P(SynthWaves, SoundAtTheirPitchWithinFullScale) {
    const WaveCase c = GetParam();
    const auto sound = render(
        one_note(R"("wave": ")" + std::string(c.wave) + R"(", "frequency": )" + std::to_string(c.frequency)));
    EXPECT_NEAR(sound.duration_seconds(), 1.0, 1e-3);
    // One upward zero crossing per cycle; the 2 to spare covers cycles cut off at either end.
    EXPECT_NEAR(Window{sound}.rising_crossings(), c.frequency, 2);
    EXPECT_GT(Window{sound}.peak(), 0.8f);
    EXPECT_LE(Window{sound}.peak(), 1.0f);
}

// Noise is left out, having no pitch to count; it has a test of its own below.
INSTANTIATE_TEST_SUITE_P(Waves, SynthWaves,
                         testing::Values(WaveCase{"sine", 441}, WaveCase{"square", 220},
                                         WaveCase{"triangle", 880}, WaveCase{"saw", 330},
                                         WaveCase{"sine", 3000}));

TEST(SynthVoice, GlidesExponentiallyFromOnePitchToAnother) {
    const auto sound = render(one_note(R"("frequency": [220, 880])"));
    // Cycles of an exponential glide: held * (to - from) / ln(to / from).
    EXPECT_NEAR(Window{sound}.rising_crossings(), 660.0 / std::log(4.0), 3);
    // With 220 * 4^t Hz, the first tenth of a second holds about 23.6 cycles and the last about
    // 82.2.
    EXPECT_NEAR(Window(sound, 0.0, 0.1).rising_crossings(), 23, 2);
    EXPECT_NEAR(Window(sound, 0.9, 1.0).rising_crossings(), 82, 2);
}

TEST(SynthVoice, NoteNamesAndHertzAgree) {
    // Exact equality: A4 is the tuning reference and must come out as 440 with no rounding error.
    EXPECT_EQ(recipe(one_note(R"("frequency": "A4")")).notes[0].voice.frequency.from, 440.0f);
    const auto named = render(one_note(R"("frequency": "E5")"));
    const auto hertz = render(one_note(R"("frequency": 659.2551)"));
    EXPECT_NEAR(Window{named}.rising_crossings(), Window{hertz}.rising_crossings(), 1);
}

// The stages follow one another: attack to 0.1 s, decay to 0.2, the sustain level until the note's
// 0.5 s are over, then release to 0.7. The 1000 Hz tone has many cycles in even the 5 ms window,
// so a window's peak follows the envelope closely.
TEST(SynthVoice, EnvelopeRisesDecaysHoldsAndReleases) {
    const auto sound = render(R"({"limit": 1, "sounds": [{"frequency": 1000, "duration": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    EXPECT_NEAR(sound.duration_seconds(), 0.7, 1e-3);
    EXPECT_NEAR(Window(sound, 0.0, 0.05).peak(), 0.5f, 0.03f) << "halfway up the attack";
    EXPECT_GT(Window(sound, 0.09, 0.11).peak(), 0.95f) << "the top of the attack";
    EXPECT_NEAR(Window(sound, 0.25, 0.5).peak(), 0.5f, 0.01f) << "the sustain level";
    // A straight release would still be at 0.25 halfway through, so this bound needs one that
    // drops fast at first.
    EXPECT_LT(Window(sound, 0.6, 0.7).peak(), 0.13f) << "most of the release is over";
    EXPECT_LT(Window(sound, 0.695, 0.7).peak(), 0.01f) << "released to silence";
}

TEST(SynthVoice, StruckNoteEndsWithItsDecayHoweverLongItIsHeld) {
    const auto sound = render(R"({"sounds": [{"frequency": 500, "duration": 3,
        "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0, "release": 0.5}}]})");
    // Attack and decay only, 0.01 + 0.2 s. With a sustain of 0 nothing is left to hold or release,
    // so neither the 3 s duration nor the 0.5 s release adds to the length.
    EXPECT_NEAR(sound.duration_seconds(), 0.21, 1e-3);
    EXPECT_GT(Window(sound, 0.0, 0.1).peak(), 0.3f);
}

// `filter` is JSON text that goes straight into the note's voice; `tone` is the pitch in Hz sent
// through it.
struct FilterCase {
    const char* filter;
    int tone;
    bool passes;
};

class SynthFilters : public testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilters, PassOrDampTones) {
    const FilterCase c = GetParam();
    const auto sound = render(one_note("\"frequency\": " + std::to_string(c.tone) + ", " + c.filter));
    // A full-scale sine has an RMS of sqrt(0.5), so dividing by it makes 1.0 mean "passed
    // unchanged". The window leaves out the attack and the filter's first moments.
    const double level = Window(sound, 0.2, 0.9).rms() / std::sqrt(0.5);
    if (c.passes) {
        EXPECT_GT(level, 0.8);
    } else {
        EXPECT_LT(level, 0.1);
    }
}

// The tones lie well away from the cut-off, from 4 times (8000 against 2000) to 20 times (100
// against 2000), so the test doesn't depend on how steep the filter is near it.
INSTANTIATE_TEST_SUITE_P(Filters, SynthFilters,
                         testing::Values(FilterCase{R"("low_pass": 500)", 100, true},
                                         FilterCase{R"("low_pass": 500)", 8000, false},
                                         FilterCase{R"("high_pass": 2000)", 8000, true},
                                         FilterCase{R"("high_pass": 2000)", 100, false}));

// The tone stays at 8000 Hz while the cut-off falls from above it to far below, so the same note
// is heard at first and gone by the end.
TEST(SynthVoice, FilterCutOffGlides) {
    const auto sound = render(one_note(R"("frequency": 8000, "low_pass": [20000, 200])"));
    EXPECT_GT(Window(sound, 0.02, 0.1).rms(), 0.5);
    EXPECT_LT(Window(sound, 0.9, 1.0).rms(), 0.05);
}

TEST(SynthVoice, PanSendsASoundToOneSide) {
    const auto sound = render(one_note(R"("pan": -1)", 0.5, R"("channels": 2, )"));
    ASSERT_EQ(sound.channels, 2);
    // The last argument of Window picks the channel: 0 is left, 1 is right. The silent side must
    // be exactly 0, not just quiet.
    EXPECT_GT(Window(sound, 0, 1, 0).peak(), 0.9f);
    EXPECT_EQ(Window(sound, 0, 1, 1).peak(), 0.0f);
    const auto centred = render(one_note("\"pan\": 0", 0.5, R"("channels": 2, )"));
    EXPECT_FLOAT_EQ(Window(centred, 0, 1, 0).peak(), Window(centred, 0, 1, 1).peak());
}

TEST(SynthVoice, NoiseFollowsItsSeed) {
    const auto first = render(one_note(R"("wave": "noise", "seed": 1)"));
    const auto again = render(one_note(R"("wave": "noise", "seed": 1)"));
    const auto other = render(one_note(R"("wave": "noise", "seed": 2)"));
    EXPECT_EQ(first.samples, again.samples);
    EXPECT_NE(first.samples, other.samples);
    double sum = 0.0;
    Window{first}.each([&](float v) { sum += v; });
    // The mean shows that the noise swings evenly about zero; an offset would waste headroom and
    // click at the start and end.
    EXPECT_NEAR(sum / static_cast<double>(first.samples.size()), 0.0, 0.01);
    EXPECT_GT(Window{first}.rms(), 0.4);
}

TEST(SynthMix, SoftLimiterKeepsLoudSumsInsideFullScaleAndQuietOnesAlone) {
    // Two full-scale tones at gain 4 would peak near 8 without the limiter.
    const auto loud = render(R"({"gain": 4, "sounds": [{"frequency": 200, "duration": 0.5},
        {"frequency": 300, "duration": 0.5}]})");
    EXPECT_LE(Window{loud}.peak(), 1.0f);
    EXPECT_GT(Window{loud}.peak(), 0.95f);
    const auto bent = render(R"({"limit": 0.5, "sounds": [{"frequency": 200, "duration": 0.5}]})");
    // Above the limit, what is left up to full scale is squeezed by tanh. A peak of 1.0 lies 0.5
    // over the limit with 0.5 of room, so it becomes 0.5 + 0.5 * tanh(1), about 0.88.
    EXPECT_NEAR(Window(bent, 0.1, 0.4).peak(), 0.5f + 0.5f * std::tanh(1.0f), 0.005f)
        << "full scale bent down";
    const auto quiet = render(R"({"sounds": [{"frequency": 200, "duration": 0.5, "gain": 0.5}]})");
    EXPECT_NEAR(Window(quiet, 0.1, 0.4).peak(), 0.5f, 0.002f);
}

TEST(SynthMix, LoopBringsTailsBackInAtTheStart) {
    // The note runs from 0.4 to 0.6 s in a piece 0.5 s long, so its last 0.1 s falls past the end.
    // This text also closes the recipe's outer brace, which the two strings below open.
    const std::string notes = R"("sounds": [{"frequency": 100, "at": 0.4, "duration": 0.2,
        "envelope": {"attack": 0.005, "release": 0}}]})";
    const auto looped = render(R"({"loop": true, "length": 0.5, )" + notes);
    const auto cut = render(R"({"length": 0.5, )" + notes);
    ASSERT_EQ(looped.samples.size(), cut.samples.size());
    // Looking only at the first 0.09 s stays inside the 0.1 s tail. The plain recipe drops that
    // tail, so its start is silent.
    EXPECT_GT(Window(looped, 0.0, 0.09).peak(), 0.9f) << "the tail past the end";
    EXPECT_EQ(Window(cut, 0.0, 0.09).peak(), 0.0f);
    // Played round, the last sample is followed by the first. Both belong to the same slow 100 Hz
    // wave, so they can differ only slightly.
    EXPECT_LT(std::abs(looped.samples.back() - looped.samples.front()), 0.03f) << "no step at the loop point";
}

// Noise, a gliding filter and vibrato all keep state while rendering; anything carried over from
// one render to the next would make the second differ.
TEST(SynthMix, SameRecipeSameSamples) {
    const std::string json = R"({"channels": 2, "tempo": 200, "tracks": [{"instrument": {"wave": "noise",
        "low_pass": [4000, 200], "vibrato": {"rate": 5, "depth": 1}}, "notes": "x:1 x:1/2 x:1/2"}]})";
    EXPECT_EQ(render(json).samples, render(json).samples);
}

TEST(SynthTracks, PlaceNotesOnTheBeatWithRests) {
    const auto sound = render(R"({"limit": 1, "tempo": 60, "tracks": [{"gate": 0.5,
        "instrument": {"envelope": {"attack": 0.005, "release": 0.01}}, "notes": "C4:1 -:1 E4:1"}]})");
    // At tempo 60 a beat is one second. Gate 0.5 holds each note for half its beat and the release
    // adds 0.01 s, so E4, starting at 2 s, ends at 2.51.
    EXPECT_NEAR(sound.duration_seconds(), 2.51, 1e-3);
    // 0.3 s of 261.6 Hz is about 78 cycles, and 0.3 s of 329.6 Hz about 99.
    EXPECT_NEAR(Window(sound, 0.1, 0.4).rising_crossings(), 78, 2) << "C4 is 261.6 Hz";
    EXPECT_LT(Window(sound, 0.52, 1.99).peak(), 1e-6f) << "the rest";
    EXPECT_NEAR(Window(sound, 2.1, 2.4).rising_crossings(), 99, 2) << "E4 is 329.6 Hz";
}

TEST(SynthTracks, ChordsRepeatsOffsetsTransposeAndHits) {
    const auto score = recipe(R"({"tempo": 120, "tracks": [
        {"at": 2, "repeat": 3, "notes": "C4+E4+G4:1 -:1"},
        {"transpose": 12, "notes": "A4:1/2"},
        {"instrument": {"frequency": [150, 40]}, "notes": "x:1/4"}]})");
    // Three rounds of a three-note chord, one A4 and one hit: 9 + 1 + 1. Rests take up time but
    // make no note.
    ASSERT_EQ(score.notes.size(), 11u);
    EXPECT_DOUBLE_EQ(score.notes[0].at, 1.0) << "two beats at 120 a minute";
    EXPECT_DOUBLE_EQ(score.notes[3].at, 2.0) << "the second round, two beats later";
    // The last note of the third round. Each round is 2 beats, or 1 s, long, so the rounds start
    // at 1, 2 and 3 s.
    EXPECT_DOUBLE_EQ(score.notes[8].at, 3.0);
    // Twelve semitones up is an octave, which doubles A4's 440 Hz.
    EXPECT_NEAR(score.notes[9].voice.frequency.from, 880.0f, 0.01f);
    EXPECT_DOUBLE_EQ(score.notes[9].held, 0.25 * 0.9) << "half a beat at the default gate";
    EXPECT_EQ(score.notes[10].voice.frequency.from, 150.0f) << "a hit keeps its instrument's sweep";
    EXPECT_EQ(score.notes[10].voice.frequency.to, 40.0f);
}

struct NoteCase {
    const char* name;
    double frequency;  // 0: not a note
};

class SynthNoteNames : public testing::TestWithParam<NoteCase> {};

TEST_P(SynthNoteNames, ReadAsEqualTemperedPitches) {
    const NoteCase c = GetParam();
    const auto frequency = engine::note_frequency(c.name);
    if (c.frequency == 0.0) {
        EXPECT_FALSE(frequency.has_value());
    } else {
        // An assertion that ends the test, because reading an empty optional on the next line
        // would be undefined.
        ASSERT_TRUE(frequency.has_value());
        EXPECT_NEAR(*frequency, c.frequency, 0.01);
    }
}

// Octave numbers change at C, so Cb4 is the semitone below C4 (246.942 Hz) and not one near C5.
// C#5 and Db5 name the same pitch. Refused are an unknown letter, a missing octave, octave 10, an
// unknown accidental and a lower-case name.
INSTANTIATE_TEST_SUITE_P(Notes, SynthNoteNames,
                         testing::Values(NoteCase{"A4", 440.0}, NoteCase{"C4", 261.626},
                                         NoteCase{"C#5", 554.365}, NoteCase{"Db5", 554.365},
                                         NoteCase{"B0", 30.868}, NoteCase{"Cb4", 246.942},
                                         NoteCase{"G9", 12543.854}, NoteCase{"H4", 0}, NoteCase{"C", 0},
                                         NoteCase{"C10", 0}, NoteCase{"Cx4", 0}, NoteCase{"a4", 0}));

}  // namespace

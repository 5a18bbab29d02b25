// The playback mixer behind the SDL device: overlapping one-shots, the
// music slot and its loop, volumes, clamping, channel and rate conversion.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/synth_mixer.h"

namespace {

using Samples = std::shared_ptr<const engine::AudioSamples>;
using Floats = std::vector<float>;

// Wraps raw values as a sound. With two channels the values are interleaved, so {0.5, -0.25} is a
// single frame, left then right.
Samples sound(Floats values, int channels = 1, int rate = 44100) {
    auto samples = std::make_shared<engine::AudioSamples>();
    samples->sample_rate = rate;
    samples->channels = channels;
    samples->samples = std::move(values);
    return samples;
}

// A constant sound makes a mix easy to predict: its value is simply added for as many frames as it
// lasts.
Samples level(float value, std::size_t frames) {
    return sound(Floats(frames, value));
}

// The next `frames` frames of a mono mixer.
Floats mix(engine::SoundMixer& mixer, std::size_t frames) {
    // Filled with 7, which no clamped mix can give, so a frame the mixer failed to write would
    // show up.
    Floats out(frames * static_cast<std::size_t>(mixer.channels()), 7.0f);
    mixer.mix(out);
    return out;
}

// Spells out a buffer as runs of value and count: {{0.25, 2}, {0, 1}} gives 0.25, 0.25, 0.
Floats repeated(std::initializer_list<std::pair<float, int>> runs) {
    Floats out;
    for (const auto& [value, count] : runs) out.insert(out.end(), static_cast<std::size_t>(count), value);
    return out;
}

TEST(SoundMixer, OneShotsOverlapAndEachEndsOnItsOwn) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_one_shot(level(0.25f, 10), 1.0f);
    mixer.play_one_shot(level(0.125f, 5), 1.0f);
    // Both sound for 5 frames (0.25 + 0.125), the longer one goes on alone for 5, and 2 frames of
    // silence follow.
    EXPECT_EQ(mix(mixer, 12), repeated({{0.375f, 5}, {0.25f, 5}, {0.0f, 2}}));
    EXPECT_EQ(mixer.one_shots_playing(), 0u);
    EXPECT_EQ(mix(mixer, 2), Floats(2, 0.0f)) << "silence overwrites what the buffer held";
}

TEST(SoundMixer, MusicLoopsAcrossCallsUnderTheEffects) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_music(sound({0.1f, 0.2f, 0.3f}), true, 1.0f);
    EXPECT_EQ(mix(mixer, 4), (Floats{0.1f, 0.2f, 0.3f, 0.1f}));
    mixer.play_one_shot(level(0.5f, 2), 1.0f);
    // The first call took 4 frames of a 3-frame loop, so this one resumes at the second value.
    // Sums are written out so that their float rounding matches the mixer's in an exact
    // comparison.
    EXPECT_EQ(mix(mixer, 4), (Floats{0.2f + 0.5f, 0.3f + 0.5f, 0.1f, 0.2f}));
    EXPECT_TRUE(mixer.music_playing());
}

TEST(SoundMixer, MusicPlayedOnceEndsAndNewMusicReplacesOld) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_music(level(0.5f, 3), false, 1.0f);
    EXPECT_EQ(mix(mixer, 5), repeated({{0.5f, 3}, {0.0f, 2}}));
    EXPECT_FALSE(mixer.music_playing());

    mixer.play_music(level(0.5f, 100), true, 1.0f);
    // Replacing, not adding: if the old music went on, the mix would be 0.75.
    mixer.play_music(level(0.25f, 100), true, 1.0f);
    EXPECT_EQ(mix(mixer, 2), Floats(2, 0.25f));
    mixer.stop_music();
    EXPECT_EQ(mix(mixer, 2), Floats(2, 0.0f));
}

TEST(SoundMixer, VolumesScaleAndTheSumIsClamped) {
    engine::SoundMixer mixer(44100, 1);
    mixer.set_volume(0.5f);
    mixer.play_one_shot(level(0.8f, 2), 0.5f);
    // Sample, shot volume and master volume multiply: 0.8 * 0.5 * 0.5 = 0.2. These two frames also
    // use the shot up, so it adds nothing to the clamping check below.
    EXPECT_EQ(mix(mixer, 2), Floats(2, 0.2f));

    mixer.set_volume(1.0f);
    for (int i = 0; i < 3; ++i) mixer.play_one_shot(sound({0.5f, -0.5f}), 1.0f);
    // Three shots add up to 1.5 and -1.5, which are cut to full scale on either side.
    EXPECT_EQ(mix(mixer, 2), (Floats{1.0f, -1.0f}));
}

TEST(SoundMixer, OldestOneShotGivesWayWhenTooManySound) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_one_shot(level(0.5f, 4), 1.0f);
    for (std::size_t i = 0; i < engine::SoundMixer::kMaxOneShots; ++i)
        mixer.play_one_shot(level(0.01f, 4), 1.0f);
    EXPECT_EQ(mixer.one_shots_playing(), engine::SoundMixer::kMaxOneShots);
    // Only the quiet shots are left; had the loud first one stayed, the sum would be about 0.5
    // higher. The tolerance allows for rounding over many additions of 0.01.
    EXPECT_NEAR(mix(mixer, 1)[0], 0.01f * engine::SoundMixer::kMaxOneShots, 1e-5f);
}

TEST(SoundMixer, SpreadsMonoAndKeepsOrFoldsStereo) {
    engine::SoundMixer stereo(44100, 2);
    stereo.play_one_shot(sound({0.25f}), 1.0f);
    stereo.play_one_shot(sound({0.5f, -0.25f}, 2), 1.0f);
    // The mono 0.25 goes to both sides: 0.25 + 0.5 on the left, 0.25 - 0.25 on the right.
    EXPECT_EQ(mix(stereo, 1), (Floats{0.75f, 0.0f}));

    engine::SoundMixer mono(44100, 1);
    mono.play_one_shot(sound({0.5f, -0.25f}, 2), 1.0f);
    // Folding takes the mean of the sides: (0.5 - 0.25) / 2.
    EXPECT_EQ(mix(mono, 1), Floats{0.125f});
}

TEST(SoundMixer, StepsThroughOtherSampleRates) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_one_shot(sound({0.0f, 0.5f}, 1, 22050), 1.0f);
    // At half the mixer's rate the read position moves half a frame at a time: 0, 0.5, 1, 1.5. The
    // value at 0.5 is interpolated; at 1.5 there is no next frame to blend with, so the last one
    // is held. Two frames thus fill four.
    EXPECT_EQ(mix(mixer, 5), (Floats{0.0f, 0.25f, 0.5f, 0.5f, 0.0f}));
}

// A sound with no frames must be turned away when it is started: a looping one would have nothing
// to go round, yet would count as playing for good.
TEST(SoundMixer, IgnoresMissingAndEmptySounds) {
    engine::SoundMixer mixer(44100, 1);
    mixer.play_one_shot(nullptr, 1.0f);
    mixer.play_one_shot(sound({}), 1.0f);
    mixer.play_music(sound({}), true, 1.0f);
    EXPECT_EQ(mixer.one_shots_playing(), 0u);
    EXPECT_FALSE(mixer.music_playing());
    EXPECT_EQ(mix(mixer, 3), Floats(3, 0.0f));
}

}  // namespace

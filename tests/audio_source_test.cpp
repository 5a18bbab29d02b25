/*
 * Checks how AudioSource components turn play and stop calls into requests on the world's audio
 * device. Each test sets up one or two sources, calls them, and moves time on by running frames of
 * the world. It then reads back either what a source says of itself or the device's recorded list
 * of requests. Clips here have a name and a length but no samples, so only bookkeeping and timing
 * are tested. Sources share the one device, and with it the one music slot.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/world/world.h"
#include "support/frames.h"

namespace {

using engine::AudioRequest;
using engine::AudioSource;
using engine::make_audio_clip;
using Kind = AudioRequest::Kind;

// GoogleTest builds this fixture anew for each test, so every test starts with a fresh world and
// an empty request list.
class AudioSourceTest : public ::testing::Test {
  protected:
    // Casting to a reference throws std::bad_cast if the world holds another kind of device, so a
    // wrong setup fails here and not later on a null pointer.
    engine::HeadlessAudioDevice& device() {
        return dynamic_cast<engine::HeadlessAudioDevice&>(world_.audio());
    }
    AudioSource& make_source(const char* name = "sound") {
        return world_.create_object(name).add_component<AudioSource>();
    }

    engine::World world_;
    // The lengths set the times the tests run for: each run stops a little before or after 0.25, 1
    // or 2 seconds.
    engine::AudioClipRef click_ = make_audio_clip("主界面按钮", 0.25);
    engine::AudioClipRef win_ = make_audio_clip("关卡胜利2", 1.0);
    engine::AudioClipRef bgm_ = make_audio_clip("bgm", 2.0);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedInOrder) {
    AudioSource& source = make_source();
    source.volume = 0.5f;
    world_.run_frame(0.1f);
    // Taken before the shots but in the same frame: the clock moves only with run_frame, so the
    // first two requests must carry exactly this moment.
    const engine::AudioMoment first_frame = engine::AudioMoment::of(world_.clock());
    source.play_one_shot(win_);
    source.play_one_shot(click_, 2.0f);
    world_.run_frame(0.1f);
    source.play_one_shot(click_);

    const auto& heard = device().requests();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[0] == (AudioRequest{Kind::one_shot, "关卡胜利2", 0.5f, false, first_frame}));
    // The source's volume times the shot's own: 0.5 * 2.0 = 1.0.
    EXPECT_TRUE(heard[1] == (AudioRequest{Kind::one_shot, "主界面按钮", 1.0f, false, first_frame}));
    EXPECT_EQ(first_frame.frame, 1u);
    EXPECT_GT(first_frame.real_time, 0.0);
    EXPECT_EQ(heard[2].when.frame, 2u);
    EXPECT_EQ(device().one_shot_names(), (std::vector<std::string>{"关卡胜利2", "主界面按钮", "主界面按钮"}));
}

TEST_F(AudioSourceTest, IsPlayingUntilTheLongestOneShotEndsInRealTime) {
    AudioSource& source = make_source();
    EXPECT_FALSE(source.is_playing());
    source.play_one_shot(win_);    // ends at 1.0 s
    source.play_one_shot(click_);  // ends at 0.25 s, under the first
    world_.set_time_scale(0.0f);   // a paused game does not pause sound
    // At 0.9 s the short clip is long over and the 1 s one still sounds; a source that kept only
    // its latest shot's end would already be silent. The next run reaches 1.1 s.
    test_support::run_for(world_, 0.9f, 0.1f);
    EXPECT_TRUE(source.is_playing());
    test_support::run_for(world_, 0.2f, 0.1f);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioSourceTest, ClipPlaysInTheMusicSlotUntilStoppedOrOver) {
    AudioSource& source = make_source();
    source.clip = bgm_;
    source.loop = true;
    source.play();
    test_support::run_for(world_, 5.0f, 0.5f);
    EXPECT_TRUE(source.is_playing()) << "a looping clip outlasts its duration";
    source.stop();
    EXPECT_FALSE(source.is_playing());

    source.loop = false;
    source.play();
    // 1.5 s falls inside the 2 s clip, and the next run ends at 2.5 s, past it.
    test_support::run_for(world_, 1.5f, 0.5f);
    EXPECT_TRUE(source.is_playing());
    test_support::run_for(world_, 1.0f, 0.5f);
    EXPECT_FALSE(source.is_playing()) << "a single play ends after its duration";

    std::vector<Kind> kinds;
    for (const AudioRequest& r : device().requests()) kinds.push_back(r.kind);
    // Only the explicit stop() is recorded; the last play runs out by itself and adds no
    // stop_music.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::music, Kind::stop_music, Kind::music}));
    EXPECT_TRUE(device().requests()[0].loop);
    EXPECT_EQ(device().requests()[0].clip, "bgm");
}

TEST_F(AudioSourceTest, AnotherSourceTakingTheSlotEndsTheFirstOnesClip) {
    AudioSource& first = make_source("a");
    AudioSource& second = make_source("b");
    first.clip = bgm_;
    first.loop = true;
    second.clip = win_;
    second.loop = true;
    first.play();
    second.play();
    EXPECT_FALSE(first.is_playing());
    EXPECT_TRUE(second.is_playing());
    first.stop();  // no longer its music to stop
    EXPECT_TRUE(second.is_playing());
    EXPECT_EQ(device().music_name(), "关卡胜利2");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenShownAndHidingSilencesIt) {
    engine::SceneObject& object = world_.create_object("music");
    // Hidden before the component is added, so that the settings below are in place when the
    // object first wakes.
    object.set_active(false);
    AudioSource& source = object.add_component<AudioSource>();
    source.clip = bgm_;
    source.loop = true;
    source.play_on_awake = true;
    EXPECT_TRUE(device().requests().empty());

    object.set_active(true);
    EXPECT_TRUE(source.is_playing());
    object.set_active(false);
    EXPECT_FALSE(source.is_playing());
    ASSERT_EQ(device().requests().size(), 2u);
    EXPECT_EQ(device().requests()[1].kind, Kind::stop_music);
}

TEST_F(AudioSourceTest, NothingToPlayPlaysNothing) {
    AudioSource& source = make_source();
    source.play();
    source.play_one_shot(nullptr);
    // With nothing playing, stop() must not send a stop_music either.
    source.stop();
    EXPECT_TRUE(device().requests().empty());
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioSourceTest, CloneTakesTheSettingsNotThePlayback) {
    AudioSource& source = make_source();
    source.clip = bgm_;
    source.loop = true;
    source.volume = 0.3f;
    source.play();
    AudioSource* copy = world_.instantiate(source.object()).get_component<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, bgm_);
    EXPECT_TRUE(copy->loop);
    EXPECT_EQ(copy->volume, 0.3f);
    EXPECT_FALSE(copy->is_playing());
    // Stopping the copy must leave the original's music alone, though both use the same slot and
    // clip.
    copy->stop();
    EXPECT_TRUE(source.is_playing());
}

}  // namespace

// The sound player: effects under the sound switch, overlapping one-shots,
// clip lookup by name, and music under the music switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/world/world.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/services/audio_clips.h"
#include "support/data_fresh_statics.h"
#include "support/data_holder.h"
#include "support/frames.h"

namespace {

using Quillon::audioClips;
using Strings = std::vector<std::string>;

// Gives each test its own world with a holder and a sound player joined through `m_clip`, between
// two resets of the game's statics. The world is a member, so it outlives `TearDown` and goes with
// the fixture.
class SoundPlayer : public test_support::FreshGameStatics {
  protected:
    void SetUp() override {
        FreshGameStatics::SetUp();
        holder = &test_support::add_holder(world);
        engine::SceneObject& sound = world.create_object("sound");
        sound.add_component<engine::AudioSource>();
        player = &sound.add_component<audioClips>();
        player->clips = {engine::make_audio_clip(Quillon::Quillon::win, 1.0),
                         engine::make_audio_clip(Quillon::Quillon::lose, 1.0),
                         engine::make_audio_clip(Quillon::Quillon::bgm, 30.0)};
        holder->m_clip = player;
        // The holder publishes itself and loads the player record at the start of a frame, so this
        // one must run before a test flips a switch or asks for a sound.
        world.run_frame(test_support::kFrame);
    }

    engine::HeadlessAudioDevice& device() {
        // The reference cast throws `std::bad_cast` if the world runs on another device, so a
        // wrong setup fails here instead of reading a log that isn't there.
        return dynamic_cast<engine::HeadlessAudioDevice&>(world.audio());
    }
    Strings one_shots() { return device().one_shot_names(); }

    engine::World world;
    Quillon::Holder* holder = nullptr;
    audioClips* player = nullptr;
};

TEST_F(SoundPlayer, SoundSwitchOffSilencesEffectsAndIsNotRemembered) {
    // The switch starts on, so the first flip turns sound off and the second turns it on again.
    holder->player_data.on_sound_state();
    player->play_sound(Quillon::Quillon::win);
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(one_shots(), Strings{});

    holder->player_data.on_sound_state();
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(one_shots(), Strings{}) << "a sound asked for while off must not play later";
    // No frame runs between this request and the check: the device must list a one-shot as soon as
    // it is asked for.
    player->play_sound(Quillon::Quillon::lose);
    EXPECT_EQ(one_shots(), Strings{"关卡失败"});
}

// The same effect asked for twice in one frame must be listed twice, neither merged nor replaced,
// and the music must go on under both.
TEST_F(SoundPlayer, EffectsOfOneFrameOverlapTheMusic) {
    player->play_music(Quillon::Quillon::bgm);
    player->play_sound(Quillon::Quillon::win);
    player->play_sound(Quillon::Quillon::win);
    EXPECT_EQ(one_shots(), (Strings{"关卡胜利2", "关卡胜利2"}));
    EXPECT_TRUE(world.audio().is_music_playing(engine::AudioMoment::of(world.clock())));
    EXPECT_EQ(world.audio().music_name(), "bgm");
}

TEST_F(SoundPlayer, NamesMatchExactlyAndTheFirstClipWins) {
    auto short_clip = engine::make_audio_clip("dup", 0.1);
    auto long_clip = engine::make_audio_clip("dup", 5.0);
    player->clips = {short_clip, long_clip, engine::make_audio_clip("Dup", 1.0)};
    // Clips are compared by pointer, since the two named "dup" can't be told apart by name.
    EXPECT_EQ(player->get_clip("dup"), short_clip);
    EXPECT_EQ(player->get_clip("Dup"), player->clips[2]);
    EXPECT_EQ(player->get_clip("du"), nullptr);
    EXPECT_EQ(player->get_clip(""), nullptr);

    // The one heard is the short one: the source falls quiet after it.
    player->play_sound("dup");
    // Half a second outlasts the 0.1 s clip but not the 5 s one, so silence afterwards tells which
    // of the two was played.
    test_support::run_for(world, 0.5f);
    EXPECT_FALSE(player->is_playing());
}

TEST_F(SoundPlayer, EmptyOrUnknownNamesPlayNothingUnlessAClipBearsThem) {
    player->play_sound("");
    player->play_sound("no such sound");
    EXPECT_EQ(one_shots(), Strings{});
    // The list is searched at each request, so a clip added after `SetUp` is found without any
    // further step.
    player->clips.push_back(engine::make_audio_clip("", 0.2));
    player->play_sound(Quillon::Quillon::audio_click);
    EXPECT_EQ(one_shots(), Strings{""});
}

TEST_F(SoundPlayer, LooksClipsUpOnTheHoldersPlayer) {
    engine::SceneObject& other = world.create_object("other");
    other.add_component<engine::AudioSource>();
    // This player has no clips and the holder doesn't point at it, so the sound can only be found
    // through `m_clip`.
    auto& second = other.add_component<audioClips>();
    second.play_sound(Quillon::Quillon::win);
    EXPECT_EQ(one_shots(), Strings{"关卡胜利2"});
}

TEST_F(SoundPlayer, MusicFollowsTheMusicSwitch) {
    // Counts the logged requests of one kind. The log is never cleared here, so the expected
    // numbers are running totals: music goes from 1 to 2 across the test.
    const auto requests_of = [&](engine::AudioRequest::Kind kind) {
        int n = 0;
        for (const auto& request : device().requests()) n += request.kind == kind;
        return n;
    };
    player->play_music(Quillon::Quillon::bgm);
    player->play_music(Quillon::Quillon::bgm);
    EXPECT_EQ(requests_of(engine::AudioRequest::Kind::music), 1) << "asking again must not restart the music";
    // `back()` on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(device().requests().empty());
    EXPECT_TRUE(device().requests().back().loop);

    // The settings' music button: flip the switch, then ask for the music.
    holder->player_data.on_music_state();
    player->play_music(Quillon::Quillon::bgm);
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(requests_of(engine::AudioRequest::Kind::stop_music), 1);

    holder->player_data.on_music_state();
    player->play_music(Quillon::Quillon::bgm);
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(requests_of(engine::AudioRequest::Kind::music), 2);
}

// `holder` is a raw pointer read after the load, so this relies on the holder's object outliving
// the scene change just as the sound object does.
TEST_F(SoundPlayer, SurvivesSceneLoads) {
    world.scenes().add("Main", [](engine::World& w) { w.create_object("menu"); });
    world.load_scene_now("Main");
    ASSERT_NE(world.find("sound"), nullptr);
    EXPECT_EQ(holder->m_clip.get(), player);
}

TEST(SoundClips, OneClipPerNamedSound) {
    Strings names;
    for (const auto& clip : Quillon::make_game_sound_clips()) names.push_back(clip->name());
    Strings expected(std::begin(Quillon::kSoundNames), std::end(Quillon::kSoundNames));
    // Empty entries get no clip and are dropped first. The rest must match in order as well as in
    // content, because whole vectors are compared.
    std::erase(expected, "");
    EXPECT_EQ(names, expected);
}

}  // namespace

/*
 * Plays effects and music by name, subject to the player's saved switches, and builds the list of
 * clips those names refer to. Both play functions read the switches through Holder on each call,
 * so a changed setting counts from the next request. Effects are one-shots on the AudioSource of
 * this object, while music takes over its clip slot and loops.
 */
#include "game/services/audio_clips.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/synth_clips.h"
#include "engine/world/world.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"

namespace Quillon {

namespace {
// What sounds without a recipe last; they have no samples.
constexpr double kEffectSeconds = 1.0;
constexpr double kMusicSeconds = 60.0;

// Null when there is no holder; both play functions then do nothing.
const PlayerData* saved_switches() {
    const Holder* holder = Holder::instance.get();
    return holder != nullptr ? &holder->player_data : nullptr;
}

engine::AudioClipRef placeholder_clip(std::string_view name) {
    const bool music = name == Quillon::bgm;
    return engine::make_audio_clip(std::string(name), music ? kMusicSeconds : kEffectSeconds);
}
}  // namespace

void audioClips::start() {
    world().keep_across_scene_loads(object());
}

engine::AudioSource* audioClips::source() const {
    return object().get_component<engine::AudioSource>();
}

engine::AudioClipRef audioClips::get_clip(std::string_view name) const {
    for (const engine::AudioClipRef& clip : clips) {
        // Empty entries in clips are skipped, and with duplicate names the first one wins.
        if (clip && clip->name() == name) return clip;
    }
    return nullptr;
}

void audioClips::play_sound(std::string_view name) {
    const PlayerData* switches = saved_switches();
    // Passing this check also proves that Holder::instance is set, which the lookup below relies
    // on.
    if (switches == nullptr || !switches->sound_state) return;
    // Effects are looked up on the holder's sound player, as every caller
    // reaches it through the holder; this one stands in before the holder knows it.
    const audioClips* lookup = Holder::instance->m_clip ? Holder::instance->m_clip.get() : this;
    engine::AudioClipRef clip = lookup->get_clip(name);
    engine::AudioSource* output = source();
    if (clip && output != nullptr) output->play_one_shot(clip);
}

void audioClips::play_music(std::string_view name) {
    const PlayerData* switches = saved_switches();
    engine::AudioSource* output = source();
    if (switches == nullptr || output == nullptr) return;
    // Tested before the clip lookup, so switching music off stops the output whatever name is
    // passed.
    if (!switches->music_state) {
        output->stop();
        return;
    }
    engine::AudioClipRef clip = get_clip(name);
    // An unknown name leaves the current music running.
    if (!clip) return;
    const engine::AudioDevice& device = world().audio();
    // Both tests are needed: the same name still playing must not restart from the beginning, but
    // the same clip after a stop must start again.
    if (device.music_name() == clip->name() &&
        device.is_music_playing(engine::AudioMoment::of(world().clock()))) {
        return;
    }
    output->clip = clip;
    output->loop = true;
    output->play();
}

bool audioClips::is_playing() const {
    const engine::AudioSource* output = source();
    return output != nullptr && output->is_playing();
}

std::vector<engine::AudioClipRef> make_game_sound_clips() {
    std::vector<engine::AudioClipRef> made;
    for (const char* name : kSoundNames) {
        if (*name != '\0') made.push_back(placeholder_clip(name));
    }
    return made;
}

std::vector<engine::AudioClipRef> make_game_sound_clips(engine::World& world) {
    std::vector<engine::AudioClipRef> made;
    for (const char* name : kSoundNames) {
        if (*name == '\0') continue;
        engine::AudioClipRef clip =
            engine::load_synth_clip(world.content_cache(), world.resources(), world.log(), name);
        // A name without a usable recipe still gets a clip, so get_clip finds every non-empty name
        // in kSoundNames when this list is used.
        made.push_back(clip ? clip : placeholder_clip(name));
    }
    return made;
}

}  // namespace Quillon

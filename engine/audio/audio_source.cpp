/*
 * Plays a scene object's sounds through the world's audio device. For music it keeps the ticket of
 * its last play and compares it with the device's; for one-shots it keeps only the latest end
 * time.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/world/world.h"

namespace engine {

// The ticket stays 0 in the copy; with the original's ticket, stopping the copy would stop the
// original's music.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      play_on_awake(other.play_on_awake),
      volume(other.volume) {}

void AudioSource::play_one_shot(const AudioClipRef& one_shot, float volume_scale) {
    if (!one_shot) return;
    const AudioMoment now = AudioMoment::of(world().clock());
    world().audio().play_one_shot(*one_shot, volume * volume_scale, now);
    // A 3-second sound at 10 and a 1-second sound at 11 leave the end at 13.
    one_shots_end_ = std::max(one_shots_end_, now.real_time + one_shot->duration());
}

void AudioSource::play() {
    if (!clip) return;
    music_ticket_ = world().audio().play_music(*clip, loop, volume, AudioMoment::of(world().clock()));
}

void AudioSource::stop() {
    if (owns_music()) world().audio().stop_music(AudioMoment::of(world().clock()));
    music_ticket_ = 0;
}

bool AudioSource::is_playing() const {
    const AudioMoment now = AudioMoment::of(world().clock());
    if (owns_music() && world().audio().is_music_playing(now)) return true;
    return now.real_time < one_shots_end_;
}

void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_disable() {
    stop();
    // The device cannot cut one-shots short; they ring out, but the source
    // no longer counts them as its own.
    one_shots_end_ = 0.0;
}

bool AudioSource::owns_music() const {
    // The test for 0 matters because an empty slot reports ticket 0 too.
    return music_ticket_ != 0 && world().audio().music_ticket() == music_ticket_;
}

}  // namespace engine

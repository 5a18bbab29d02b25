/*
 * Hands each sound request to the HeadlessAudioDevice base first and then to the page through the
 * bridge. One-shots and music share one helper, differing in the music and loop flags.
 */
#include "engine/backends/web/web_audio_device.h"

#include "engine/backends/web/web_bridge.h"

namespace engine {

namespace {

void play(const AudioClip& clip, float volume, bool music, bool loop) {
    const std::shared_ptr<const AudioSamples>& sound = clip.samples();
    // A clip without samples is not sent to the page, though the base has already received the
    // request by then.
    if (!sound || sound->samples.empty()) return;
    quillon_audio_play(clip.name().c_str(), sound->samples.data(), static_cast<int>(sound->samples.size()),
                       sound->sample_rate, sound->channels, volume, music ? 1 : 0, loop ? 1 : 0);
}

}  // namespace

void WebAudioDevice::output_one_shot(const AudioClip& clip, float volume, AudioMoment when) {
    HeadlessAudioDevice::output_one_shot(clip, volume, when);
    play(clip, volume, false, false);
}

void WebAudioDevice::output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) {
    HeadlessAudioDevice::output_music(clip, loop, volume, when);
    play(clip, volume, true, loop);
}

void WebAudioDevice::output_stop_music(AudioMoment when) {
    HeadlessAudioDevice::output_stop_music(when);
    quillon_audio_stop_music();
}

}  // namespace engine

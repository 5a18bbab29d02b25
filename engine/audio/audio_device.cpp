/*
 * Keeps the state of the single music slot and passes requests on to the backend's output hooks;
 * the headless backend appends them to a list instead of sounding them. Whether music is playing
 * is worked out from its start time and duration, without asking the backend.
 */
#include "engine/audio/audio_device.h"

namespace engine {

void AudioDevice::play_one_shot(const AudioClip& clip, float volume, AudioMoment when) {
    output_one_shot(clip, volume, when);
}

std::uint64_t AudioDevice::play_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) {
    // Tickets count up and are not reused, so restarting even the same clip makes the earlier
    // ticket stale.
    music_ticket_ = next_ticket_++;
    music_name_ = clip.name();
    music_started_ = when.real_time;
    music_duration_ = clip.duration();
    music_loops_ = loop;
    output_music(clip, loop, volume, when);
    return music_ticket_;
}

void AudioDevice::stop_music(AudioMoment when) {
    if (music_ticket_ == 0) return;
    music_ticket_ = 0;
    music_name_.clear();
    output_stop_music(when);
}

bool AudioDevice::is_music_playing(AudioMoment now) const {
    if (music_ticket_ == 0) return false;
    // A single play of 3 seconds begun at 10 is over at 13, though its ticket stays in the slot.
    return music_loops_ || now.real_time < music_started_ + music_duration_;
}

std::vector<std::string> HeadlessAudioDevice::one_shot_names() const {
    std::vector<std::string> names;
    for (const AudioRequest& request : requests_) {
        if (request.kind == AudioRequest::Kind::one_shot) names.push_back(request.clip);
    }
    return names;
}

void HeadlessAudioDevice::output_one_shot(const AudioClip& clip, float volume, AudioMoment when) {
    requests_.push_back({AudioRequest::Kind::one_shot, clip.name(), volume, false, when});
}

void HeadlessAudioDevice::output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) {
    requests_.push_back({AudioRequest::Kind::music, clip.name(), volume, loop, when});
}

void HeadlessAudioDevice::output_stop_music(AudioMoment when) {
    requests_.push_back({AudioRequest::Kind::stop_music, {}, 1.0f, false, when});
}

}  // namespace engine

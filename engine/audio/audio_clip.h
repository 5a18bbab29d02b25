#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Decoded sound: interleaved samples in [-1, 1]. Made by the synthesiser or a
// backend's loader; clips share it and never change it.
struct AudioSamples {
    int sample_rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    double duration_seconds() const {
        const std::size_t frames = channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
        return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0;
    }
};

// A named sound asset. The name is the one the game asks for it by; the
// duration is what playback lasts (also in the headless backend, which has no
// samples to play). Clips are immutable and passed around as AudioClipRef.
class AudioClip {
  public:
    AudioClip(std::string name, double duration_seconds,
              std::shared_ptr<const AudioSamples> samples = nullptr)
        : name_(std::move(name)),
          duration_(duration_seconds > 0.0 ? duration_seconds : 0.0),
          samples_(std::move(samples)) {}
    // A clip whose duration is that of its samples.
    AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples)
        : AudioClip(std::move(name), samples ? samples->duration_seconds() : 0.0, samples) {}
    // A clip whose samples are made the first time they are asked for:
    // synthesis is slow, and most sounds of a launch are never played (none
    // on a device that only records requests).
    using SamplesMaker = std::function<AudioSamples()>;
    AudioClip(std::string name, double duration_seconds, SamplesMaker make_samples)
        : AudioClip(std::move(name), duration_seconds) {
        if (make_samples) {
            lazy_ = std::make_shared<Lazy>(
                [make = std::move(make_samples)] { return std::make_shared<const AudioSamples>(make()); });
        }
    }
    // The same with samples that the maker shares with other clips (a cache
    // of synthesised sounds), so that they are not copied for each clip.
    using SharedSamplesMaker = std::function<std::shared_ptr<const AudioSamples>()>;
    AudioClip(std::string name, double duration_seconds, SharedSamplesMaker make_samples)
        : AudioClip(std::move(name), duration_seconds) {
        if (make_samples) lazy_ = std::make_shared<Lazy>(std::move(make_samples));
    }

    const std::string& name() const { return name_; }
    double duration() const { return duration_; }
    // None until the synthesiser or a loader has made the sound.
    const std::shared_ptr<const AudioSamples>& samples() const {
        if (!lazy_) return samples_;
        std::call_once(lazy_->once, [this] { lazy_->made = lazy_->make(); });
        return lazy_->made;
    }

  private:
    struct Lazy {
        explicit Lazy(SharedSamplesMaker maker) : make(std::move(maker)) {}
        SharedSamplesMaker make;
        std::once_flag once;
        std::shared_ptr<const AudioSamples> made;
    };

    std::string name_;
    double duration_;
    std::shared_ptr<const AudioSamples> samples_;
    std::shared_ptr<Lazy> lazy_;  // shared by copies, so a sound is made once
};

// "An audio clip or none", shared by every list and source that names it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef make_audio_clip(std::string name, double duration_seconds,
                                    std::shared_ptr<const AudioSamples> samples = nullptr) {
    return std::make_shared<const AudioClip>(std::move(name), duration_seconds, std::move(samples));
}

}  // namespace engine

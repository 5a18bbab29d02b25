#pragma once

#include <string>
#include <vector>

namespace engine {

// Where sound goes. (Placeholder interface.)
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
};

class HeadlessAudioDevice : public AudioDevice {};

}  // namespace engine

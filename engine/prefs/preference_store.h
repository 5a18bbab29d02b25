#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// Per-key strings that survive restarts. (Placeholder interface.)
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
};

class MemoryPreferenceStore : public PreferenceStore {};

}  // namespace engine

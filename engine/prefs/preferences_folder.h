#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads an environment variable; none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> read_process_environment(const char* name);

// The user's data folder for preferences: $QUILLON_PREFS_DIR, else
// $XDG_DATA_HOME/quillon, else $HOME/.local/share/quillon, else (no home at
// all) a "quillon" folder in the system's temporary directory. Empty and
// relative XDG_DATA_HOME values are ignored, as the XDG rules ask.
std::filesystem::path default_preferences_folder(
    const EnvironmentLookup& environment = read_process_environment);

}  // namespace engine

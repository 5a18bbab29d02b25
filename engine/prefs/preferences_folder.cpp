/*
 * Picks the preferences folder by trying candidates in order and taking the first that fits. It
 * only builds a path and creates nothing. The lookup is passed in, so a caller can supply an
 * environment of its own.
 */
#include "engine/prefs/preferences_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::optional<std::string> read_process_environment(const char* name) {
    const char* value = std::getenv(name);  // NOLINT: read once at start-up, on the main thread
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::filesystem::path default_preferences_folder(const EnvironmentLookup& environment) {
    // A variable set to "" counts as unset; otherwise an empty HOME would give the relative path
    // .local/share/quillon.
    auto non_empty = [&](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && !value->empty()) return value;
        return std::nullopt;
    };
    if (auto explicit_folder = non_empty("QUILLON_PREFS_DIR")) return *explicit_folder;
    if (auto xdg = non_empty("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "quillon";
    }
    if (auto home = non_empty("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "quillon";
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    // With no temporary directory either, the current folder serves, so a path comes back in any
    // case.
    if (error) temporary = ".";
    return temporary / "quillon";
}

}  // namespace engine

#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/place.h"
#include "engine/prefs/preferences_folder.h"

namespace engine {

class Log;
class Resources;

// The shape shared by the simulated services' settings files
// (content/settings/<service>.json): a JSON object of plain members, a
// "mode" naming behaviours to apply over them, and an environment variable
// that replaces the mode.

// A named value of a settings member ("europe", "failure").
struct NamedCode {
    std::string_view name;
    int code;
};

// Reads one member into its target when it has the right kind and logs why
// not otherwise ("settings/ads.json: fill: expected true or false, found a
// string; ignored"); a member that is absent leaves its target alone.
class SettingsReader {
  public:
    SettingsReader(const json::Place& document, Log& log);

    void flag(const char* key, bool& target);
    void seconds(const char* key, double& target);  // a number, 0 or more
    void text(const char* key, std::string& target);
    void named(const char* key, std::span<const NamedCode> codes, int& target);
    // Logs every member not among `known`.
    void report_unknown_members(std::initializer_list<std::string_view> known);

  private:
    template <class Read>
    void lenient(const char* key, Read read) {
        if (std::optional<json::Place> value = document_.find(key))
            json::attempt(report_, [&] { read(*value); });
    }

    json::Place document_;
    std::function<void(const json::ReadError&)> report_;
};

// A settings file's document: none, with a log line, when its text is not a
// JSON object ("settings/ads.json: not valid JSON (...); using the built-in
// behaviour").
std::optional<json::Json> parse_settings(std::string_view text, std::string_view file, Log& log);

// The parts of a mode list joined with "+" or "," ("slow+no-reward"),
// trimmed of blanks; empty parts are left out.
std::vector<std::string_view> mode_parts(std::string_view modes);

// A named change to a service's behaviour ("no-fill", "failure").
template <class Behaviour>
struct BehaviourMode {
    std::string_view name;
    void (*apply)(Behaviour&);
};

template <class Behaviour>
std::vector<std::string_view> mode_names(std::span<const BehaviourMode<Behaviour>> modes) {
    std::vector<std::string_view> names;
    for (const auto& mode : modes) names.push_back(mode.name);
    return names;
}

// Applies the modes of the list in order; false (and `behaviour` untouched)
// when a part of it is not among `modes`.
template <class Behaviour>
bool apply_modes(std::span<const BehaviourMode<Behaviour>> modes, std::string_view list,
                 Behaviour& behaviour) {
    std::vector<const BehaviourMode<Behaviour>*> chosen;
    for (std::string_view part : mode_parts(list)) {
        const BehaviourMode<Behaviour>* found = nullptr;
        for (const auto& mode : modes) {
            if (mode.name == part) found = &mode;
        }
        if (found == nullptr) return false;
        chosen.push_back(found);
    }
    for (const auto* mode : chosen) mode->apply(behaviour);
    return true;
}

// The settings file's text; none when it is missing, and none with a log
// line when it exists but cannot be read.
std::optional<std::string> read_settings_text(const Resources& content, std::string_view file, Log& log,
                                              std::string_view label);
// The mode the environment variable names, when it is set and not empty.
std::optional<std::string> mode_from_environment(const EnvironmentLookup& environment, const char* variable);

// A simulated service's settings (Settings has a `mode`): the settings
// file's, parsed by `parse`, or the built-in ones without a file; the
// environment variable, when set, names the mode instead.
template <class Settings>
Settings read_service_settings(const Resources& content, std::string_view file,
                               const EnvironmentLookup& environment, const char* variable, Log& log,
                               std::string_view label, Settings (*parse)(std::string_view, Log&)) {
    Settings settings;
    if (std::optional<std::string> text = read_settings_text(content, file, log, label))
        settings = parse(*text, log);
    if (std::optional<std::string> mode = mode_from_environment(environment, variable)) settings.mode = *mode;
    return settings;
}

}  // namespace engine

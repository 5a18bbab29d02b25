#include "engine/json/settings_reader.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

const nlohmann::json* SettingsReader::member(const char* key) const {
    auto it = document_.find(key);
    return it == document_.end() ? nullptr : &*it;
}

void SettingsReader::refuse(const char* key, const std::string& why) {
    log_.warning(label_ + ": \"" + key + "\" ignored: " + why);
}

void SettingsReader::flag(const char* key, bool& target) {
    if (const nlohmann::json* value = member(key)) {
        if (value->is_boolean()) {
            target = value->get<bool>();
        } else {
            refuse(key, "expected true or false");
        }
    }
}

void SettingsReader::seconds(const char* key, double& target) {
    if (const nlohmann::json* value = member(key)) {
        if (value->is_number() && value->get<double>() >= 0.0) {
            target = value->get<double>();
        } else {
            refuse(key, "expected a number of seconds, 0 or more");
        }
    }
}

void SettingsReader::text(const char* key, std::string& target) {
    if (const nlohmann::json* value = member(key)) {
        if (value->is_string()) {
            target = value->get<std::string>();
        } else {
            refuse(key, "expected a text");
        }
    }
}

void SettingsReader::named(const char* key, std::span<const NamedCode> codes, int& target) {
    const nlohmann::json* value = member(key);
    if (value == nullptr) return;
    if (value->is_string()) {
        const std::string name = value->get<std::string>();
        for (const NamedCode& c : codes) {
            if (c.name == name) {
                target = c.code;
                return;
            }
        }
    }
    std::string expected = "expected one of";
    for (const NamedCode& c : codes) expected += " \"" + std::string(c.name) + "\"";
    refuse(key, expected);
}

void SettingsReader::report_unknown_members(const std::vector<std::string_view>& known) {
    for (const auto& [key, value] : document_.items()) {
        bool is_known = false;
        for (std::string_view k : known) is_known = is_known || k == key;
        if (!is_known) log_.warning(label_ + ": unknown member \"" + key + "\" ignored");
    }
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string_view> mode_parts(std::string_view modes) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t cut = modes.find_first_of("+,");
        if (std::string_view part = trimmed(modes.substr(0, cut)); !part.empty()) parts.push_back(part);
        if (cut == std::string_view::npos) return parts;
        modes.remove_prefix(cut + 1);
    }
}

std::optional<std::string> read_settings_text(const Resources& content, std::string_view file, Log& log,
                                              std::string_view label) {
    if (std::optional<std::string> text = content.read_text(file)) return text;
    if (content.exists(file)) {
        log.warning(std::string(label) + ": cannot read " + std::string(file) +
                    "; using the built-in behaviour");
    }
    return std::nullopt;
}

std::optional<std::string> mode_from_environment(const EnvironmentLookup& environment, const char* variable) {
    if (!environment) return std::nullopt;
    std::optional<std::string> mode = environment(variable);
    if (!mode || mode->empty()) return std::nullopt;
    return mode;
}

}  // namespace engine

#include "engine/ads/ad_behaviour.h"

#include <array>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

struct Mode {
    std::string_view name;
    void (*apply)(AdBehaviour&);
};

constexpr std::array kModes = {
    Mode{"default", [](AdBehaviour&) {}},
    Mode{"no-fill", [](AdBehaviour& b) { b.fill = false; }},
    Mode{"init-fail", [](AdBehaviour& b) { b.start_succeeds = false; }},
    Mode{"no-reward", [](AdBehaviour& b) { b.video_rewards = false; }},
    Mode{"slow",
         [](AdBehaviour& b) {
             b.start_seconds = 2.0;
             b.load_seconds = 6.0;
         }},
    Mode{"eu",
         [](AdBehaviour& b) {
             b.region = kAdRegionEurope;
             b.consent = kAdConsentUndecided;
         }},
};

const Mode* find_mode(std::string_view name) {
    for (const Mode& mode : kModes) {
        if (mode.name == name) return &mode;
    }
    return nullptr;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

struct NamedCode {
    std::string_view name;
    int code;
};
constexpr std::array kRegions = {NamedCode{"unknown", kAdRegionUnknown}, NamedCode{"europe", kAdRegionEurope},
                                 NamedCode{"elsewhere", kAdRegionElsewhere}};
constexpr std::array kConsents = {NamedCode{"personalized", kAdConsentPersonalized},
                                  NamedCode{"non-personalized", kAdConsentNonPersonalized},
                                  NamedCode{"undecided", kAdConsentUndecided}};

template <std::size_t N>
std::optional<int> code_named(const std::array<NamedCode, N>& codes, const std::string& name) {
    for (const NamedCode& c : codes) {
        if (c.name == name) return c.code;
    }
    return std::nullopt;
}

// Reads one member into `target` when it has the right kind; logs why not otherwise.
class SettingsReader {
  public:
    SettingsReader(const nlohmann::json& document, Log& log) : document_(document), log_(log) {}

    void flag(const char* key, bool& target) {
        if (const nlohmann::json* value = member(key)) {
            if (value->is_boolean()) {
                target = value->get<bool>();
            } else {
                refuse(key, "expected true or false");
            }
        }
    }
    void seconds(const char* key, double& target) {
        if (const nlohmann::json* value = member(key)) {
            if (value->is_number() && value->get<double>() >= 0.0) {
                target = value->get<double>();
            } else {
                refuse(key, "expected a number of seconds, 0 or more");
            }
        }
    }
    template <std::size_t N>
    void named(const char* key, const std::array<NamedCode, N>& codes, int& target) {
        if (const nlohmann::json* value = member(key)) {
            std::optional<int> code =
                value->is_string() ? code_named(codes, value->get<std::string>()) : std::nullopt;
            if (code) {
                target = *code;
            } else {
                std::string expected = "expected one of";
                for (const NamedCode& c : codes) expected += " \"" + std::string(c.name) + "\"";
                refuse(key, expected);
            }
        }
    }
    void text(const char* key, std::string& target) {
        if (const nlohmann::json* value = member(key)) {
            if (value->is_string()) {
                target = value->get<std::string>();
            } else {
                refuse(key, "expected a text");
            }
        }
    }
    void report_unknown_members(const std::vector<std::string_view>& known) {
        for (const auto& [key, value] : document_.items()) {
            bool is_known = false;
            for (std::string_view k : known) is_known = is_known || k == key;
            if (!is_known) log_.warning("ads settings: unknown member \"" + key + "\" ignored");
        }
    }

  private:
    const nlohmann::json* member(const char* key) const {
        auto it = document_.find(key);
        return it == document_.end() ? nullptr : &*it;
    }
    void refuse(const char* key, const std::string& why) {
        log_.warning(std::string("ads settings: \"") + key + "\" ignored: " + why);
    }

    const nlohmann::json& document_;
    Log& log_;
};

}  // namespace

std::vector<std::string_view> ad_mode_names() {
    std::vector<std::string_view> names;
    for (const Mode& mode : kModes) names.push_back(mode.name);
    return names;
}

bool apply_ad_mode(std::string_view mode, AdBehaviour& behaviour) {
    std::vector<const Mode*> parts;
    while (true) {
        const std::size_t cut = mode.find_first_of("+,");
        std::string_view part = trimmed(mode.substr(0, cut));
        if (!part.empty()) {
            const Mode* found = find_mode(part);
            if (found == nullptr) return false;
            parts.push_back(found);
        }
        if (cut == std::string_view::npos) break;
        mode.remove_prefix(cut + 1);
    }
    for (const Mode* part : parts) part->apply(behaviour);
    return true;
}

AdSettings parse_ad_settings(std::string_view json_text, Log& log) {
    AdSettings settings;
    const nlohmann::json document = nlohmann::json::parse(json_text, nullptr, false);
    if (!document.is_object()) {
        log.warning("ads settings: not a JSON object; using the built-in behaviour");
        return settings;
    }
    SettingsReader read(document, log);
    AdBehaviour& b = settings.base;
    read.text("mode", settings.mode);
    read.flag("start_succeeds", b.start_succeeds);
    read.seconds("start_seconds", b.start_seconds);
    read.seconds("region_seconds", b.region_seconds);
    read.flag("fill", b.fill);
    read.seconds("load_seconds", b.load_seconds);
    read.seconds("video_seconds", b.video_seconds);
    read.flag("video_rewards", b.video_rewards);
    read.seconds("skip_seconds", b.skip_seconds);
    read.seconds("interstitial_seconds", b.interstitial_seconds);
    read.seconds("banner_refresh_seconds", b.banner_refresh_seconds);
    read.named("region", kRegions, b.region);
    read.named("consent", kConsents, b.consent);
    read.report_unknown_members({"mode", "start_succeeds", "start_seconds", "region_seconds", "fill",
                                 "load_seconds", "video_seconds", "video_rewards", "skip_seconds",
                                 "interstitial_seconds", "banner_refresh_seconds", "region", "consent",
                                 "comment"});
    return settings;
}

AdSettings read_ad_settings(const Resources& content, const EnvironmentLookup& environment, Log& log) {
    AdSettings settings;
    if (std::optional<std::string> text = content.read_text(kAdSettingsFile)) {
        settings = parse_ad_settings(*text, log);
    } else if (content.exists(kAdSettingsFile)) {
        log.warning("ads settings: cannot read " + std::string(kAdSettingsFile) +
                    "; using the built-in behaviour");
    }
    if (environment) {
        if (std::optional<std::string> mode = environment(kAdModeVariable); mode && !mode->empty()) {
            settings.mode = *mode;
        }
    }
    return settings;
}

}  // namespace engine

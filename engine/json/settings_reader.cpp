/*
 * Reads settings so that a bad value costs a log line and not the whole load. Each typed reader
 * passes a small function to lenient(), which skips absent members and sends a ReadError to the
 * log; targets are assigned last, so a refused value leaves the default standing. The free
 * functions fetch and parse the text, split mode lists and look up the mode override.
 */
#include "engine/json/settings_reader.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/json/parse_text.h"

namespace engine {

// The place only refers to its JSON and the callback holds `log` by reference, so both the
// document and the log must outlive the reader.
SettingsReader::SettingsReader(const json::Place& document, Log& log)
    : document_(document), report_([&log](const json::ReadError& problem) {
          log.warning(std::string(problem.what()) + "; ignored");
      }) {}

void SettingsReader::flag(const char* key, bool& target) {
    lenient(key, [&](const json::Place& value) { target = value.get<bool>(); });
}

void SettingsReader::seconds(const char* key, double& target) {
    lenient(key, [&](const json::Place& value) {
        // The kind is tested before get() so that a string and a negative number such as -0.5 get
        // the same message; 0 is accepted.
        if (!value.json().is_number() || value.get<double>() < 0.0)
            value.fail("expected a number of seconds, 0 or more");
        target = value.get<double>();
    });
}

void SettingsReader::text(const char* key, std::string& target) {
    lenient(key, [&](const json::Place& value) { target = value.get<std::string>(); });
}

void SettingsReader::named(const char* key, std::span<const NamedCode> codes, int& target) {
    lenient(key, [&](const json::Place& value) {
        // A value that is not a string falls through to the same refusal as an unknown name. Names
        // must match exactly, and the first match wins.
        if (value.json().is_string()) {
            const std::string name = value.get<std::string>();
            for (const NamedCode& c : codes) {
                if (c.name == name) {
                    target = c.code;
                    return;
                }
            }
        }
        std::string expected = "expected one of";
        for (const NamedCode& c : codes) expected += " \"" + std::string(c.name) + "\"";
        value.fail(expected);
    });
}

void SettingsReader::report_unknown_members(std::initializer_list<std::string_view> known) {
    document_.report_unknown_members(known, report_);
}

std::optional<json::Json> parse_settings(std::string_view text, std::string_view file, Log& log) {
    try {
        json::Json document = json::parse_text(text, file);
        if (!document.is_object()) {
            // Thrown inside the try so that text of the wrong shape ends in the same log line as
            // text that does not parse.
            json::Place(document, std::string(file))
                .fail("expected a JSON object, found " + json::detail::kind_of(document));
        }
        return document;
    } catch (const json::ReadError& problem) {
        log.warning(std::string(problem.what()) + "; using the built-in behaviour");
        return std::nullopt;
    }
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// The parts are views into `modes`, whose text must outlive them. "slow + no-reward," is cut at 5,
// then at 10 of the rest, and leaves an empty tail: the result is "slow" and "no-reward".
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
    // Asked only after a failed read, to tell an unreadable file from a missing one, which is
    // passed over silently.
    if (content.exists(file)) {
        log.warning(std::string(label) + ": cannot read " + std::string(file) +
                    "; using the built-in behaviour");
    }
    return std::nullopt;
}

std::optional<std::string> mode_from_environment(const EnvironmentLookup& environment, const char* variable) {
    if (!environment) return std::nullopt;
    std::optional<std::string> mode = environment(variable);
    // An empty variable counts as unset, so read_service_settings keeps the mode it already has.
    if (!mode || mode->empty()) return std::nullopt;
    return mode;
}

}  // namespace engine

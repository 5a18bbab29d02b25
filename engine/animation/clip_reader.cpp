#include "engine/animation/clip_reader.h"

#include <nlohmann/json.hpp>

#include "engine/json/reader_errors.h"

namespace engine {
namespace {

using Json = nlohmann::json;

float read_number(const Json& json, const std::string& where) {
    if (!json.is_number()) fail_reading(where, "expected a number");
    return json.get<float>();
}

const Json& required_member(const Json& object, std::string_view member, const std::string& where) {
    const Json* found = optional_member(object, member);
    if (found == nullptr) fail_reading(member_path(where, member), "missing");
    return *found;
}

ClipProperty read_property(const Json& json, const std::string& where) {
    if (!json.is_string()) fail_reading(where, "expected \"position\", \"scale\", \"alpha\" or \"active\"");
    const auto& text = json.get_ref<const std::string&>();
    if (text == "position") return ClipProperty::LocalPosition;
    if (text == "scale") return ClipProperty::LocalScale;
    if (text == "alpha") return ClipProperty::Alpha;
    if (text == "active") return ClipProperty::Active;
    fail_reading(where, "unknown property \"" + text + "\" (expected position, scale, alpha or active)");
}

Vec3 read_value(const Json& json, ClipProperty property, const std::string& where) {
    if (property == ClipProperty::Alpha) return {read_number(json, where), 0.0f, 0.0f};
    if (property == ClipProperty::Active) {
        if (!json.is_boolean()) fail_reading(where, "expected true or false");
        return {json.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f};
    }
    if (!json.is_array() || json.size() < 2 || json.size() > 3)
        fail_reading(where, "expected [x, y] or [x, y, z]");
    // A 2D key leaves depth alone: 0 for a position, 1 for a scale.
    const float default_z = property == ClipProperty::LocalScale ? 1.0f : 0.0f;
    return {read_number(json[0], where + "[0]"), read_number(json[1], where + "[1]"),
            json.size() == 3 ? read_number(json[2], where + "[2]") : default_z};
}

void check_time(float time, float length, const std::string& where) {
    if (time < 0.0f || time > length) {
        fail_reading(where,
                     std::to_string(time) + " is outside the clip (0 to " + std::to_string(length) + ")");
    }
}

ClipTrack read_track(const Json& json, float length, const std::string& where) {
    if (!json.is_object()) fail_reading(where, "expected an object");
    ClipTrack track;
    if (const Json* path = optional_member(json, "path")) {
        if (!path->is_string()) fail_reading(member_path(where, "path"), "expected a text");
        track.path = path->get<std::string>();
    }
    track.property = read_property(required_member(json, "property", where), member_path(where, "property"));
    const std::string keys_where = member_path(where, "keys");
    const Json& keys = required_member(json, "keys", where);
    if (!keys.is_array() || keys.empty()) fail_reading(keys_where, "expected a list of at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key_where = keys_where + "[" + std::to_string(i) + "]";
        if (!keys[i].is_object()) fail_reading(key_where, "expected an object");
        ClipKey key;
        key.time = read_number(required_member(keys[i], "time", key_where), member_path(key_where, "time"));
        check_time(key.time, length, member_path(key_where, "time"));
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            fail_reading(member_path(key_where, "time"), "keys must be in time order");
        }
        key.value = read_value(required_member(keys[i], "value", key_where), track.property,
                               member_path(key_where, "value"));
        track.keys.push_back(key);
    }
    return track;
}

AnimationClip read_clip(const Json& json, std::string_view name) {
    if (!json.is_object()) fail_reading("", "expected an object");
    AnimationClip clip;
    clip.name = std::string(name);
    if (const Json* stated = optional_member(json, "name")) {
        if (!stated->is_string() || stated->get<std::string>() != name) {
            fail_reading("name", "must be \"" + std::string(name) + "\", the file's name");
        }
    }
    clip.length = read_number(required_member(json, "length", ""), "length");
    if (clip.length < 0.0f) fail_reading("length", "must not be negative");
    if (const Json* loop = optional_member(json, "loop")) {
        if (!loop->is_boolean()) fail_reading("loop", "expected true or false");
        clip.loop = loop->get<bool>();
    }
    if (clip.loop && clip.length <= 0.0f) fail_reading("length", "a looping clip needs a length above 0");
    if (const Json* tracks = optional_member(json, "tracks")) {
        if (!tracks->is_array()) fail_reading("tracks", "expected a list");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            clip.tracks.push_back(read_track((*tracks)[i], clip.length, "tracks[" + std::to_string(i) + "]"));
        }
    }
    if (const Json* events = optional_member(json, "events")) {
        if (!events->is_array()) fail_reading("events", "expected a list");
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            const Json& event = (*events)[i];
            if (!event.is_object()) fail_reading(where, "expected an object");
            const float time = read_number(required_member(event, "time", where), member_path(where, "time"));
            check_time(time, clip.length, member_path(where, "time"));
            const Json& function = required_member(event, "function", where);
            if (!function.is_string() || function.get<std::string>().empty()) {
                fail_reading(member_path(where, "function"), "expected the name of a handler");
            }
            clip.add_event(time, function.get<std::string>());
        }
    }
    return clip;
}

}  // namespace

ClipReadResult read_animation_clip(std::string_view text, std::string_view name) {
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return {std::nullopt, "not valid JSON text"};
    try {
        return {read_clip(json, name), {}};
    } catch (const ReaderError& error) {
        return {std::nullopt, error.message};
    }
}

}  // namespace engine

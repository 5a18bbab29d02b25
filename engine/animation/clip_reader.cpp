/*
 * Turns the JSON text of an animation clip into an AnimationClip, checking values on the way.
 * read_animation_clip parses the text and gives the root to read_clip, which passes each track to
 * read_track and from there to the readers of properties, times and values. A bad value calls fail
 * on its Place, which leaves by exception; the entry point turns that ReadError into the result's
 * error text, so no half-read clip gets out.
 */
#include "engine/animation/clip_reader.h"

#include "engine/json/parse_text.h"
#include "engine/json/place.h"

namespace engine {
namespace {

using json::Place;

ClipProperty read_property(const Place& place) {
    if (!place.json().is_string()) place.fail("expected \"position\", \"scale\", \"alpha\" or \"active\"");
    const std::string text = place.get<std::string>();
    if (text == "position") return ClipProperty::LocalPosition;
    if (text == "scale") return ClipProperty::LocalScale;
    if (text == "alpha") return ClipProperty::Alpha;
    if (text == "active") return ClipProperty::Active;
    place.fail("unknown property \"" + text + "\" (expected position, scale, alpha or active)");
}

// Every property is stored as a Vec3; alpha and active use only x, so an active value of true
// becomes (1, 0, 0).
Vec3 read_value(const Place& place, ClipProperty property) {
    if (property == ClipProperty::Alpha) return {place.get<float>(), 0.0f, 0.0f};
    if (property == ClipProperty::Active) return {place.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f};
    // A 2D key leaves depth alone: 0 for a position, 1 for a scale.
    const std::vector<float> v = place.floats(2, 3);
    // The list [2, 3] gives (2, 3, 1) as a scale and (2, 3, 0) as a position.
    return {v[0], v[1], v.size() == 3 ? v[2] : property == ClipProperty::LocalScale ? 1.0f : 0.0f};
}

float read_time(const Place& place, float length) {
    const float time = place.get<float>();
    // Both ends count as inside: with a length of 2, times 0 and 2 pass.
    if (time < 0.0f || time > length) {
        place.fail(std::to_string(time) + " is outside the clip (0 to " + std::to_string(length) + ")");
    }
    return time;
}

ClipTrack read_track(const Place& place, float length) {
    ClipTrack track;
    track.path = place.get_or<std::string>("path", "");
    track.property = read_property(place.member("property"));
    const Place keys = place.member("keys");
    if (!keys.json().is_array() || keys.json().empty()) keys.fail("expected a list of at least one key");
    for (const Place& key_place : keys.elements()) {
        ClipKey key;
        const Place time = key_place.member("time");
        key.time = read_time(time, length);
        // Equal times pass, so two keys may share a moment; 0.4 after 0.5 fails.
        if (!track.keys.empty() && key.time < track.keys.back().time) time.fail("keys must be in time order");
        key.value = read_value(key_place.member("value"), track.property);
        track.keys.push_back(key);
    }
    return track;
}

AnimationClip read_clip(const Place& root, std::string_view name) {
    AnimationClip clip;
    clip.name = std::string(name);
    if (std::optional<Place> stated = root.find("name")) {
        if (!stated->json().is_string() || stated->get<std::string>() != name) {
            stated->fail("must be \"" + std::string(name) + "\", the file's name");
        }
    }
    const Place length = root.member("length");
    // Read ahead of the tracks and events, because their times are checked against it.
    clip.length = length.get<float>();
    if (clip.length < 0.0f) length.fail("must not be negative");
    root.read("loop", clip.loop);
    // A length of 0 passes the check above, so a clip that does not loop may have it.
    if (clip.loop && clip.length <= 0.0f) length.fail("a looping clip needs a length above 0");
    if (std::optional<Place> tracks = root.find("tracks")) {
        for (const Place& track : tracks->elements()) clip.tracks.push_back(read_track(track, clip.length));
    }
    if (std::optional<Place> events = root.find("events")) {
        for (const Place& event : events->elements()) {
            const float time = read_time(event.member("time"), clip.length);
            const Place function = event.member("function");
            if (!function.json().is_string() || function.get<std::string>().empty()) {
                function.fail("expected the name of a handler");
            }
            // Unlike keys, events are not checked for time order here.
            clip.add_event(time, function.get<std::string>());
        }
    }
    return clip;
}

}  // namespace

ClipReadResult read_animation_clip(std::string_view text, std::string_view name) {
    try {
        const json::Json document = json::parse_text(text, "");
        return {read_clip(Place(document, ""), name), {}};
    } catch (const json::ReadError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace engine

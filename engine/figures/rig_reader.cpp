/*
 * Turns the JSON text of a figure's rig into a Rig, or into the list of what is wrong with it.
 * read_rig parses the text and hands the root to a RigReader, which fills the caller's Rig in
 * place and sends problems through report_ into errors. Bones come first, then parts, then skins
 * and animations, because later sections name earlier ones and store indexes looked up in the
 * lists filled so far. After a problem the reading goes on with placeholder values, and read_rig
 * discards such a rig at the end.
 */
#include "engine/figures/rig_reader.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/json/parse_text.h"
#include "engine/json/place.h"

namespace engine {

namespace {

using json::Place;

// A member [x, y] when it is there, `fallback` otherwise.
Vec2 vector_or(const Place& object, std::string_view name, Vec2 fallback) {
    const std::optional<Place> found = object.find(name);
    if (!found) return fallback;
    const std::vector<float> v = found->floats(2, 2);
    return {v[0], v[1]};
}

// "#rrggbb" or "#rrggbbaa"
Color color(const Place& place) {
    // A value that is not a string becomes empty text, which fails the length test and so gets the
    // same message as a misspelt colour.
    const std::string text = place.json().is_string() ? place.get<std::string>() : std::string();
    // The length comes first so that text[0] exists. The digit check keeps std::stoi below from
    // throwing its own exceptions, which are not read errors.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) place.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    auto channel = [&](std::size_t i) {
        // i is the position of the first of two digits: in "#ff8000" channel(3) reads "80", which
        // is 128, and gives about 0.502.
        return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

// Walks the JSON of one rig file, collecting every problem with the path of
// the member where it was found: each read that fails is noted and the
// reading goes on, so that one pass reports them all.
class RigReader {
  public:
    explicit RigReader(Rig& rig) : rig_(rig) {}

    std::vector<std::string> errors;

    void read(const Place& root) {
        if (!root.json().is_object())
            return note(root, "expected a JSON object with bones, parts and animations");
        root.report_unknown_members({"bones", "parts", "skins", "animations"}, report_);
        read_bones(root);
        read_parts(root);
        read_skins(root);
        read_animations(root);
    }

  private:
    // Tells whether the read succeeded. What it assigned before failing stays assigned, and
    // wrapping one member per call lets the others still be read.
    template <class Read>
    bool noted(Read&& read) {
        return json::attempt(report_, std::forward<Read>(read));
    }
    void note(const Place& place, std::string_view problem) { report_(place.problem(problem)); }
    std::optional<Color> noted_color(const Place& place) {
        std::optional<Color> c;
        noted([&] { c = color(place); });
        return c;
    }

    // The members of the object `object` holds as `name` (named skins,
    // animations, tracks); none when it is absent, and none with `problem`
    // noted when it is not an object.
    std::vector<std::pair<std::string, Place>> entries(const Place& object, std::string_view name,
                                                       std::string_view problem) {
        const std::optional<Place> found = object.find(name);
        if (!found) return {};
        if (!found->json().is_object()) {
            note(*found, problem);
            return {};
        }
        return found->members();
    }

    // An object whose members are all in `known`; false (and noted) when it is not an object.
    bool object_of(const Place& place, std::initializer_list<std::string_view> known) {
        return noted([&] { place.report_unknown_members(known, report_); });
    }

    void read_bones(const Place& root) {
        const std::optional<Place> bones = root.find("bones");
        if (!bones || !bones->json().is_array() || bones->json().empty()) {
            // When the member is missing there is no Place to report at, so the path is built from
            // the root's.
            return report_(json::ReadError(root.file(), root.path().member("bones"),
                                           "expected a non-empty list of bones"));
        }
        for (const Place& b : bones->elements()) {
            if (!object_of(b, {"name", "parent", "position", "rotation", "scale"})) continue;
            RigBone bone;
            noted([&] {
                const Place name = b.member("name");
                bone.name = name.get<std::string>();
                if (!bone.name.empty() && rig_.find_bone(bone.name) >= 0)
                    name.fail("repeats \"" + bone.name + "\"");
            });
            noted([&] {
                if (const std::optional<Place> parent = b.find("parent")) {
                    const std::string name = parent->get<std::string>();
                    // rig_.bones holds only the bones read before this one, so a bone cannot name
                    // itself, and a parent's index is lower than its child's.
                    bone.parent = rig_.find_bone(name);
                    if (bone.parent < 0) parent->fail("no earlier bone named \"" + name + "\"");
                }
            });
            noted([&] { bone.position = vector_or(b, "position", {}); });
            noted([&] { b.read("rotation", bone.rotation); });
            noted([&] { bone.scale = vector_or(b, "scale", {1.0f, 1.0f}); });
            // Added even when a member failed, so that children and parts naming this bone are not
            // reported as well.
            rig_.bones.push_back(std::move(bone));
        }
    }

    // Gives the bone's index, or a negative number after noting the problem. It does not stop the
    // caller, who must check the result before using it as an index.
    int bone_named(const std::string& name, const Place& place) {
        const int bone = rig_.find_bone(name);
        if (bone < 0) note(place, "no bone named \"" + name + "\"");
        return bone;
    }

    int part_named(const std::string& name, const Place& place) {
        const int part = rig_.find_part(name);
        if (part < 0) note(place, "no part named \"" + name + "\"");
        return part;
    }

    void read_parts(const Place& root) {
        const std::optional<Place> parts = root.find("parts");
        if (!parts) return;
        if (!parts->json().is_array()) return note(*parts, "expected a list of parts");
        const std::vector<Place> elements = parts->elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Place& p = elements[i];
            if (!object_of(
                    p, {"name", "bone", "sprite", "offset", "size", "rotation", "order", "tint", "alpha"}))
                continue;
            RigPart part;
            noted([&] {
                const Place name = p.member("name");
                part.name = name.get<std::string>();
                if (!part.name.empty() && rig_.find_part(part.name) >= 0)
                    name.fail("repeats \"" + part.name + "\"");
            });
            noted([&] {
                const Place bone = p.member("bone");
                // An unknown bone has been noted by now; 0 merely keeps a negative index out of
                // the field until read_rig discards the rig.
                part.bone = std::max(0, bone_named(bone.get<std::string>(), bone));
            });
            noted([&] { p.read("sprite", part.sprite); });
            noted([&] { part.offset = vector_or(p, "offset", {}); });
            noted([&] { part.size = vector_or(p, "size", {1.0f, 1.0f}); });
            noted([&] { p.read("rotation", part.rotation); });
            // File order is the default: the third element gets 2, and skipped elements still
            // count. It is set before the read so that a given "order" replaces it.
            part.order = static_cast<int>(i);
            noted([&] { p.read("order", part.order); });
            if (const std::optional<Place> tint = p.find("tint"))
                part.tint = noted_color(*tint).value_or(Color{});
            noted([&] { p.read("alpha", part.alpha); });
            rig_.parts.push_back(std::move(part));
        }
    }

    void read_skins(const Place& root) {
        for (const auto& [name, s] : entries(root, "skins", "expected an object of named skins")) {
            if (!object_of(s, {"sprites", "tints"})) continue;
            RigSkin skin;
            skin.name = name;
            for (const auto& [part_name, sprite] :
                 entries(s, "sprites", "expected an object of part: sprite")) {
                // Looked up before the value is checked, so an entry with both an unknown part and
                // a bad sprite gets both problems reported.
                const int part = part_named(part_name, sprite);
                if (!sprite.json().is_string()) {
                    note(sprite, "expected a sprite name");
                } else if (part >= 0) {
                    skin.sprites[part] = sprite.get<std::string>();
                }
            }
            for (const auto& [part_name, tint] : entries(s, "tints", "expected an object of part: colour")) {
                const int part = part_named(part_name, tint);
                if (std::optional<Color> c = noted_color(tint); c && part >= 0) skin.tints[part] = *c;
            }
            rig_.skins.push_back(std::move(skin));
        }
    }

    // Keys are [time, value...] with an optional trailing "stepped".
    template <class T>
    Channel<T> read_channel(const Place& keys, float duration, std::size_t values) {
        Channel<T> channel;
        if (!keys.json().is_array() || keys.json().empty()) {
            note(keys, "expected a non-empty list of keys");
            return channel;
        }
        const std::string shape = values == 1 ? "[time, value]" : "[time, x, y]";
        float last_time = 0.0f;
        const std::vector<Place> elements = keys.elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Place& key = elements[i];
            const json::Json& k = key.json();
            // With values 2, [0.5, 10, 20, "stepped"] has size 4 and is stepped; without the word
            // it has size 3. Testing the size first keeps back() off an empty array.
            const bool stepped = k.is_array() && k.size() == values + 2 && k.back() == "stepped";
            bool shaped = k.is_array() && (k.size() == values + 1 || stepped);
            // Indexes 0 (the time) to `values` must be numbers. The loop runs only when the size
            // fits, so k[n] stays inside the array.
            for (std::size_t n = 0; shaped && n <= values; ++n) shaped = k[n].is_number();
            Keyframe<T> frame;
            frame.stepped = stepped;
            const bool read = noted([&] {
                if (!shaped) key.fail("expected " + shape + ", optionally followed by \"stepped\"");
                frame.time = key[0].get<float>();
                if constexpr (std::is_same_v<T, float>) {
                    frame.value = key[1].get<float>();
                } else {
                    frame.value = Vec2{key[1].get<float>(), key[2].get<float>()};
                }
            });
            if (!read) continue;
            // The small margin lets rounding pass: with a duration of 1, a key at 1.00005 is
            // accepted and one at 1.001 is noted.
            if (frame.time < 0.0f || frame.time > duration + 1e-4f) {
                note(key, "time " + std::to_string(frame.time) + " is outside the animation's duration");
            } else if (i > 0 && frame.time < last_time) {
                note(key, "keys must be in time order");
            }
            // Moves on even after a key out of order: times 0, 0.5, 0.2, 0.3 bring one error, at
            // 0.2, and not a second at 0.3.
            last_time = frame.time;
            channel.keys.push_back(frame);
        }
        return channel;
    }

    void read_animations(const Place& root) {
        for (const auto& entry : entries(root, "animations", "expected an object of named animations")) {
            const Place& a = entry.second;
            if (!object_of(a, {"duration", "bones", "parts"})) continue;
            RigAnimation animation;
            animation.name = entry.first;
            noted([&] {
                const Place duration = a.member("duration");
                animation.duration = duration.get<float>();
                // The tracks below are read even if this fails, so their own problems show in the
                // same pass.
                if (!(animation.duration > 0.0f)) duration.fail("must be above 0");
            });
            read_bone_tracks(a, animation);
            read_part_tracks(a, animation);
            rig_.animations.push_back(std::move(animation));
        }
    }

    void read_bone_tracks(const Place& a, RigAnimation& animation) {
        for (const auto& [bone_name, channels] :
             entries(a, "bones", "expected an object of bone: channels")) {
            BoneTrack track;
            // An unknown bone does not stop the reading: its channels are still checked, and the
            // track is dropped at the end.
            track.bone = bone_named(bone_name, channels);
            // Tested by hand because the calls below run outside noted(), where a ReadError would
            // end the reading of the whole file.
            if (!channels.json().is_object()) {
                note(channels, "expected an object with rotation, offset or scale");
                continue;
            }
            channels.report_unknown_members({"rotation", "offset", "scale"}, report_);
            const float d = animation.duration;
            if (const auto rotation = channels.find("rotation"))
                track.rotation = read_channel<float>(*rotation, d, 1);
            if (const auto offset = channels.find("offset")) track.offset = read_channel<Vec2>(*offset, d, 2);
            if (const auto scale = channels.find("scale")) track.scale = read_channel<Vec2>(*scale, d, 2);
            if (track.bone >= 0) animation.bones.push_back(std::move(track));
        }
    }

    // Follows the same steps as read_bone_tracks, with alpha as its one channel.
    void read_part_tracks(const Place& a, RigAnimation& animation) {
        for (const auto& [part_name, channels] :
             entries(a, "parts", "expected an object of part: channels")) {
            PartTrack track;
            track.part = part_named(part_name, channels);
            if (!channels.json().is_object()) {
                note(channels, "expected an object with alpha");
                continue;
            }
            channels.report_unknown_members({"alpha"}, report_);
            if (const auto alpha = channels.find("alpha"))
                track.alpha = read_channel<float>(*alpha, animation.duration, 1);
            if (track.part >= 0) animation.parts.push_back(std::move(track));
        }
    }

    Rig& rig_;
    // Captures `this`, so the reader must be used where it was built: a copy's report_ would still
    // append to the first reader's errors.
    const std::function<void(const json::ReadError&)> report_ = [this](const json::ReadError& problem) {
        errors.emplace_back(problem.what());
    };
};

}  // namespace

RigReadResult read_rig(std::string_view json_text, std::string_view source, std::string rig_name) {
    RigReadResult result;
    result.rig.name = rig_name;
    RigReader reader(result.rig);
    try {
        const json::Json root = json::parse_text(json_text, source);
        reader.read(Place(root, std::string(source)));
    } catch (const json::ReadError& problem) {
        // Invalid JSON ends here with a single error, as nothing was read. A ReadError that
        // escaped the reader joins the problems noted before it.
        reader.errors.emplace_back(problem.what());
    }
    // ok() looks at result.errors, so the move has to come before the test below.
    result.errors = std::move(reader.errors);
    // Only the name survives, which is why rig_name was copied above and not moved.
    if (!result.ok()) result.rig = Rig{rig_name, {}, {}, {}, {}};
    return result;
}

}  // namespace engine

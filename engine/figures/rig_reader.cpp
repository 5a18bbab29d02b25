#include "engine/figures/rig_reader.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Walks the JSON of one rig file, collecting every problem with the path of
// the member where it was found.
class RigReader {
  public:
    RigReader(std::string_view source, Rig& rig) : source_(source), rig_(rig) {}

    std::vector<std::string> errors;

    void read(const Json& root) {
        if (!root.is_object()) return fail("", "expected a JSON object with bones, parts and animations");
        expect_members(root, "", {"bones", "parts", "skins", "animations"});
        read_bones(root);
        read_parts(root);
        read_skins(root);
        read_animations(root);
    }

    void fail(const std::string& path, const std::string& problem) {
        errors.push_back(std::string(source_) + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

  private:
    static std::string join(const std::string& path, const std::string& member) {
        return path.empty() ? member : path + "." + member;
    }
    static std::string at(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    // A misspelt member would otherwise be ignored silently.
    void expect_members(const Json& object, const std::string& path,
                        std::initializer_list<const char*> known) {
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) fail(join(path, key), "unknown member");
        }
    }

    std::optional<std::string> string_member(const Json& object, const std::string& path, const char* key,
                                             bool required) {
        if (!object.contains(key)) {
            if (required) fail(join(path, key), "missing");
            return std::nullopt;
        }
        const Json& value = object.at(key);
        if (!value.is_string()) {
            fail(join(path, key), "expected a string");
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    float number_member(const Json& object, const std::string& path, const char* key, float fallback) {
        if (!object.contains(key)) return fallback;
        const Json& value = object.at(key);
        if (!value.is_number()) {
            fail(join(path, key), "expected a number");
            return fallback;
        }
        return value.get<float>();
    }

    Vec2 vector_member(const Json& object, const std::string& path, const char* key, Vec2 fallback) {
        if (!object.contains(key)) return fallback;
        const Json& value = object.at(key);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            fail(join(path, key), "expected [x, y]");
            return fallback;
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    std::optional<Color> color(const Json& value, const std::string& path) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) {
            fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return std::nullopt;
        }
        auto channel = [&](std::size_t i) {
            return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
        };
        return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }

    void read_bones(const Json& root) {
        if (!root.contains("bones") || !root["bones"].is_array() || root["bones"].empty()) {
            return fail("bones", "expected a non-empty list of bones");
        }
        const Json& bones = root["bones"];
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const std::string path = at("bones", i);
            const Json& b = bones[i];
            if (!b.is_object()) {
                fail(path, "expected an object");
                continue;
            }
            expect_members(b, path, {"name", "parent", "position", "rotation", "scale"});
            RigBone bone;
            bone.name = string_member(b, path, "name", true).value_or("");
            if (!bone.name.empty() && rig_.find_bone(bone.name) >= 0)
                fail(join(path, "name"), "repeats \"" + bone.name + "\"");
            if (auto parent = string_member(b, path, "parent", false)) {
                bone.parent = rig_.find_bone(*parent);
                if (bone.parent < 0) fail(join(path, "parent"), "no earlier bone named \"" + *parent + "\"");
            }
            bone.position = vector_member(b, path, "position", {});
            bone.rotation = number_member(b, path, "rotation", 0.0f);
            bone.scale = vector_member(b, path, "scale", {1.0f, 1.0f});
            rig_.bones.push_back(std::move(bone));
        }
    }

    int bone_named(const std::string& name, const std::string& path) {
        const int bone = rig_.find_bone(name);
        if (bone < 0) fail(path, "no bone named \"" + name + "\"");
        return bone;
    }

    int part_named(const std::string& name, const std::string& path) {
        const int part = rig_.find_part(name);
        if (part < 0) fail(path, "no part named \"" + name + "\"");
        return part;
    }

    void read_parts(const Json& root) {
        if (!root.contains("parts")) return;
        const Json& parts = root["parts"];
        if (!parts.is_array()) return fail("parts", "expected a list of parts");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string path = at("parts", i);
            const Json& p = parts[i];
            if (!p.is_object()) {
                fail(path, "expected an object");
                continue;
            }
            expect_members(
                p, path, {"name", "bone", "sprite", "offset", "size", "rotation", "order", "tint", "alpha"});
            RigPart part;
            part.name = string_member(p, path, "name", true).value_or("");
            if (!part.name.empty() && rig_.find_part(part.name) >= 0)
                fail(join(path, "name"), "repeats \"" + part.name + "\"");
            if (auto bone = string_member(p, path, "bone", true))
                part.bone = std::max(0, bone_named(*bone, join(path, "bone")));
            part.sprite = string_member(p, path, "sprite", false).value_or("");
            part.offset = vector_member(p, path, "offset", {});
            part.size = vector_member(p, path, "size", {1.0f, 1.0f});
            part.rotation = number_member(p, path, "rotation", 0.0f);
            part.order = static_cast<int>(number_member(p, path, "order", static_cast<float>(i)));
            if (p.contains("tint")) part.tint = color(p["tint"], join(path, "tint")).value_or(Color{});
            part.alpha = number_member(p, path, "alpha", 1.0f);
            rig_.parts.push_back(std::move(part));
        }
    }

    void read_skins(const Json& root) {
        if (!root.contains("skins")) return;
        const Json& skins = root["skins"];
        if (!skins.is_object()) return fail("skins", "expected an object of named skins");
        for (const auto& [name, s] : skins.items()) {
            const std::string path = join("skins", name);
            if (!s.is_object()) {
                fail(path, "expected an object");
                continue;
            }
            expect_members(s, path, {"sprites", "tints"});
            RigSkin skin;
            skin.name = name;
            if (s.contains("sprites")) {
                const std::string sprites_path = join(path, "sprites");
                if (!s["sprites"].is_object()) fail(sprites_path, "expected an object of part: sprite");
                for (const auto& [part_name, sprite] : s["sprites"].items()) {
                    const std::string where = join(sprites_path, part_name);
                    const int part = part_named(part_name, where);
                    if (!sprite.is_string()) fail(where, "expected a sprite name");
                    if (part >= 0 && sprite.is_string()) skin.sprites[part] = sprite.get<std::string>();
                }
            }
            if (s.contains("tints")) {
                const std::string tints_path = join(path, "tints");
                if (!s["tints"].is_object()) fail(tints_path, "expected an object of part: colour");
                for (const auto& [part_name, tint] : s["tints"].items()) {
                    const std::string where = join(tints_path, part_name);
                    const int part = part_named(part_name, where);
                    auto c = color(tint, where);
                    if (part >= 0 && c) skin.tints[part] = *c;
                }
            }
            rig_.skins.push_back(std::move(skin));
        }
    }

    // Keys are [time, value...] with an optional trailing "stepped".
    template <class T>
    Channel<T> read_channel(const Json& keys, const std::string& path, float duration, std::size_t values) {
        Channel<T> channel;
        if (!keys.is_array() || keys.empty()) {
            fail(path, "expected a non-empty list of keys");
            return channel;
        }
        const std::string shape = values == 1 ? "[time, value]" : "[time, x, y]";
        float last_time = 0.0f;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            const std::string where = at(path, i);
            const bool stepped = key.is_array() && key.size() == values + 2 && key.back() == "stepped";
            bool shaped = key.is_array() && (key.size() == values + 1 || stepped);
            for (std::size_t k = 0; shaped && k <= values; ++k) shaped = key[k].is_number();
            if (!shaped) {
                fail(where, "expected " + shape + ", optionally followed by \"stepped\"");
                continue;
            }
            Keyframe<T> frame;
            frame.time = key[0].get<float>();
            frame.stepped = stepped;
            if constexpr (std::is_same_v<T, float>) {
                frame.value = key[1].get<float>();
            } else {
                frame.value = Vec2{key[1].get<float>(), key[2].get<float>()};
            }
            if (frame.time < 0.0f || frame.time > duration + 1e-4f) {
                fail(where, "time " + std::to_string(frame.time) + " is outside the animation's duration");
            } else if (i > 0 && frame.time < last_time) {
                fail(where, "keys must be in time order");
            }
            last_time = frame.time;
            channel.keys.push_back(frame);
        }
        return channel;
    }

    void read_animations(const Json& root) {
        if (!root.contains("animations")) return;
        const Json& animations = root["animations"];
        if (!animations.is_object()) return fail("animations", "expected an object of named animations");
        for (const auto& [name, a] : animations.items()) {
            const std::string path = join("animations", name);
            if (!a.is_object()) {
                fail(path, "expected an object");
                continue;
            }
            expect_members(a, path, {"duration", "bones", "parts"});
            RigAnimation animation;
            animation.name = name;
            if (!a.contains("duration")) fail(join(path, "duration"), "missing");
            animation.duration = number_member(a, path, "duration", 0.0f);
            if (a.contains("duration") && !(animation.duration > 0.0f))
                fail(join(path, "duration"), "must be above 0");
            read_bone_tracks(a, path, animation);
            read_part_tracks(a, path, animation);
            rig_.animations.push_back(std::move(animation));
        }
    }

    void read_bone_tracks(const Json& a, const std::string& path, RigAnimation& animation) {
        if (!a.contains("bones")) return;
        const std::string bones_path = join(path, "bones");
        if (!a["bones"].is_object()) return fail(bones_path, "expected an object of bone: channels");
        for (const auto& [bone_name, channels] : a["bones"].items()) {
            const std::string where = join(bones_path, bone_name);
            BoneTrack track;
            track.bone = bone_named(bone_name, where);
            if (!channels.is_object()) {
                fail(where, "expected an object with rotation, offset or scale");
                continue;
            }
            expect_members(channels, where, {"rotation", "offset", "scale"});
            const float d = animation.duration;
            if (channels.contains("rotation"))
                track.rotation = read_channel<float>(channels["rotation"], join(where, "rotation"), d, 1);
            if (channels.contains("offset"))
                track.offset = read_channel<Vec2>(channels["offset"], join(where, "offset"), d, 2);
            if (channels.contains("scale"))
                track.scale = read_channel<Vec2>(channels["scale"], join(where, "scale"), d, 2);
            if (track.bone >= 0) animation.bones.push_back(std::move(track));
        }
    }

    void read_part_tracks(const Json& a, const std::string& path, RigAnimation& animation) {
        if (!a.contains("parts")) return;
        const std::string parts_path = join(path, "parts");
        if (!a["parts"].is_object()) return fail(parts_path, "expected an object of part: channels");
        for (const auto& [part_name, channels] : a["parts"].items()) {
            const std::string where = join(parts_path, part_name);
            PartTrack track;
            track.part = part_named(part_name, where);
            if (!channels.is_object()) {
                fail(where, "expected an object with alpha");
                continue;
            }
            expect_members(channels, where, {"alpha"});
            if (channels.contains("alpha"))
                track.alpha =
                    read_channel<float>(channels["alpha"], join(where, "alpha"), animation.duration, 1);
            if (track.part >= 0) animation.parts.push_back(std::move(track));
        }
    }

    std::string_view source_;
    Rig& rig_;
};

}  // namespace

RigReadResult read_rig(std::string_view json_text, std::string_view source, std::string rig_name) {
    RigReadResult result;
    result.rig.name = rig_name;
    RigReader reader(source, result.rig);
    Json root;
    try {
        root = Json::parse(json_text);
    } catch (const Json::parse_error& e) {
        reader.fail("", std::string("not valid JSON (") + e.what() + ")");
        result.errors = std::move(reader.errors);
        return result;
    }
    reader.read(root);
    result.errors = std::move(reader.errors);
    if (!result.ok()) result.rig = Rig{rig_name, {}, {}, {}, {}};
    return result;
}

}  // namespace engine

#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/json/place.h"
#include "engine/json/record.h"

namespace engine {

class Component;
class SceneObject;

// A reference as a document writes it: {"ref": "map/soldierPapa"} for an
// object, {"ref": "player", "component": "PlayerController"} for a component.
// Paths start at the document's roots; "." is the object that holds the
// field, "./a/b" its descendants and "../a" starts at its parent (above a
// root, ".." leads back to the roots: "../b" from a root is the root "b").
struct WrittenReference {
    std::string path;
    std::string component;  // empty: the first component of the field's type
    const SceneObject* holder = nullptr;
    std::string where;  // for messages
};

// Collects the references met while fields are read, so that they can be
// resolved once every object of the document exists.
class ReferenceSink {
  public:
    virtual ~ReferenceSink() = default;
    virtual void object_reference(WrittenReference reference, ObjectRef* field) = 0;
    // `store` keeps the component and returns true if it has the field's type.
    virtual void component_reference(WrittenReference reference, std::function<bool(Component*)> store) = 0;
};

namespace scene_detail {

template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {
    using component = T;
};
template <class T>
struct is_std_array : std::false_type {};
template <class T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

// Types without visit_fields of their own (an engine struct, say) can list
// their fields through an ADL-found `visit_scene_fields(V&, T&)`.
template <class T>
concept HasSceneFields = requires(T& t, json::detail::FieldProbe& probe) {
    visit_scene_fields(probe, t);
};
template <class T>
concept FieldList = json::Record<T> || HasSceneFields<T>;

template <class V, class T>
void list_fields(V& visitor, T& target) {
    if constexpr (json::Record<T>) {
        target.visit_fields(visitor);
    } else {
        visit_scene_fields(visitor, target);
    }
}

}  // namespace scene_detail

// The visitor that a component's (or any record's) visit_fields is run with
// to take its fields from one JSON object of a document. Every member of the
// object must be named by the listing: an unknown member, or a value of the
// wrong kind, is a json::ReadError that says where. Members the object lacks
// keep the values the record has.
//
// Field kinds: bool, integers, enumerations (as numbers), float, double,
// std::string, Vec2 ([x, y]), Vec3 ([x, y, z], or [x, y] keeping z), Color ([r, g, b]
// or [r, g, b, a]), std::array (exactly its length), std::vector,
// std::optional (null is none), nested records, ObjectRef and Ref<T>
// (references, null for none). References need a ReferenceSink; without one
// they are refused.
class FieldReader {
  public:
    // `object`'s place opens every message: a component's fields at
    // "map/b: CheckPoint" give "...: CheckPoint.flag: ...", a level at its
    // root gives "levels/map_0_3.json: roads[1].to: ...".
    explicit FieldReader(json::Place object, ReferenceSink* references = nullptr,
                         const SceneObject* holder = nullptr);

    template <class T>
    void operator()(std::string_view name, T& field) {
        known_.emplace_back(name);
        if (std::optional<json::Place> member = object_.find(name)) decode(*member, field);
    }

    // The same, and whether the object had the member: for settings behind a setter.
    template <class T>
    bool read_if_present(std::string_view name, T& field) {
        (*this)(name, field);
        return has(name);
    }

    // Refuses the members that no listed field took.
    void finish() const;
    bool has(std::string_view name) const { return object_.has(name); }

    // Reads `target` from `object` through its field listing, refusing unknown members.
    template <class T>
    static void read(const json::Place& object, T& target, ReferenceSink* references = nullptr,
                     const SceneObject* holder = nullptr) {
        FieldReader reader(object, references, holder);
        scene_detail::list_fields(reader, target);
        reader.finish();
    }

  private:
    static WrittenReference written_reference(const json::Place& node, bool component_allowed,
                                              const SceneObject* holder);
    static void numbers(const json::Place& node, std::size_t min, std::size_t max, float* out);

    template <class T>
    void decode(const json::Place& node, T& out) {
        const json::Json& json = node.json();
        if constexpr (std::same_as<T, ObjectRef>) {
            out = ObjectRef();
            if (json.is_null()) return;
            if (references_ == nullptr) node.fail("references are not allowed here");
            references_->object_reference(written_reference(node, false, holder_), &out);
        } else if constexpr (scene_detail::is_ref<T>::value) {
            using C = typename scene_detail::is_ref<T>::component;
            out = T();
            if (json.is_null()) return;
            if (references_ == nullptr) node.fail("references are not allowed here");
            T* field = &out;
            references_->component_reference(written_reference(node, true, holder_), [field](Component* c) {
                C* typed = dynamic_cast<C*>(c);
                if (typed == nullptr) return false;
                *field = T(typed);
                return true;
            });
        } else if constexpr (std::same_as<T, Vec2>) {
            float v[2] = {out.x, out.y};
            numbers(node, 2, 2, v);
            out = {v[0], v[1]};
        } else if constexpr (std::same_as<T, Vec3>) {
            float v[3] = {out.x, out.y, out.z};  // [x, y] keeps the depth (or z scale)
            numbers(node, 2, 3, v);
            out = {v[0], v[1], v[2]};
        } else if constexpr (std::same_as<T, Color>) {
            float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            numbers(node, 3, 4, v);
            out = {v[0], v[1], v[2], v[3]};
        } else if constexpr (scene_detail::is_std_array<T>::value) {
            if (!json.is_array() || json.size() != out.size()) {
                node.fail("expected an array of " + std::to_string(out.size()) + ", found " +
                          (json.is_array() ? "an array of " + std::to_string(json.size())
                                           : json::detail::kind_of(json)));
            }
            for (std::size_t i = 0; i < out.size(); ++i) decode(node[i], out[i]);
        } else if constexpr (json::detail::is_vector<T>::value && !std::same_as<T, std::vector<bool>>) {
            // Sized first and filled in place: references keep the address of their element.
            const std::vector<json::Place> elements = node.elements();
            out.clear();
            out.resize(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) decode(elements[i], out[i]);
        } else if constexpr (json::detail::is_optional<T>::value) {
            if (json.is_null()) {
                out.reset();
            } else {
                out.emplace();
                decode(node, *out);
            }
        } else if constexpr (scene_detail::FieldList<T>) {
            read(node, out, references_, holder_);
        } else {
            out = node.get<T>();
        }
    }

    json::Place object_;
    ReferenceSink* references_;
    const SceneObject* holder_;
    std::vector<std::string> known_;
};

}  // namespace engine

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
#include "engine/json/record.h"
#include "engine/scene/scene_error.h"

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
// wrong kind, is a SceneError that says where. Members the object lacks keep
// the values the record has.
//
// Field kinds: bool, integers, enumerations (as numbers), float, double,
// std::string, Vec2 ([x, y]), Vec3 ([x, y, z], or [x, y] keeping z), Color ([r, g, b]
// or [r, g, b, a]), std::array (exactly its length), std::vector,
// std::optional (null is none), nested records, ObjectRef and Ref<T>
// (references, null for none). References need a ReferenceSink; without one
// they are refused.
class FieldReader {
  public:
    // `where` opens every message ("levels/map_0_3.json: map/b: CheckPoint"
    // gives "...: CheckPoint.flag: ..."; "levels/map_0_3.json: " gives "...: roads[1].to: ...").
    FieldReader(const json::Json& object, std::string where, ReferenceSink* references = nullptr,
                const SceneObject* holder = nullptr);

    template <class T>
    void operator()(std::string_view name, T& field) {
        known_.emplace_back(name);
        auto it = object_->find(name);
        if (it == object_->end()) return;
        decode(*it, field, member_path(name));
    }

    // The same, and whether the object had the member: for settings behind a setter.
    template <class T>
    bool read_if_present(std::string_view name, T& field) {
        (*this)(name, field);
        return has(name);
    }

    // Refuses the members that no listed field took.
    void finish() const;
    bool has(std::string_view name) const { return object_->contains(name); }

    // Reads `target` from `object` through its field listing, refusing unknown members.
    template <class T>
    static void read(const json::Json& object, T& target, std::string where,
                     ReferenceSink* references = nullptr, const SceneObject* holder = nullptr) {
        FieldReader reader(object, std::move(where), references, holder);
        scene_detail::list_fields(reader, target);
        reader.finish();
    }

  private:
    [[noreturn]] static void fail(const std::string& where, const std::string& what);
    static WrittenReference written_reference(const json::Json& node, const std::string& where,
                                              bool component_allowed, const SceneObject* holder);
    static void numbers(const json::Json& node, const std::string& where, std::size_t min, std::size_t max,
                        float* out);

    template <class T>
    void decode(const json::Json& node, T& out, const std::string& where) {
        if constexpr (std::same_as<T, ObjectRef>) {
            out = ObjectRef();
            if (node.is_null()) return;
            if (references_ == nullptr) fail(where, "references are not allowed here");
            references_->object_reference(written_reference(node, where, false, holder_), &out);
        } else if constexpr (scene_detail::is_ref<T>::value) {
            using C = typename scene_detail::is_ref<T>::component;
            out = T();
            if (node.is_null()) return;
            if (references_ == nullptr) fail(where, "references are not allowed here");
            T* field = &out;
            references_->component_reference(written_reference(node, where, true, holder_),
                                             [field](Component* c) {
                                                 C* typed = dynamic_cast<C*>(c);
                                                 if (typed == nullptr) return false;
                                                 *field = T(typed);
                                                 return true;
                                             });
        } else if constexpr (std::same_as<T, Vec2>) {
            float v[2] = {out.x, out.y};
            numbers(node, where, 2, 2, v);
            out = {v[0], v[1]};
        } else if constexpr (std::same_as<T, Vec3>) {
            float v[3] = {out.x, out.y, out.z};  // [x, y] keeps the depth (or z scale)
            numbers(node, where, 2, 3, v);
            out = {v[0], v[1], v[2]};
        } else if constexpr (std::same_as<T, Color>) {
            float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            numbers(node, where, 3, 4, v);
            out = {v[0], v[1], v[2], v[3]};
        } else if constexpr (scene_detail::is_std_array<T>::value) {
            if (!node.is_array() || node.size() != out.size()) {
                fail(where, "expected an array of " + std::to_string(out.size()) + ", found " +
                                (node.is_array() ? "an array of " + std::to_string(node.size())
                                                 : json::detail::kind_of(node)));
            }
            for (std::size_t i = 0; i < out.size(); ++i) decode(node[i], out[i], indexed(where, i));
        } else if constexpr (json::detail::is_vector<T>::value && !std::same_as<T, std::vector<bool>>) {
            if (!node.is_array()) fail(where, "expected an array, found " + json::detail::kind_of(node));
            // Sized first and filled in place: references keep the address of their element.
            out.clear();
            out.resize(node.size());
            for (std::size_t i = 0; i < node.size(); ++i) decode(node[i], out[i], indexed(where, i));
        } else if constexpr (json::detail::is_optional<T>::value) {
            if (node.is_null()) {
                out.reset();
            } else {
                out.emplace();
                decode(node, *out, where);
            }
        } else if constexpr (scene_detail::FieldList<T>) {
            read(node, out, where, references_, holder_);
        } else {
            json::detail::Reader reader(json::detail::Reader::Mode::apply);
            reader.field(node, out);
            if (!reader.ok()) fail(where, reader.error());
        }
    }

    // "file: object: Type" + ".field"; a `where` that ends in ": " starts the path afresh.
    std::string member_path(std::string_view name) const {
        return where_ + (where_.ends_with(": ") ? "" : ".") + std::string(name);
    }
    static std::string indexed(const std::string& where, std::size_t i) {
        return where + "[" + std::to_string(i) + "]";
    }

    const json::Json* object_;
    std::string where_;
    ReferenceSink* references_;
    const SceneObject* holder_;
    std::vector<std::string> known_;
};

}  // namespace engine

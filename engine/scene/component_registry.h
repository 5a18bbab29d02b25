#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/scene/field_reader.h"
#include "engine/world/world.h"

namespace engine {

// The component types that scene documents may name, with how each one is
// added to an object and how its authored fields are read. A world has one
// (world.service<ComponentRegistry>()); it starts with the engine's own
// components, and the game registers its components on top.
//
// A type registered with `register_type<T>(name)` is read through
// T::visit_fields; a type without one has no authored fields. Engine types
// whose settings sit behind setters register a field listing of their own.
class ComponentRegistry : public WorldService {
  public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<Component&(SceneObject&)> add;
        std::function<void(FieldReader&, Component&)> read_fields;
        // The first component of this type (or derived from it) on the object.
        std::function<Component*(const SceneObject&)> find;
    };

    explicit ComponentRegistry(World& world);

    template <class T>
    void register_type(std::string name) {
        register_type<T>(std::move(name),
                         []([[maybe_unused]] FieldReader& reader, [[maybe_unused]] T& component) {
                             if constexpr (json::Record<T>) component.visit_fields(reader);
                         });
    }

    // `list_fields(FieldReader&, T&)` names the fields, as visit_fields would.
    template <class T, class ListFields>
    void register_type(std::string name, ListFields list_fields) {
        static_assert(std::is_base_of_v<Component, T>);
        Entry entry{std::move(name), std::type_index(typeid(T)),
                    [](SceneObject& object) -> Component& { return object.add_component<T>(); },
                    [list_fields](FieldReader& reader, Component& component) {
                        list_fields(reader, static_cast<T&>(component));
                    },
                    [](const SceneObject& object) -> Component* { return object.get_component<T>(); }};
        add(std::move(entry));
    }

    const Entry* find(std::string_view name) const;
    const Entry* find(std::type_index type) const;
    // Every registered name, in registration order.
    std::vector<std::string> names() const;

  private:
    void add(Entry entry);
    void register_engine_types();

    std::vector<Entry> entries_;
};

}  // namespace engine

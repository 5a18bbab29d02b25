#pragma once

#include <string>
#include <string_view>
#include <type_traits>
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
    // Plain functions, not std::function: one of these per component type
    // would otherwise bring a wrapper class with its copy, destroy and
    // type-query members, which is a good part of the page's code.
    struct Entry {
        std::string name;
        std::type_index type;
        Component& (*add)(SceneObject&);
        void (*read_fields)(FieldReader&, Component&);
        // The first component of this type (or derived from it) on the object.
        Component* (*find)(const SceneObject&);
    };

    explicit ComponentRegistry(World& world);

    template <class T>
    void register_type(std::string name) {
        register_type<T>(std::move(name),
                         []([[maybe_unused]] FieldReader& reader, [[maybe_unused]] T& component) {
                             if constexpr (json::Record<T>) component.visit_fields(reader);
                         });
    }

    // `list_fields(FieldReader&, T&)` names the fields, as visit_fields would;
    // it captures nothing.
    template <class T, class ListFields>
    void register_type(std::string name, ListFields) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_empty_v<ListFields> && std::is_default_constructible_v<ListFields>,
                      "a field listing captures nothing");
        Entry entry{std::move(name), std::type_index(typeid(T)),
                    [](SceneObject& object) -> Component& { return object.add_component<T>(); },
                    [](FieldReader& reader, Component& component) {
                        ListFields{}(reader, static_cast<T&>(component));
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

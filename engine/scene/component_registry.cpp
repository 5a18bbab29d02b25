/*
 * Keeps component types in one flat list, which lookups by written name or by type search from the
 * front.
 */
#include "engine/scene/component_registry.h"

#include <algorithm>

namespace engine {

ComponentRegistry::ComponentRegistry(World& /*world*/) {
    register_engine_types();
}

void ComponentRegistry::add(Entry entry) {
    auto same_name = [&](const Entry& e) { return e.name == entry.name; };
    // A name registered again replaces its entry in place, so names() keeps its order.
    if (auto it = std::find_if(entries_.begin(), entries_.end(), same_name); it != entries_.end()) {
        *it = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

// Points into entries_; a later registration may move the entries and leave the pointer dangling.
const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// With one type under two names, the earlier registration answers.
const ComponentRegistry::Entry* ComponentRegistry::find(std::type_index type) const {
    for (const Entry& e : entries_) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace engine

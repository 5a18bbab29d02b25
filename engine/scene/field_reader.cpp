#include "engine/scene/field_reader.h"

#include <algorithm>

namespace engine {

FieldReader::FieldReader(const json::Json& object, std::string where, ReferenceSink* references,
                         const SceneObject* holder)
    : object_(&object), where_(std::move(where)), references_(references), holder_(holder) {
    if (!object.is_object())
        fail(where_, "expected an object of fields, found " + json::detail::kind_of(object));
}

void FieldReader::finish() const {
    for (const auto& [member, value] : object_->items()) {
        if (std::find(known_.begin(), known_.end(), member) != known_.end()) continue;
        std::string known;
        for (const std::string& name : known_) known += (known.empty() ? "" : ", ") + name;
        fail(where_, "unknown field \"" + member + "\" (" +
                         (known.empty() ? "it has no fields" : "known: " + known) + ")");
    }
}

void FieldReader::fail(const std::string& where, const std::string& what) {
    throw SceneError(where.ends_with(": ") ? where + what : where + ": " + what);
}

WrittenReference FieldReader::written_reference(const json::Json& node, const std::string& where,
                                                bool component_allowed, const SceneObject* holder) {
    const char* form = component_allowed ? "expected a reference {\"ref\": path, \"component\": type} or null"
                                         : "expected a reference {\"ref\": path} or null";
    if (!node.is_object()) fail(where, std::string(form) + ", found " + json::detail::kind_of(node));
    WrittenReference reference;
    reference.holder = holder;
    reference.where = where;
    for (const auto& [member, value] : node.items()) {
        if (member == "ref" && value.is_string()) {
            reference.path = value.get<std::string>();
        } else if (member == "component" && component_allowed && value.is_string()) {
            reference.component = value.get<std::string>();
        } else {
            fail(where, std::string(form) + "; \"" + member + "\" does not belong");
        }
    }
    if (reference.path.empty()) fail(where, std::string(form) + "; the path is missing");
    return reference;
}

void FieldReader::numbers(const json::Json& node, const std::string& where, std::size_t min, std::size_t max,
                          float* out) {
    const std::string wanted = min == max ? std::to_string(min) + " numbers"
                                          : std::to_string(min) + " to " + std::to_string(max) + " numbers";
    if (!node.is_array() || node.size() < min || node.size() > max) {
        fail(where, "expected an array of " + wanted + ", found " +
                        (node.is_array() ? "an array of " + std::to_string(node.size())
                                         : json::detail::kind_of(node)));
    }
    for (std::size_t i = 0; i < node.size(); ++i) {
        json::detail::Reader reader(json::detail::Reader::Mode::apply);
        reader.field(node[i], out[i]);
        if (!reader.ok()) fail(where + "[" + std::to_string(i) + "]", reader.error());
    }
}

}  // namespace engine

/*
 * Holds the parts of FieldReader that do not depend on a field's type; the decode template in the
 * header calls them for references and number arrays. The listing must run before finish(),
 * because it is what gathers the known names.
 */
#include "engine/scene/field_reader.h"

#include <algorithm>

namespace engine {

FieldReader::FieldReader(json::Place object, ReferenceSink* references, const SceneObject* holder)
    : object_(std::move(object)), references_(references), holder_(holder) {
    if (!object_.json().is_object())
        object_.fail("expected an object of fields, found " + json::detail::kind_of(object_.json()));
}

// A name the listing asked for is known even if the object lacked it.
void FieldReader::finish() const {
    const std::vector<std::string_view> known(known_.begin(), known_.end());
    object_.refuse_unknown_members(known);
}

WrittenReference FieldReader::written_reference(const json::Place& node, bool component_allowed,
                                                const SceneObject* holder) {
    const char* form = component_allowed ? "expected a reference {\"ref\": path, \"component\": type} or null"
                                         : "expected a reference {\"ref\": path} or null";
    if (!node.json().is_object())
        node.fail(std::string(form) + ", found " + json::detail::kind_of(node.json()));
    WrittenReference reference;
    reference.holder = holder;
    reference.where = node.where();
    // A right name with a wrong kind, such as {"ref": 3}, falls through to the same failure as a
    // stray member.
    for (const auto& [member, value] : node.json().items()) {
        if (member == "ref" && value.is_string()) {
            reference.path = value.get<std::string>();
        } else if (member == "component" && component_allowed && value.is_string()) {
            reference.component = value.get<std::string>();
        } else {
            node.fail(std::string(form) + "; \"" + member + "\" does not belong");
        }
    }
    if (reference.path.empty()) node.fail(std::string(form) + "; the path is missing");
    return reference;
}

// `out` needs room for `max` floats. Slots past those read keep their values: a color [r, g, b]
// keeps the alpha of 1 set by decode.
void FieldReader::numbers(const json::Place& node, std::size_t min, std::size_t max, float* out) {
    const std::vector<float> read = node.floats(min, max);
    std::copy(read.begin(), read.end(), out);
}

}  // namespace engine

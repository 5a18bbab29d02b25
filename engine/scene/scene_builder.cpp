/*
 * Builds a world's objects from a scene document in two passes. The first walks the document depth
 * first, expands prefab instances into plain JSON, creates the objects and reads their component
 * fields, while references collect in pending_. The second resolves those references, so one may
 * point to an object that comes later in the document. Expansions are kept in the content cache
 * and shared between builds. If either pass throws, the roots created so far are destroyed before
 * the error leaves, and JSON errors reach the caller as SceneError.
 */
#include "engine/scene/scene_builder.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"

namespace engine {
namespace {

using json::Json;

// Prefabs may hold prefabs; a chain this deep can only be a prefab that holds itself.
constexpr int kMaximumPrefabDepth = 16;
// Marks an expanded prefab instance, so that messages can say which prefab an object came from.
constexpr const char* kPrefabMark = "$prefab";

// Members a document leaves out take these defaults, and a scale written as [2, 2] keeps the z of
// 1.
struct TransformFields {
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};

    template <class V>
    void visit_fields(V& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

// The result has at least one part, which resolve_path relies on: "a/b" gives "a" and "b", "a/"
// gives "a" and "", and "" gives a single "".
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The prefab instances of the documents built so far, expanded: a level's
// instances are the same at every load, so each is expanded once for every
// world of the content cache instead of copied and changed again. An entry
// holds the prefabs it was made from and serves only while the world's
// prefab library still gives exactly those (a prefab file edited since is
// parsed anew, and its instances expanded anew). A part of the content
// cache, kept to a bounded size.
class ExpandedPrefabs {
  public:
    using Used = std::vector<std::pair<std::string, std::shared_ptr<const Json>>>;

    std::shared_ptr<const Json> find(const Json& instance, int depth, PrefabLibrary& prefabs) {
        // The hash just narrows the search; the full comparison below decides, so a collision
        // cannot return another instance's expansion.
        const std::size_t key = std::hash<Json>{}(instance);
        // still_current runs under this lock and may load a prefab. The mutex is not recursive, so
        // nothing on that path may call back into this class.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto [first, last] = entries_.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const Entry& entry = it->second;
            // Depth is part of the match because an instance that expands well at depth 0 may have
            // to be refused near the nesting limit.
            if (entry.depth == depth && entry.instance == instance && still_current(entry.used, prefabs))
                return entry.expanded;
        }
        return nullptr;
    }

    // Does not look for an equal entry first. An outdated one stays beside the new one and can
    // still serve a world whose library holds the older prefab.
    void keep(const Json& instance, int depth, Used used, std::shared_ptr<const Json> expanded) {
        std::lock_guard<std::mutex> lock(mutex_);
        // At the limit the whole table is dropped. Expansions in use survive through their shared
        // pointers.
        if (entries_.size() >= kMostEntries) entries_.clear();
        entries_.emplace(std::hash<Json>{}(instance),
                         Entry{instance, depth, std::move(used), std::move(expanded)});
    }

  private:
    static constexpr std::size_t kMostEntries = 8192;
    struct Entry {
        Json instance;
        int depth;
        Used used;
        std::shared_ptr<const Json> expanded;
    };

    // Compares addresses, not contents. The entry holds its prefabs alive, so an address cannot be
    // reused by a newer form.
    static bool still_current(const Used& used, PrefabLibrary& prefabs) {
        for (const auto& [name, form] : used) {
            try {
                if (prefabs.shared(name) != form) return false;
            } catch (const SceneError&) {
                return false;  // expanded again, the instance says what is wrong
            }
        }
        return true;
    }

    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Entry> entries_;
};

// Good for one run: roots_ and pending_ are not cleared afterwards. The object passes itself to
// the field readers as their reference sink.
class DocumentBuild final : public ReferenceSink {
  public:
    DocumentBuild(World& world, std::string file)
        : world_(world), file_(std::move(file)), registry_(world.service<ComponentRegistry>()) {}

    std::vector<SceneObject*> run(const Json& document) {
        World::Build build(world_);
        try {
            read_document(document);
            resolve_references();
        } catch (...) {
            // Newest root first; a root that is already gone gives null and is passed over.
            for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
                if (SceneObject* o = it->get()) world_.destroy_immediate(*o);
            }
            throw;
        }
        std::vector<SceneObject*> out;
        for (const ObjectRef& r : roots_) out.push_back(r.get());
        return out;
    }

    // The field is written in resolve_references, so its address must stay valid until then.
    void object_reference(WrittenReference reference, ObjectRef* field) override {
        pending_.push_back({std::move(reference), field, {}});
    }
    void component_reference(WrittenReference reference, std::function<bool(Component*)> store) override {
        pending_.push_back({std::move(reference), nullptr, std::move(store)});
    }

  private:
    // A set object_field marks an object reference; when it is null, `store` tests and writes a
    // component reference.
    struct Pending {
        WrittenReference reference;
        ObjectRef* object_field;
        std::function<bool(Component*)> store;
    };

    // A place in the document at the object path `where` ("map/b{enemy_group}").
    json::Place at(const Json& node, const std::string& where) const {
        return json::Place(node, file_, json::Path::scope(where));
    }

    void read_document(const Json& value) {
        const json::Place document(value, file_);
        if (!value.is_object()) document.fail("a scene document is an object with \"objects\"");
        document.refuse_unknown_members({"objects"});
        const auto objects = value.find("objects");
        if (objects == value.end() || !objects->is_array())
            document.fail("\"objects\" must be an array of objects");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            build_object((*objects)[i], nullptr, "objects[" + std::to_string(i) + "]", "", 0);
        }
    }

    // `slot` says where the node sits when it has no name yet ("objects[2]").
    void build_object(const Json& value, SceneObject* parent, const std::string& slot,
                      const std::string& parent_path, int depth) {
        // Until the name is known, messages use the slot, as in "map/children[2]".
        const json::Place unnamed = at(value, join(parent_path, slot));
        if (!value.is_object()) unnamed.fail("expected an object, found " + json::detail::kind_of(value));
        if (value.contains("prefab")) {
            // The expansion has no "prefab" member left, so the second call takes the plain path.
            // Its children start one level deeper: a prefab that holds itself as a child comes by
            // with depth 0, 1, 2 and so on, and is refused at 16. The local pointer keeps the JSON
            // alive during the call.
            const std::shared_ptr<const Json> expanded = expanded_instance(unnamed, depth);
            return build_object(*expanded, parent, slot, parent_path, depth + 1);
        }
        const auto name = value.find("name");
        if (name == value.end() || !name->is_string() || name->get<std::string>().empty()) {
            unnamed.fail("an object needs a \"name\"");
        }
        std::string path = join(parent_path, name->get<std::string>());
        // The mark goes into this path and those of the children, which serve messages; references
        // are resolved by object names without it.
        if (auto from = value.find(kPrefabMark); from != value.end() && from->is_string())
            path += "{" + from->get<std::string>() + "}";
        const json::Place node = at(value, path);
        node.refuse_unknown_members(
            {"name", "tag", "layer", "active", "transform", "components", "children", kPrefabMark});

        SceneObject& object = world_.create_object(name->get<std::string>(), parent);
        // Noted before anything else is read, so that run() can clean up a root that fails
        // halfway. The order also decides which root answers to a duplicate name.
        if (parent == nullptr) roots_.emplace_back(&object);
        if (auto tag = node.find("tag")) object.set_tag(tag->get<std::string>());
        if (auto layer = node.find("layer")) object.set_layer(layer->get<int>());
        if (auto active = node.find("active")) object.set_active(active->get<bool>());
        // Without a "transform" the object keeps what it was created with; with one, all three
        // parts are set, defaults included.
        if (auto transform = node.find("transform")) {
            TransformFields fields;
            FieldReader::read(*transform, fields);
            object.transform().set_local_position(fields.position);
            object.transform().set_local_rotation(fields.rotation);
            object.transform().set_local_scale(fields.scale);
        }
        // The children do not exist yet while components are added and read, so a setter must not
        // look for them.
        if (auto components = node.find("components")) add_components(object, *components, path);
        if (auto children = node.find("children")) {
            const std::vector<json::Place> elements = children->elements();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                build_object(elements[i].json(), &object, "children[" + std::to_string(i) + "]", path, depth);
            }
        }
    }

    void add_components(SceneObject& object, const json::Place& components, const std::string& path) {
        for (const json::Place& entry : components.elements()) {
            if (!entry.json().is_object()) entry.fail("expected {\"type\": name, \"fields\": {...}}");
            entry.refuse_unknown_members({"type", "enabled", "fields"});
            const auto type = entry.find("type");
            if (!type || !type->json().is_string()) entry.fail("the type is missing");
            // Points into the registry's list, so no type may be registered until this component
            // has been read.
            const ComponentRegistry::Entry* kind = registry_.find(type->get<std::string>());
            if (kind == nullptr) entry.fail("unknown component type \"" + type->get<std::string>() + "\"");
            Component& component = kind->add(object);
            // Set ahead of the fields, so setters run with the written enabled state.
            if (auto enabled = entry.find("enabled")) component.set_enabled(enabled->get<bool>());
            // Read even without fields: a type's listing may also set up what no document writes.
            static const Json kNoFields = Json::object();
            const std::optional<json::Place> fields = entry.find("fields");
            // The place is opened anew under the object's path and the type's name, so a message
            // says "map/b: CheckPoint.flag" instead of counting through the components array.
            FieldReader reader(json::Place(fields ? fields->json() : kNoFields, file_,
                                           json::Path::scope(path).member(kind->name)),
                               this, &object);
            kind->read_fields(reader, component);
            // Must follow read_fields; before it no name is known and each written field would be
            // refused.
            reader.finish();
        }
    }

    // The instance's expansion, as expanded before for the same instance
    // and prefabs or anew.
    std::shared_ptr<const Json> expanded_instance(const json::Place& instance, int depth) {
        PrefabLibrary& prefabs = world_.service<PrefabLibrary>();
        ExpandedPrefabs& expansions = *world_.content_cache().part<ExpandedPrefabs>();
        if (std::shared_ptr<const Json> known = expansions.find(instance.json(), depth, prefabs))
            return known;
        ExpandedPrefabs::Used used;
        // A failed expansion throws here and is not kept, so the next use of the instance reports
        // the error again with its own place.
        auto expanded = std::make_shared<const Json>(expand_prefab(instance, depth, used));
        expansions.keep(instance.json(), depth, std::move(used), expanded);
        return expanded;
    }

    // The prefab's object with the instance's changes applied; `used` hears
    // every prefab it was made from.
    Json expand_prefab(const json::Place& instance, int depth, ExpandedPrefabs::Used& used) {
        // Counts both ways of nesting: a prefab based on another, through the recursion below, and
        // a prefab among another's children, through build_object.
        if (depth >= kMaximumPrefabDepth)
            instance.fail("prefabs nested too deep (does a prefab hold itself?)");
        const json::Place name = instance.member("prefab");
        if (!name.json().is_string()) name.fail("expected a prefab name");
        const std::string prefab = name.get<std::string>();
        Json expanded;
        try {
            std::shared_ptr<const Json> form = world_.service<PrefabLibrary>().shared(prefab);
            // Copied because the form is shared and must stay as it was parsed.
            expanded = *form;
            used.emplace_back(prefab, std::move(form));
        } catch (const SceneError& e) {
            // Reported at the instance, so the message names the place that asked for the prefab
            // as well as the prefab's file.
            instance.fail(e.what());
        }
        // The prefab file may itself be an instance. Its base is laid down first, its own changes
        // next, and this instance's changes last, so the outermost value wins. The recursion reads
        // `expanded` and builds a separate result, which replaces it only on return.
        if (expanded.contains("prefab"))
            expanded = expand_prefab(json::Place(expanded, file_, instance.path()), depth + 1, used);
        instance.refuse_unknown_members(
            {"prefab", "name", "tag", "layer", "active", "transform", "overrides", "components", "children"});
        for (const auto& [member, value] : instance.members()) {
            if (member == "prefab") continue;
            if (member == "transform") {
                // Merged part by part: a prefab with position [1, 2] and scale [2, 2], placed with
                // position [5, 0], keeps its scale.
                for (const auto& [part, v] : value.members()) expanded["transform"][part] = v.json();
            } else if (member == "overrides") {
                apply_overrides(expanded, value, prefab);
            } else if (member == "components" || member == "children") {
                // Added behind the prefab's own; an instance cannot remove or replace an element
                // this way.
                for (const json::Place& item : value.elements()) expanded[member].push_back(item.json());
            } else {
                // Name, tag, layer and active replace the prefab's value.
                expanded[member] = value.json();
            }
        }
        // Written last, so in a chain of prefabs the mark names the one this instance asked for,
        // not its base.
        expanded[kPrefabMark] = prefab;
        return expanded;
    }

    // Keys are "Type" (a component of the prefab's root) or "child/path:Type".
    void apply_overrides(Json& prefab_root, const json::Place& overrides, const std::string& prefab) {
        for (const auto& [key, fields] : overrides.members()) {
            if (!fields.json().is_object()) fields.fail("expected an object of fields");
            // Split at the last colon: "gun/barrel:Image" gives the path "gun/barrel" and the type
            // "Image". An object name may thus hold a colon, a type name may not.
            const std::size_t colon = key.rfind(':');
            const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
            const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
            Json* node = &prefab_root;
            // An empty path means the root and takes no steps; split_path would give one empty
            // step instead.
            std::vector<std::string> steps = path.empty() ? std::vector<std::string>{} : split_path(path);
            for (std::size_t s = 0; s < steps.size(); ++s) {
                // A nested instance is still unexpanded here, so its inner objects cannot be
                // reached yet. If "squad" is one, "squad/leader/gun:Image" stops there and leaves
                // "leader/gun:Image" in its overrides, to be applied when build_object expands it.
                if (node->contains("prefab")) {
                    // The rest of the path lies inside a nested prefab: hand it on.
                    std::string rest;
                    for (std::size_t r = s; r < steps.size(); ++r)
                        rest += (rest.empty() ? "" : "/") + steps[r];
                    merge_fields((*node)["overrides"][rest + ":" + type], fields.json());
                    node = nullptr;
                    break;
                }
                node = child_named(*node, steps[s]);
                if (node == nullptr) fields.fail("the prefab " + prefab + " has no object \"" + path + "\"");
            }
            // Null here means the override was handed on; a child that was not found has already
            // failed.
            if (node == nullptr) continue;
            // The path ended on a nested instance, so the fields go to the root component of that
            // prefab.
            if (node->contains("prefab")) {
                merge_fields((*node)["overrides"][type], fields.json());
                continue;
            }
            // Finds the first component of the type; a second one on the same object cannot be
            // overridden.
            Json* component = component_of(*node, type);
            if (component == nullptr) {
                fields.fail("the prefab " + prefab + " has no " + type +
                            (path.empty() ? "" : " on \"" + path + "\""));
            }
            merge_fields((*component)["fields"], fields.json());
        }
    }

    // A field is replaced whole: {"a": 1, "b": 2} with {"b": 3} gives {"a": 1, "b": 3}, but a
    // nested object or array is not merged further. A missing target arrives as null and becomes
    // an object.
    static void merge_fields(Json& into, const Json& fields) {
        if (!into.is_object()) into = Json::object();
        for (const auto& [field, value] : fields.items()) into[field] = value;
    }

    // The first element of node[list] whose member `key` is `value`.
    static Json* element_with(Json& node, const char* list, const char* key, const std::string& value) {
        auto elements = node.find(list);
        if (elements == node.end() || !elements->is_array()) return nullptr;
        for (Json& e : *elements) {
            // An element without the key counts as having an empty string there.
            if (e.is_object() && e.value(key, std::string()) == value) return &e;
        }
        return nullptr;
    }
    // Looks at the written name. A nested instance that takes its name from its prefab is not
    // found, so it must write one to be reached by an override path.
    static Json* child_named(Json& node, const std::string& name) {
        return element_with(node, "children", "name", name);
    }
    static Json* component_of(Json& node, const std::string& type) {
        return element_with(node, "components", "type", type);
    }

    static std::string join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // ---- References ------------------------------------------------------

    void resolve_references() {
        for (Pending& p : pending_) {
            // Throws when nothing is found, so the target is not null below.
            SceneObject* target = resolve_path(p.reference);
            if (p.object_field != nullptr) {
                *p.object_field = ObjectRef(target);
                continue;
            }
            if (!p.reference.component.empty()) {
                const ComponentRegistry::Entry* kind = registry_.find(p.reference.component);
                if (kind == nullptr)
                    throw SceneError(p.reference.where + ": unknown component type \"" +
                                     p.reference.component + "\"");
                // Takes the first match on the object; if that one does not fit the field, later
                // ones are not tried.
                Component* c = kind->find(*target);
                if (c == nullptr)
                    throw SceneError(p.reference.where + ": no " + p.reference.component + " on \"" +
                                     p.reference.path + "\"");
                if (!p.store(c)) {
                    throw SceneError(p.reference.where + ": the " + p.reference.component + " on \"" +
                                     p.reference.path + "\" is not of the field's type");
                }
                continue;
            }
            bool stored = false;
            for (const auto& c : target->components()) {
                // `store` writes the field as soon as the type fits, so the loop must stop there
                // or a later component would overwrite it.
                if ((stored = p.store(c.get()))) break;
            }
            if (!stored)
                throw SceneError(p.reference.where + ": no component of the field's type on \"" +
                                 p.reference.path + "\"");
        }
    }

    // Dots are understood only at the front; after the first name a ".." is looked up as a child's
    // name. From the root "a", "../b" climbs above the roots and then finds the root "b".
    SceneObject* resolve_path(const WrittenReference& reference) const {
        const std::vector<std::string> steps = split_path(reference.path);
        SceneObject* at = nullptr;
        bool at_roots = true;  // above every object: the next name is that of a root
        std::size_t next = 0;
        if (steps[0] == "." || steps[0] == "..") {
            at = const_cast<SceneObject*>(reference.holder);  // NOLINT: the document's own object
            at_roots = false;
            for (; next < steps.size() && (steps[next] == "." || steps[next] == ".."); ++next) {
                // Above the roots a further ".." changes nothing, so "../../b" from a root also
                // finds "b".
                if (steps[next] == "." || at_roots) continue;
                at = at->transform().parent();
                at_roots = at == nullptr;
            }
        }
        for (; next < steps.size(); ++next) {
            if (at_roots) {
                at = root_named(steps[next]);
                at_roots = false;
            } else if (at != nullptr) {
                at = at->transform().find(steps[next]);
            }
            if (at == nullptr) break;
        }
        // Also reached by a path that ends above the roots, such as ".." from a root, since no
        // object stands there.
        if (at == nullptr) throw SceneError(reference.where + ": no object at \"" + reference.path + "\"");
        return at;
    }

    // Searches this document's roots alone, not other objects of the world; the first of two equal
    // names answers.
    SceneObject* root_named(const std::string& name) const {
        for (const ObjectRef& root : roots_) {
            if (root && root->name() == name) return root.get();
        }
        return nullptr;
    }

    World& world_;
    std::string file_;
    ComponentRegistry& registry_;
    // Handles instead of plain pointers, so a root destroyed during the build reads as null.
    std::vector<ObjectRef> roots_;
    std::vector<Pending> pending_;
};

}  // namespace

std::vector<SceneObject*> build_scene_document(World& world, const json::Json& document,
                                               std::string_view file) {
    DocumentBuild build(world, std::string(file));
    try {
        return build.run(document);
    } catch (const json::ReadError& e) {
        throw SceneError(e.what());
    } catch (const json::Json::exception& e) {
        // Errors from the JSON library do not know the file, so it is put in front; a ReadError
        // already says where it happened.
        throw SceneError(std::string(file) + ": " + e.what());
    }
}

}  // namespace engine

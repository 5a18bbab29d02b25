/*
 * Runs the world: it creates, wakes, updates and destroys scene objects and swaps scenes. A
 * component passes through attach, awake, enable and start before run_hook calls its frame hooks;
 * a Build holds back the waking until a whole group exists. Hooks may create or destroy nearly
 * anything, so the code walks copies of its lists, holds handles rather than pointers, and sets a
 * state flag before calling the hook it stands for. run_frame fixes the order of a frame and
 * leaves queued destruction and scene changes to its end.
 */
#include "engine/world/world.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tween_system.h"

#ifndef QUILLON_CONTENT_DIR
// A relative path, so without a definition from the build the content is looked for below the
// working directory.
#define QUILLON_CONTENT_DIR "content"
#endif

namespace engine {

// Members are built in the order the header declares them, not the order written here. routines_
// can take clock_ and log_ because they are declared earlier; physics_ and tweens_ receive a world
// whose audio_, preferences_ and services_ do not exist yet, so their constructors must not use
// those.
World::World(WorldOptions options)
    : random_(options.seed),
      resources_(options.content_dir.empty() ? std::filesystem::path(QUILLON_CONTENT_DIR)
                                             : options.content_dir),
      screen_size_(options.screen_size),
      routines_(clock_, log_),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      tweens_(std::make_unique<TweenSystem>(*this)),
      audio_(options.audio ? std::move(options.audio) : std::make_unique<HeadlessAudioDevice>()),
      preferences_(options.preferences ? std::move(options.preferences)
                                       : std::make_unique<MemoryPreferenceStore>()) {}

World::~World() {
    // Tear the scene down through the normal path so every component sees
    // on_destroy while the services it may call still exist.
    auto roots = roots_;
    // Walks a copy, since destroy_immediate takes each root out of roots_. The handle is checked
    // because the handlers of one root may have destroyed another.
    for (const ObjectRef& r : roots) {
        if (SceneObject* o = r.get()) destroy_immediate(*o);
    }
    services_.clear();
}

// ---- Objects ---------------------------------------------------------------

SceneObject& World::create_object(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    object.id_ = handles_.objects.insert(&object);
    // owned_ is indexed by the slot of the object's handle, and free_subtree relies on that to
    // release it. With 5 entries and a new index of 7 it grows to 8.
    if (owned_.size() <= object.id_.index) owned_.resize(object.id_.index + 1);
    owned_[object.id_.index] = std::move(owned);
    if (parent != nullptr) {
        object.transform_.parent_ = parent;
        parent->transform_.children_.push_back(object.ref());
    } else {
        roots_.push_back(object.ref());
    }
    return object;
}

// Files the component under the frame hooks its class has, so run_hook never visits those without
// them. on_attached runs in any case, even on an inactive object or inside a build, and so comes
// before awake.
void World::on_component_attached(Component& component) {
    const OwnHooks hooks = component.own_hooks();
    component.object_->component_hooks_.add(hooks);
    if (hooks.fixed_update) fixed_updaters_.emplace_back(&component);
    if (hooks.update) updaters_.emplace_back(&component);
    if (hooks.animate) animators_.emplace_back(&component);
    component.on_attached();
    if (build_depth_ > 0) {
        component.in_build_ = true;
        build_components_.emplace_back(&component);
        return;
    }
    if (component.object().active_in_hierarchy()) wake_component(component);
}

// Brings a component as far as its state allows: awake once in its life, on_enable each time it
// becomes enabled and active, and a place in the queue for start. It may be called repeatedly, as
// the flags skip what has been done. Either hook may destroy the component, hence the handle check
// after each one before it is touched again.
void World::wake_component(Component& c) {
    if (c.destroyed_ || c.in_build_) return;
    Ref<Component> alive(&c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (!alive) return;
    }
    if (c.enabled_ && !c.enable_notified_ && c.object().active_in_hierarchy()) {
        c.enable_notified_ = true;
        c.on_enable();
        if (!alive) return;
        // A component switched off and on before its first start can be queued twice;
        // start_pending skips the second entry because started_ is set by then.
        if (!c.started_) pending_start_.push_back(alive);
    }
}

// Calls on_disable only to answer an earlier on_enable, so a component that was never enabled
// hears nothing. The flag falls first, so a nested call does not repeat the hook.
void World::disable_component(Component& c) {
    if (c.enable_notified_) {
        c.enable_notified_ = false;
        c.on_disable();
    }
}

namespace {
// Components of `root` and of its descendants that are active in the hierarchy
// (or all of them), as handles, so that hooks may destroy things meanwhile.
std::vector<Ref<Component>> subtree_components(const SceneObject& root, bool only_active) {
    std::vector<Ref<Component>> out;
    root.visit_subtree([&](const SceneObject& o) {
        // The root is let through even when inactive, because on deactivation its own flag may
        // already be off. Below it an inactive object hides its whole branch: nothing there
        // changes when an ancestor is switched.
        if (only_active && &o != &root && !o.active_self()) return false;
        for (const auto& c : o.components()) out.emplace_back(c.get());
        return true;
    });
    return out;
}
}  // namespace

void World::on_activation_changed(SceneObject& object, bool now_active) {
    const auto components = subtree_components(object, true);
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (c == nullptr) continue;
        if (now_active) {
            // Asked again for each component, since the hook of an earlier one may have switched
            // the object off.
            if (c->object().active_in_hierarchy()) wake_component(*c);
        } else {
            disable_component(*c);
            if (ref) routines_.stop_owned_by(*c);
        }
    }
}

World::Build::Build(World& world) : world_(world) {
    ++world_.build_depth_;
}

World::Build::~Build() {
    // Builds nest, and only the outermost one wakes anything. An instantiate called from a scene
    // builder goes from depth 2 to 1 and returns here.
    if (--world_.build_depth_ > 0) return;
    // The list is taken over first, because an awake below may open a build of its own, which
    // fills and empties build_components_ again.
    auto built = std::move(world_.build_components_);
    world_.build_components_.clear();
    // The marks are cleared in a pass of their own. wake_component ignores components still in a
    // build, so if one awake activates another object of the group, that object's components must
    // already be free to wake.
    for (const Ref<Component>& ref : built) {
        if (Component* c = ref.get()) c->in_build_ = false;
    }
    for (const Ref<Component>& ref : built) {
        Component* c = ref.get();
        if (c != nullptr && c->object().active_in_hierarchy()) world_.wake_component(*c);
    }
}

SceneObject* World::clone_subtree(const SceneObject& original, SceneObject* parent, CloneMap& map,
                                  std::vector<SceneObject*>& created) {
    SceneObject& copy = create_object(original.name(), parent);
    created.push_back(&copy);
    // Notes which copy stands for which original; instantiate uses these pairs to redirect
    // references.
    map.add_object(original.id(), copy.ref());
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.set_active_flag(original.active_self_);
    copy.transform_.local_position_ = original.transform_.local_position_;
    copy.transform_.local_rotation_ = original.transform_.local_rotation_;
    copy.transform_.local_scale_ = original.transform_.local_scale_;
    for (const auto& component : original.components_) {
        if (component->destroyed_) continue;
        std::unique_ptr<Component> c = component->clone();
        Component& attached = *c;
        copy.attach(std::move(c));
        map.add_component(component->id(), attached.id());
    }
    // Children are copied from a snapshot: the template may be an ancestor of `parent`.
    const auto children = original.transform_.children_;
    for (const ObjectRef& child : children) {
        if (const SceneObject* c = child.get()) clone_subtree(*c, &copy, map, created);
    }
    return &copy;
}

// The Build is opened first and so closes last, after the references are remapped; no awake sees a
// handle that still leads into the template. Inside another build the copies wait for that one to
// end.
SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    Build build(*this);
    CloneMap map;
    map.registry_ = &handles_;
    std::vector<SceneObject*> created;
    SceneObject* copy = clone_subtree(original, parent, map, created);
    // Without a parent the local placement is the world placement, so the template's world values
    // replace the local ones copied by clone_subtree.
    if (parent == nullptr) {
        copy->transform_.local_position_ = original.transform_.position();
        copy->transform_.local_rotation_ = original.transform_.rotation();
        copy->transform_.local_scale_ = original.transform_.lossy_scale();
    }
    // Runs after the whole tree is cloned, because a component may refer to an object that was
    // copied later than itself.
    for (SceneObject* o : created) {
        for (const auto& c : o->components_) c->remap_references(map);
    }
    return *copy;
}

void World::destroy(SceneObject& object) {
    if (object.destroy_requested_) return;
    object.destroy_requested_ = true;
    pending_object_destroys_.push_back(object.ref());
}

// Queuing a component twice does no harm: the first destruction empties its handle and
// flush_destroys passes over the second entry.
void World::destroy(Component& component) {
    pending_component_destroys_.emplace_back(&component);
}

// Ends the component's life but does not free it; that is left to the caller. on_disable comes
// before on_destroy, and on_destroy is kept for components that have been awake. destroyed_ is set
// ahead of on_destroy, so a handler asking for the same destruction again returns at once.
void World::destroy_component_now(Component& c) {
    if (c.destroyed_) return;
    Ref<Component> ref(&c);
    disable_component(c);
    if (!ref) return;
    c.destroyed_ = true;
    routines_.stop_owned_by(c);
    if (c.awoken_) c.on_destroy();
}

void World::destroy_immediate(Component& component) {
    if (component.destroyed_) return;
    SceneObject& owner = component.object();
    destroy_component_now(component);
    handles_.components.erase(component.id());
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void World::destroy_immediate(SceneObject& object) {
    if (object.being_destroyed_) return;
    ObjectRef alive = object.ref();
    // Marks the whole subtree before any hook runs, so a handler that calls destroy_immediate on
    // one of these objects does nothing and the walk stays in charge.
    object.visit_subtree([](const SceneObject& o) {
        const_cast<SceneObject&>(o).being_destroyed_ = true;
        return true;
    });
    // Disable first, then destroy, as a whole subtree, so that no component
    // sees a half-destroyed neighbour in on_disable.
    const auto components = subtree_components(object, false);
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) disable_component(*c);
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) destroy_component_now(*c);
    }
    if (!alive) return;
    if (SceneObject* parent = object.transform_.parent()) {
        parent->transform_.remove_child(object);
    } else {
        remove_root(object);
    }
    // The object is unlinked first, so neither its parent nor roots_ lists it while it is being
    // freed.
    free_subtree(object);
}

// Frees descendants before the object itself. Handles are erased before the memory goes, so they
// read as empty from then on; the id is copied because the reset destroys the object that holds
// it.
void World::free_subtree(SceneObject& object) {
    const auto children = object.transform_.children_;
    for (const ObjectRef& child : children) {
        if (SceneObject* c = child.get()) free_subtree(*c);
    }
    for (const auto& c : object.components_) handles_.components.erase(c->id());
    const SlotId id = object.id_;
    handles_.objects.erase(id);
    owned_[id.index].reset();
}

void World::remove_root(const SceneObject& object) {
    std::erase_if(roots_, [&](const ObjectRef& r) { return r == &object || !r; });
}

void World::keep_across_scene_loads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform().parent() != nullptr) root = root->transform().parent();
    if (root != &object)
        log_.warning("only root objects survive scene loads; keeping the root of " + object.name());
    // The mark goes on the root because perform_scene_load looks at roots only.
    root->survives_scene_loads_ = true;
}

void World::flush_destroys() {
    // Destroy handlers may ask for more destruction; it happens in this flush.
    for (int round = 0; round < 64; ++round) {
        if (pending_object_destroys_.empty() && pending_component_destroys_.empty()) return;
        // Each round takes the queue away and leaves an empty one, where requests made by the
        // handlers gather for the next round. Components go before objects, and a handle emptied
        // by an earlier destruction is skipped.
        auto components = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        for (const Ref<Component>& ref : components) {
            if (Component* c = ref.get()) destroy_immediate(*c);
        }
        auto objects = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (const ObjectRef& ref : objects) {
            if (SceneObject* o = ref.get()) destroy_immediate(*o);
        }
    }
    log_.error("destroy handlers kept asking for more destruction; the rest waits for the next frame");
}

// ---- Finding ---------------------------------------------------------------

SceneObject* World::find(std::string_view name_or_path) const {
    const auto slash = name_or_path.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view root_name = name_or_path.substr(0, slash);
        // Several roots may share a name, so a failed path moves on to the next one. For
        // "map/house/door" each active root "map" is asked for "house/door".
        for (const ObjectRef& r : roots_) {
            SceneObject* root = r.get();
            if (root == nullptr || root->name() != root_name || !root->active_self()) continue;
            SceneObject* found = root->transform().find(name_or_path.substr(slash + 1));
            if (found != nullptr && found->active_in_hierarchy()) return found;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    visit_objects([&](const SceneObject& o) {
        // Returning false only leaves out a branch, so once something is found the first test
        // turns down what remains. Testing active_self is enough, as branches below an inactive
        // object are not entered.
        if (found != nullptr || !o.active_self()) return false;
        if (o.name() == name_or_path) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
    auto all = find_all_with_tag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    visit_objects([&](const SceneObject& o) {
        if (!o.active_self()) return false;
        if (o.tag() == tag) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

Camera* World::main_camera() const {
    // The cameras in scene order, as find_components<Camera>() lists them,
    // but without the list: the walk stops at the tagged one, which the
    // pointer asks for every frame of a drag.
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    const auto visit = [&](const SceneObject& o) {
        if (tagged != nullptr || !o.active_in_hierarchy()) return false;
        for (Camera* camera : o.get_components<Camera>()) {
            if (!camera->enabled()) continue;
            if (camera->object().compare_tag("MainCamera")) {
                tagged = camera;
                return false;
            }
            // Remembered as the fallback while the search for a tagged camera goes on.
            if (first == nullptr) first = camera;
        }
        return true;
    };
    for (const ObjectRef& root : roots_) {
        if (tagged != nullptr) break;
        if (const SceneObject* r = root.get()) r->visit_subtree(visit);
    }
    return tagged != nullptr ? tagged : first;
}

// ---- Scenes ----------------------------------------------------------------

void World::load_scene(std::string_view name) {
    // A level's file may not have arrived yet, and is what resolves it: the
    // name waits until the gate lets it through.
    waiting_scene_.reset();
    if (scene_gate_ && !scene_gate_(name)) {
        // A load that has to wait also cancels one already requested, so the latest wish wins.
        requested_scene_.reset();
        waiting_scene_ = std::string(name);
        return;
    }
    if (auto index = scenes_.resolve(name)) {
        requested_scene_ = *index;
    } else {
        log_.error("no scene named \"" + std::string(name) + "\" in the build");
    }
}

void World::load_scene(int build_index) {
    if (build_index < 0 || build_index >= scenes_.size()) {
        log_.error("no scene with build index " + std::to_string(build_index));
        return;
    }
    waiting_scene_.reset();
    if (scene_gate_ && !scene_gate_(scenes_.name_of(build_index))) {
        requested_scene_.reset();
        // Kept by name, so the retry in run_frame goes through the overload that takes a name.
        waiting_scene_ = scenes_.name_of(build_index);
        return;
    }
    requested_scene_ = build_index;
}

void World::load_scene_now(std::string_view name) {
    if (auto index = scenes_.resolve(name)) {
        perform_scene_load(*index);
    } else {
        log_.error("no scene named \"" + std::string(name) + "\" in the build");
    }
}

void World::perform_scene_load(int index) {
    // Cleared before anything else runs, so a load asked for by a destroy handler or by the new
    // scene's builder is kept and carried out at the end of a later frame.
    requested_scene_.reset();
    waiting_scene_.reset();
    auto roots = roots_;
    for (const ObjectRef& r : roots) {
        SceneObject* o = r.get();
        if (o != nullptr && !o->survives_scene_loads_) destroy_immediate(*o);
    }
    scene_index_ = index;
    scene_name_ = scenes_.name_of(index);
    ++scene_loads_;
    const SceneRegistry::Builder builder =
        scenes_.builder_of(index);  // a copy: the build may register scenes
    // Closes when the function returns, so the components of the new scene wake together once the
    // builder has placed them all.
    Build build(*this);
    builder(*this);
}

// ---- The frame ---------------------------------------------------------------

void World::run_hook(std::vector<Ref<Component>>& components, void (*hook)(Component&)) {
    // Components attached meanwhile join at the end; they have not started,
    // so their first turn is next frame's anyway.
    const std::size_t count = components.size();
    std::size_t gone = 0;
    // Goes by index up to the old count, because a hook may attach components and make the vector
    // reallocate, which would break iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        if (c == nullptr) {
            ++gone;
        } else if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->active_in_hierarchy()) {
            hook(*c);
        }
    }
    // Compacts only when it pays: of 100 entries, 40 gone are left alone (80 is not above 100),
    // while 60 gone are erased.
    if (gone > 32 && gone * 2 > count) std::erase_if(components, [](const Ref<Component>& r) { return !r; });
}

void World::start_pending() {
    // Components created by start() handlers start in the same frame.
    for (int round = 0; round < 16 && !pending_start_.empty(); ++round) {
        auto pending = std::move(pending_start_);
        pending_start_.clear();
        for (const Ref<Component>& ref : pending) {
            Component* c = ref.get();
            // A component that is disabled by now loses its place here; wake_component queues it
            // again when it is next enabled.
            if (c == nullptr || c->started_ || !c->is_active_and_enabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// Runs as many fixed steps as the time saved up allows and carries the rest over. With a step of
// 0.02, a frame of 0.05 gives two steps and leaves 0.01 for the next frame. Within a step,
// fixed_update comes before the simulation, and routines waiting for physics resume after it.
// max_steps bounds the work of one frame.
void World::run_physics_steps() {
    clock_.physics_accumulator_ += clock_.delta_;
    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    constexpr double kTolerance = 1e-6;
    const int max_steps = static_cast<int>(Clock::kMaximumDelta / Clock::kFixedStep) + 1;
    for (int steps = 0; clock_.physics_accumulator_ + kTolerance >= Clock::kFixedStep && steps < max_steps;
         ++steps) {
        clock_.physics_accumulator_ -= Clock::kFixedStep;
        clock_.fixed_time_ += Clock::kFixedStep;
        ++clock_.physics_steps_;
        clock_.in_physics_step_ = true;
        run_hook(fixed_updaters_, [](Component& c) { c.fixed_update(); });
        physics_->step();
        routines_.resume_after_physics_step();
        clock_.in_physics_step_ = false;
    }
    // The tolerance can let a step begin slightly early: with a step of 0.02, 0.0199999 passes and
    // leaves -0.0000001, which is set to zero instead of being carried over as a debt.
    if (clock_.physics_accumulator_ < 0.0) clock_.physics_accumulator_ = 0.0;
}

void World::run_frame(float real_seconds) {
    if (real_seconds < 0.0f) real_seconds = 0.0f;
    ++clock_.frame_;
    clock_.real_delta_ = real_seconds;
    clock_.real_time_ += real_seconds;
    // Game time is capped first and scaled afterwards, while real_delta_ and real_time_ keep the
    // full length of the frame.
    clock_.delta_ = std::min(real_seconds, Clock::kMaximumDelta) * clock_.time_scale_;
    clock_.time_ += clock_.delta_;

    // Comes before the hooks because run_hook skips components that have not started; those
    // started here get their first update in this same frame.
    start_pending();
    run_physics_steps();
    input_.latch();
    run_hook(updaters_, [](Component& c) { c.update(); });
    routines_.resume_frame_waits();
    tweens_->advance(clock_.delta_);
    run_hook(animators_, [](Component& c) { c.animate(); });
    // Waits until the hooks, routines and tweens have run, so an object destroyed through the
    // queue stays usable for the rest of its frame.
    flush_destroys();
    if (waiting_scene_ && scene_gate_(*waiting_scene_)) {
        // Moved into a local because load_scene clears waiting_scene_ and would otherwise lose the
        // text its argument points to. If the gate agrees again there, the request it sets is
        // carried out just below, in this frame.
        const std::string name = std::move(*waiting_scene_);
        load_scene(name);
    }
    if (requested_scene_) perform_scene_load(*requested_scene_);
}

}  // namespace engine

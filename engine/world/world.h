#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_registry.h"
#include "engine/prefs/preference_store.h"

namespace engine {

class PhysicsWorld;

// A world-owned service made on first use (a figure-rig cache, say). Services
// are destroyed after the scene, so components may use them in on_destroy.
class WorldService {
  public:
    virtual ~WorldService() = default;
};
class TweenSystem;
class Camera;

struct WorldOptions {
    std::optional<std::uint64_t> seed;             // none: unseeded
    std::filesystem::path content_dir;             // empty: the build's content folder
    std::unique_ptr<PreferenceStore> preferences;  // none: an in-memory store
    std::unique_ptr<AudioDevice> audio;            // none: the recording headless device
    Vec2 screen_size{1080.0f, 1920.0f};            // pixels
};

// The engine instance: owns every scene object, runs the frame, and holds the
// platform services. Nothing in the engine is global; code reaches the world
// through its object or component.
class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Objects ----------------------------------------------------------
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Deep copy of a template with its components; handles that led into the
    // template lead into the copy. The copy keeps the template's local
    // placement under `parent` (or its world placement at the root).
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // At the end of the frame; until then the object is still in the scene.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // At once: handles to the object and everything below it read as empty on return.
    void destroy_immediate(SceneObject& object);
    void destroy_immediate(Component& component);
    // Only roots can survive; a child is kept with its root.
    void keep_across_scene_loads(SceneObject& object);

    // Objects created inside a build are created ("awake") together when the
    // build ends, so their components can find each other first.
    class Build {
      public:
        explicit Build(World& world);
        ~Build();
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

      private:
        World& world_;
    };

    // ---- Finding ----------------------------------------------------------
    // By name, or by a path from a root ("map/soldierPapa"); active objects only.
    SceneObject* find(std::string_view name_or_path) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_component(bool include_inactive = false) const {
        for (const ObjectRef& root : roots_) {
            if (const SceneObject* r = root.get()) {
                if (T* t = r->get_component_in_children<T>(include_inactive)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const {
        std::vector<T*> out;
        for (const ObjectRef& root : roots_) {
            if (const SceneObject* r = root.get()) {
                for (T* t : r->get_components_in_children<T>(include_inactive)) out.push_back(t);
            }
        }
        return out;
    }
    const std::vector<ObjectRef>& roots() const { return roots_; }
    // Calls `visitor` on every object in scene order (roots in order, depth first).
    template <class F>
    void visit_objects(F&& visitor) const {
        for (const ObjectRef& root : roots_) {
            if (const SceneObject* r = root.get()) r->visit_subtree(visitor);
        }
    }

    // ---- Scenes -----------------------------------------------------------
    SceneRegistry& scenes() { return scenes_; }
    // Takes effect at the end of the current frame.
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    // Replaces the scene now; for start-up and tests, never from inside a frame.
    void load_scene_now(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    int scene_index() const { return scene_index_; }
    // Whether a scene's content is at hand. A front end whose content comes
    // over the network (the web page) answers false until it has arrived,
    // and fetches it meanwhile: a load asked for waits, the current scene
    // plays on, and the gate is asked again at the end of every frame. With
    // no gate (the desktop, the headless runs) every content is at hand.
    using SceneGate = std::function<bool(std::string_view scene)>;
    void set_scene_gate(SceneGate gate) { scene_gate_ = std::move(gate); }
    // The scene whose load waits for its content, if any.
    const std::optional<std::string>& scene_waiting() const { return waiting_scene_; }
    std::uint64_t scene_loads() const { return scene_loads_; }

    // ---- The frame --------------------------------------------------------
    // One frame of `real_seconds` of wall-clock time; see docs/engine.md.
    void run_frame(float real_seconds);
    const Clock& clock() const { return clock_; }
    void set_time_scale(float scale) { clock_.set_time_scale(scale); }

    // ---- Services ---------------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    AudioDevice& audio() { return *audio_; }
    PreferenceStore& preferences() { return *preferences_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    Camera* main_camera() const;

    // The world's one instance of T (constructed as T(World&) on first use).
    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<WorldService, T>);
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            it = services_.emplace(std::type_index(typeid(T)), std::make_unique<T>(*this)).first;
        }
        return static_cast<T&>(*it->second);
    }

    const HandleRegistry& handles() const { return handles_; }

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void on_component_attached(Component& component);
    void on_activation_changed(SceneObject& object, bool now_active);
    void wake_component(Component& component);
    void disable_component(Component& component);
    void destroy_component_now(Component& component);
    void free_subtree(SceneObject& object);
    SceneObject* clone_subtree(const SceneObject& original, SceneObject* parent, CloneMap& map,
                               std::vector<SceneObject*>& created);
    void start_pending();
    void run_physics_steps();
    void run_hook(std::vector<Ref<Component>>& components, void (*hook)(Component&));
    void hierarchy_changed() { ++hierarchy_epoch_; }
    void flush_destroys();
    void perform_scene_load(int index);
    void remove_root(const SceneObject& object);

    HandleRegistry handles_;
    std::vector<std::unique_ptr<SceneObject>> owned_;  // every live object, in creation order
    std::vector<ObjectRef> roots_;
    // The components whose class has the hook, in creation order; emptied
    // handles of destroyed ones are compacted away now and then.
    std::vector<Ref<Component>> fixed_updaters_;
    std::vector<Ref<Component>> updaters_;
    std::vector<Ref<Component>> animators_;
    // Moves on whenever an object is shown, hidden or re-parented.
    std::uint64_t hierarchy_epoch_ = 1;
    std::vector<Ref<Component>> pending_start_;
    std::vector<ObjectRef> pending_object_destroys_;
    std::vector<Ref<Component>> pending_component_destroys_;
    std::vector<Ref<Component>> build_components_;
    int build_depth_ = 0;

    SceneRegistry scenes_;
    std::optional<int> requested_scene_;
    SceneGate scene_gate_;
    std::optional<std::string> waiting_scene_;
    std::string scene_name_;
    int scene_index_ = -1;
    std::uint64_t scene_loads_ = 0;

    Clock clock_;
    Input input_;
    Log log_;
    Random random_;
    Resources resources_;
    Vec2 screen_size_;
    RoutineScheduler routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
};

}  // namespace engine

/*
 * Fills the registry with the engine's components and the fields a document may set on them. A
 * type registered by name alone is read through its visit_fields, if it has one. Types with state
 * behind setters get a listing built on setting(), and Button adds its calls to its own listing.
 * FieldReader runs these listings while a document is built.
 */
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/figures/figure.h"
#include "engine/figures/ui_figure.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

// A button's wiring: {"target": {"ref": "..."}, "handler": "on_click_restart"},
// optionally with "argument": "skinLayerIn".
template <class V>
void visit_scene_fields(V& v, ButtonCall& call) {
    // Kept outside the unnamed namespace below: argument-dependent lookup does not search that
    // one, and FieldReader would no longer find this listing.
    v("target", call.target);
    v("handler", call.handler);
    v("argument", call.argument);
}

namespace {

// Reads a setting that sits behind a setter: the current value is the default.
template <class Value, class Get, class Set>
void setting(FieldReader& reader, std::string_view name, Get get, Set set) {
    // Not for references: FieldReader keeps a reference field's address until the whole document
    // is built, and this local is gone by then.
    Value value = get();
    // The name counts as known either way, but an absent member leaves the setter uncalled, with
    // none of its side effects.
    if (reader.read_if_present(name, value)) set(std::move(value));
}

// Members are looked up by name, so the setters run in the order written here, whatever order the
// document uses.
template <class F>
void figure_settings(FieldReader& reader, F& figure) {
    setting<std::string>(
        reader, "rig", [&] { return figure.rig_name(); },
        [&](std::string v) { figure.set_rig(std::move(v)); });
    setting<std::string>(
        reader, "skin", [&] { return figure.initial_skin(); },
        [&](std::string v) { figure.set_initial_skin(std::move(v)); });
    setting<bool>(
        reader, "loop", [&] { return figure.loop(); }, [&](bool v) { figure.set_loop(v); });
    setting<std::string>(
        reader, "animation", [&] { return figure.animation_name(); },
        [&](const std::string& v) { figure.set_animation_name(v); });
    setting<float>(
        reader, "time_scale", [&] { return figure.time_scale(); },
        [&](float v) { figure.set_time_scale(v); });
}

}  // namespace

void ComponentRegistry::register_engine_types() {
    register_type<BoxCollider>("BoxCollider", [](FieldReader& reader, BoxCollider& box) {
        setting<Vec2>(
            reader, "size", [&] { return box.size(); }, [&](Vec2 v) { box.set_size(v); });
        setting<Vec2>(
            reader, "offset", [&] { return box.offset(); }, [&](Vec2 v) { box.set_offset(v); });
        setting<bool>(
            reader, "is_trigger", [&] { return box.is_trigger(); }, [&](bool v) { box.set_is_trigger(v); });
    });
    // Velocity is the one member accepted here; a "mass" in the document would be refused by
    // FieldReader::finish.
    register_type<RigidBody>("RigidBody", [](FieldReader& reader, RigidBody& body) {
        setting<Vec2>(
            reader, "velocity", [&] { return body.velocity(); }, [&](Vec2 v) { body.set_velocity(v); });
    });
    // The loop flag comes before the animation so that the first play takes it.
    register_type<Figure>("Figure",
                          [](FieldReader& reader, Figure& figure) { figure_settings(reader, figure); });
    register_type<UiFigure>("UiFigure",
                            [](FieldReader& reader, UiFigure& figure) { figure_settings(reader, figure); });
    register_type<Camera>("Camera", [](FieldReader& reader, Camera& camera) {
        reader("orthographic_size", camera.orthographic_size);
        reader("background", camera.background);
    });
    // Both lists go through the same reader before finish() runs, so the names of either are
    // accepted.
    register_type<Button>("Button", [](FieldReader& reader, Button& button) {
        button.visit_fields(reader);
        reader("calls", button.calls);
    });
    // If a type registered this way has no visit_fields, its listing is empty and a document that
    // writes a field for it is refused.
    register_type<SpriteRenderer>("SpriteRenderer");
    register_type<TextLabel>("TextLabel");
    register_type<Text>("Text");
    register_type<Image>("Image");
    register_type<Slider>("Slider");
    register_type<Canvas>("Canvas");
    register_type<GridLayout>("GridLayout");
    register_type<RectTransform>("RectTransform");
    register_type<AudioSource>("AudioSource");
    register_type<Animator>("Animator");
    register_type<PathGrid>("PathGrid");
    register_type<PathRequester>("PathRequester");
    register_type<PathFollower>("PathFollower");
}

}  // namespace engine

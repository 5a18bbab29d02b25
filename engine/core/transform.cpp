/*
 * Works out world placement from local position, rotation and scale along the parent chain, and
 * keeps the links between parents and children. World matrices are checked when read, not
 * invalidated when written: each read walks up to the root and compares versions and local values.
 * An object without a parent is listed in the world's roots instead of in a child list. Changing
 * the parent therefore moves the object between two lists, and can also change whether it is
 * active.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"

namespace engine {

Transform* Transform::parent_transform() const {
    SceneObject* p = parent_.get();
    return p != nullptr ? &p->transform() : nullptr;
}

Affine Transform::local_to_world() const {
    return cached_world();
}

const Affine& Transform::cached_world() const {
    const Transform* parent = parent_transform();
    // The parent is brought up to date first, since that can raise the version compared below.
    const Affine* parent_world = parent != nullptr ? &parent->cached_world() : nullptr;
    const std::uint32_t parent_version = parent != nullptr ? parent->cache_.version : 0;
    WorldCache& c = cache_;
    // If the parent goes from version 3 to 4, a child that stored 3 rebuilds and raises its own
    // version, so that its children rebuild in turn when they are read.
    if (c.version != 0 && c.parent == parent && c.parent_version == parent_version &&
        c.position == local_position_ && c.rotation == local_rotation_ && c.scale == local_scale_) {
        return c.world;
    }
    // The sine and cosine depend on the angle alone, so moving or scaling an object reuses them.
    if (c.version == 0 || c.rotation != local_rotation_) {
        const SinCos turned = sin_cos_degrees(local_rotation_);
        c.cos = turned.cos;
        c.sin = turned.sin;
    }
    const Vec3 t = local_position_;
    const Vec3 s = local_scale_;
    // The same matrix as Affine::from_trs, with the sine and cosine kept.
    const Affine local{c.cos * s.x, c.sin * s.x, -c.sin * s.y, c.cos * s.y, t.x, t.y, s.z, t.z};
    c.world = parent_world != nullptr ? *parent_world * local : local;
    c.position = local_position_;
    c.rotation = local_rotation_;
    c.scale = local_scale_;
    c.parent = parent;
    c.parent_version = parent_version;
    // Version 0 means never computed, so a counter that wraps goes on from 1.
    c.version = c.version + 1 == 0 ? 1 : c.version + 1;
    return c.world;
}

Vec3 Transform::position() const {
    return local_to_world().apply({0, 0, 0});
}

void Transform::set_position(Vec3 world_position) {
    const Transform* p = parent_transform();
    local_position_ = p != nullptr ? p->local_to_world().inverse().apply(world_position) : world_position;
}

// Adds up plain angles without wrapping: 270 under a parent at 180 gives 450. Scales do not enter,
// not even negative ones.
float Transform::rotation() const {
    float r = local_rotation_;
    for (const Transform* p = parent_transform(); p != nullptr; p = p->parent_transform())
        r += p->local_rotation_;
    return r;
}

void Transform::set_rotation(float world_degrees) {
    const Transform* p = parent_transform();
    local_rotation_ = world_degrees - (p != nullptr ? p->rotation() : 0.0f);
}

// Multiplies the scales axis by axis and leaves out the rotations between the levels.
Vec3 Transform::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const Transform* p = parent_transform(); p != nullptr; p = p->parent_transform()) {
        s = {s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z};
    }
    return s;
}

void Transform::set_parent(SceneObject* parent, bool keep_world_position) {
    if (parent == parent_.get()) return;
    for (SceneObject* p = parent; p != nullptr; p = p->transform().parent()) {
        if (p == owner_) return;  // would make a cycle
    }
    World& world = owner_->world();
    // These four values are worked out through the current parent, so they must be taken before
    // any link changes.
    const bool was_active = owner_->active_in_hierarchy();
    const Vec3 world_position = position();
    const float world_rotation = rotation();
    const Vec3 world_scale = lossy_scale();

    if (SceneObject* old = parent_.get()) {
        old->transform().remove_child(*owner_);
    } else {
        world.remove_root(*owner_);
    }
    parent_ = parent;
    // Has to follow the new link and come before the activity question at the end, which would
    // otherwise get the answer cached under the old parent.
    world.hierarchy_changed();
    if (parent != nullptr) {
        parent->transform().children_.push_back(owner_->ref());
    } else {
        world.roots_.push_back(owner_->ref());
    }
    if (keep_world_position) {
        set_position(world_position);
        set_rotation(world_rotation);
        const Vec3 ps = parent != nullptr ? parent->transform().lossy_scale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 it stays 6.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        local_scale_ = {divide(world_scale.x, ps.x), divide(world_scale.y, ps.y),
                        divide(world_scale.z, ps.z)};
    }
    const bool now_active = owner_->active_in_hierarchy();
    if (was_active != now_active) world.on_activation_changed(*owner_, now_active);
}

void Transform::detach_children() {
    // Looping over a copy is needed because set_parent() removes each child from children_ as it
    // goes.
    auto children = children_;
    for (const ObjectRef& c : children) {
        if (SceneObject* child = c.get()) child->transform().set_parent(nullptr);
    }
}

SceneObject* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

SceneObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        // Takes the first child with a matching name and never goes back: with two children named
        // "a", the path "a/b" searches only the first. An empty path gives null, and "a/" finds
        // the same object as "a".
        for (const ObjectRef& c : at->children_) {
            SceneObject* child = c.get();
            if (child != nullptr && child->name() == name) {
                found = child;
                break;
            }
        }
        if (found == nullptr) return nullptr;
        at = &found->transform();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

int Transform::sibling_index() const {
    const auto& siblings = parent_ ? parent_->transform().children_ : owner_->world().roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == owner_) return static_cast<int>(i);
    }
    return -1;
}

void Transform::set_sibling_index(int index) {
    auto& siblings = parent_ ? parent_->transform().children_ : owner_->world().roots_;
    const int current = sibling_index();
    if (current < 0) return;
    ObjectRef self = siblings[static_cast<std::size_t>(current)];
    siblings.erase(siblings.begin() + current);
    // The index counts places after the object has been taken out: moving the first of three to
    // index 2 makes it the last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, self);
}

bool Transform::is_child_of(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_.get(); p != nullptr; p = p->transform().parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

void Transform::remove_child(const SceneObject& child) {
    // Handles that test false are dropped in the same pass. The remaining children keep their
    // order, which sibling indexes depend on.
    std::erase_if(children_, [&](const ObjectRef& r) { return r == &child || !r; });
}

}  // namespace engine

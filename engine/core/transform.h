#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Placement of a scene object: local position, rotation about z in degrees
// and scale, relative to the parent; and the ordered list of children.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { local_position_ = p; }
    float local_rotation() const { return local_rotation_; }
    void set_local_rotation(float degrees) { local_rotation_ = degrees; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }

    Affine local_matrix() const { return Affine::from_trs(local_position_, local_rotation_, local_scale_); }
    Affine local_to_world() const;
    Vec3 position() const;
    void set_position(Vec3 world_position);
    float rotation() const;  // about z, in degrees, summed up the hierarchy
    void set_rotation(float world_degrees);
    Vec3 lossy_scale() const;  // the product of the scales up the hierarchy

    Vec3 transform_point(Vec3 local) const { return local_to_world().apply(local); }
    Vec3 inverse_transform_point(Vec3 world) const { return local_to_world().inverse().apply(world); }

    SceneObject* parent() const { return parent_.get(); }
    Transform* parent_transform() const;
    // Keeps the world placement by default; pass false to keep the local one.
    void set_parent(SceneObject* parent, bool keep_world_position = true);
    void detach_children();

    int child_count() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    const std::vector<ObjectRef>& children() const { return children_; }
    // A child by name, or a path of names ("machine/indicator"); inactive children included.
    SceneObject* find(std::string_view path) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    bool is_child_of(const SceneObject& ancestor) const;

  private:
    friend class World;
    void remove_child(const SceneObject& child);
    const Affine& cached_world() const;

    // The world matrix and the inputs it was made from. It is checked against
    // the local values and the parent's version on every read rather than
    // invalidated by the setters, so that writes that bypass them (cloning)
    // can never leave it stale; a read of an unchanged chain costs a few
    // compares per level and no trigonometry.
    struct WorldCache {
        Affine world;
        Vec3 position;
        float rotation = 0.0f;
        Vec3 scale;
        float cos = 1.0f;
        float sin = 0.0f;
        const Transform* parent = nullptr;
        std::uint32_t parent_version = 0;
        std::uint32_t version = 0;  // 0: never computed
    };

    SceneObject* owner_;
    Vec3 local_position_;
    float local_rotation_ = 0.0f;
    Vec3 local_scale_{1.0f, 1.0f, 1.0f};
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    mutable WorldCache cache_;
};

}  // namespace engine

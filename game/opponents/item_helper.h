#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Quillon {

// One cell of an A*-style grid search: grid coordinates, world position, a
// wall flag, the search costs and the cell it was reached from. Routes of the
// game are planned by the path-finding package; nothing searches these cells.
//
// The seven search properties read as `cell.F()` and write as `cell.F(7)`.
class ItemHelper : public engine::ComponentOf<ItemHelper> {
  public:
    ItemHelper() = default;
    ItemHelper(int x, int y, const ItemHelper* parent, engine::Vec3 position_);

    ItemHelper* Parent() const { return parent_.get(); }
    void Parent(const ItemHelper* parent) { parent_ = parent; }
    float F() const { return f_; }
    void F(float value) { f_ = value; }
    float G() const { return g_; }
    void G(float value) { g_ = value; }
    float H() const { return h_; }
    void H(float value) { h_ = value; }
    int X() const { return x_; }
    void X(int value) { x_ = value; }
    int Y() const { return y_; }
    void Y(int value) { y_ = value; }
    bool IsWall() const { return is_wall_; }
    void IsWall(bool value) { is_wall_ = value; }

    // Reached from `parent` at cost `g`: the total is recomputed from the
    // unchanged estimate H.
    void UpdateParent(const ItemHelper* parent, float g);

    engine::Vec3 position;

  private:
    void remap_references(const engine::CloneMap& map) override { map.remap(parent_); }

    engine::Ref<ItemHelper> parent_;
    float f_ = 0.0f;
    float g_ = 0.0f;
    float h_ = 0.0f;
    int x_ = 0;
    int y_ = 0;
    bool is_wall_ = false;
};

}  // namespace Quillon

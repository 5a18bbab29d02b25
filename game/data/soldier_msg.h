#pragma once

#include <vector>

namespace Quillon {

// The offset of one following soldier from the hero: x and y in world units,
// z the soldier's depth value.
class soldier_item {
  public:
    soldier_item(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float x;
    float y;
    float z;
};

// The formation of the hero's squad: exactly four places, filled once.
class soldier_msg {
  public:
    std::vector<soldier_item> msg;

    // The one table, made and filled on first use.
    static soldier_msg& instance();
    // Tests only: forget the table so the next instance() builds it again.
    static void reset_instance_for_tests();

  private:
    soldier_msg();
};

}  // namespace Quillon

#pragma once

#include <stdexcept>

namespace engine {

// A scene document, prefab or level file that cannot be built. The message
// names the file and the place in it, e.g.
// "levels/map_0_3.json: map/b/Enemy/enemy: EnemyDefault.show_num: expected an integer, found a string".
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

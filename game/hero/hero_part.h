#pragma once

namespace Quillon {

class PlayerController;

// A step of the hero that waits for something (an animation, a move) names the
// hero's operation that goes on once it is over.
using HeroHandler = void (PlayerController::*)();

// One job of the hero, held by the PlayerController with the state that job
// alone needs. It reads and changes the hero through the hero's own fields
// and operations. The hero binds its parts when it is made and again
// whenever it joins an object, so the parts of a clone work for the clone,
// never for its original.
class HeroPart {
  public:
    void bind(PlayerController& hero) { hero_ = &hero; }

  protected:
    PlayerController& hero() const { return *hero_; }

  private:
    PlayerController* hero_ = nullptr;
};

}  // namespace Quillon

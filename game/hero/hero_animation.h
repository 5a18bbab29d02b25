#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/hero/hero_part.h"

namespace Quillon {

// The hero's figure: what it plays and how the squad follows suit, the idle
// turning, the facing, and the one completion of the hero's animations that
// a step waits for.
class HeroAnimation : public HeroPart {
  public:
    // The hero's plays; the squad gets the matching names of its own.
    void play_once(const std::string& animation_name);
    void play_loop(const std::string& animation_name);
    void play_random_loop(const std::vector<std::string>& names);
    void play_random_once(const std::vector<std::string>& names);
    void play_standby();

    // Idle turning: while the hero stands idle it turns now and then.
    engine::Routine random_fx();
    void start_idling();  // standby true and a new idle routine in m_line
    void stop_idling();

    void face(bool positive_x);

    // "Then, when it completes, <handler>": the handler hears the completion
    // of the animation just played (a play drops older subscriptions) and
    // calls stop_listening() first.
    void then_when_complete(HeroHandler handler);
    void stop_listening();
    // Whether a handler waits for the animation playing now to complete.
    bool listening() const { return completion_token_ != 0; }
    // A clone never takes over its original's subscription.
    void forget_subscription() { completion_token_ = 0; }

  private:
    std::uint64_t completion_token_ = 0;  // 0: not listening
};

}  // namespace Quillon

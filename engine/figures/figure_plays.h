#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "engine/world/world.h"

namespace engine {

class Figure;

// One animation a figure started: on which track, which one, looping or not.
struct FigurePlay {
    const Figure& figure;
    int track = 0;
    std::string_view animation;
    bool loop = false;
};

// Where the world's figures tell of every animation they start, for whoever
// wants to hear (the headless runner traces them). Nobody listens unless a
// sink is set.
class FigurePlays : public WorldService {
  public:
    using Sink = std::function<void(const FigurePlay&)>;

    explicit FigurePlays(World&) {}
    // An empty sink stops the reports.
    void set_sink(Sink sink) { sink_ = std::move(sink); }
    void report(const FigurePlay& play) const {
        if (sink_) sink_(play);
    }

  private:
    Sink sink_;
};

}  // namespace engine

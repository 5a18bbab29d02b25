#pragma once

#include <vector>

#include "engine/backends/web/web_painter.h"
#include "engine/platform/platform.h"

namespace engine {

// The web page: its canvas and the canvas 2D painter, Web Audio, and
// localStorage for the preferences. The page's pointer handlers queue what
// the player did; the next frame's pump hands it to the pointer.
class WebPlatform : public Platform {
  public:
    enum class PointerKind { press, move, release };

    const char* name() const override { return "web"; }
    Vec2 drawable_size() const override { return drawable_; }
    bool pump(UiPointer& pointer) override;
    void present(const DrawList& list) override { painter_.paint(list); }
    std::unique_ptr<AudioDevice> make_audio() override;
    std::unique_ptr<PreferenceStore> make_preferences() override;
    AppRequests take_app_requests() override;

    // From the page, in canvas pixels.
    void queue(PointerKind kind, Vec2 at) { queued_.push_back({kind, at}); }
    // The browser's back, and the page resting (hidden, or a phone turned
    // on its side) or back (its sound is suspended with it, by the page's
    // own handler).
    void queue_back() { ++requests_.back; }
    void set_resting(bool resting) { requests_.resting = resting; }

  private:
    struct Event {
        PointerKind kind;
        Vec2 at;
    };
    WebPainter painter_;
    Vec2 drawable_;
    std::vector<Event> queued_;
    AppRequests requests_;
};

}  // namespace engine

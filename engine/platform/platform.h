#pragma once

#include <memory>

#include "engine/core/math.h"

namespace engine {

class AudioDevice;
class PreferenceStore;
class UiPointer;
struct DrawList;

// The one seam between the game and the machine under it: a surface of
// drawable pixels (a window, a page's canvas, or none), the painter that
// shows one frame's draw list there, the player's input handed to the
// pointer, a sound device and a preference store. One backend a folder under
// engine/backends/: sdl2 (the desktop window), web (the page), headless
// (the runner, tests, machines without a display). Nothing of the game or
// of the world reaches past it, so a new backend is one folder.
class Platform {
  public:
    virtual ~Platform() = default;

    // "sdl2", "web", "headless": for messages.
    virtual const char* name() const = 0;
    virtual Vec2 drawable_size() const = 0;
    // Hands what the player did since the last call to `pointer`, in
    // drawable pixels. False once the player has closed the app.
    virtual bool pump(UiPointer& pointer) = 0;
    // What the player asked of the app itself, apart from pointing, as the
    // last pump left it: a "back" (a back key, the browser's back) is taken
    // once; `resting` holds while the app is out of sight or out of focus,
    // when its clock stands. The platform quiets its own sound meanwhile.
    struct AppRequests {
        int back = 0;
        bool resting = false;
    };
    virtual AppRequests take_app_requests() = 0;
    // Paints one frame's list and shows it.
    virtual void present(const DrawList& list) = 0;
    // Made once, for the world.
    virtual std::unique_ptr<AudioDevice> make_audio() = 0;
    virtual std::unique_ptr<PreferenceStore> make_preferences() = 0;
};

}  // namespace engine

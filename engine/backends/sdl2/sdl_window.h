#pragma once

#include <string>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class UiPointer;

// The desktop window: portrait, resizable, sharp on high-density screens
// (it draws in drawable pixels, which may be more than the window's size in
// screen points), with vsync. F11 toggles fullscreen; closing it asks the
// loop to stop. Mouse and the first finger become one pointer. Esc (when not
// leaving fullscreen), Backspace and a device's back key ask the game to go
// back; the window rests while it is minimised, hidden or out of focus.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Quillon";
        int width = 540;  // in screen points
        int height = 960;
    };
    // Throws std::runtime_error when SDL cannot open a window.
    explicit SdlWindow(const Options& options);
    // Starts SDL's video (counted: each start needs its SDL_QuitSubSystem,
    // or SDL_Quit at the end). A window does it itself; a program that
    // starts threads before its window does it first, because X11 reads the
    // keyboard's compose table one character at a time at this point, and
    // the C library locks its files for every character once a second
    // thread exists (five times slower here). False when SDL cannot.
    static bool start_video();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    Vec2 drawable_size() const;

    // Handles what happened since the last call; pointer events go to
    // `pointer` in drawable pixels. False once the window has been closed.
    bool pump(UiPointer& pointer);
    void present();
    // Back requests since the last call.
    int take_back_requests();
    bool resting() const { return minimised_ || !focused_; }

  private:
    void handle(const SDL_Event& event, UiPointer& pointer);
    Vec2 to_drawable(float window_x, float window_y) const;
    void toggle_fullscreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool open_ = true;
    int back_requests_ = 0;
    bool minimised_ = false;  // minimised or hidden
    bool focused_ = true;
    long long finger_ = -1;  // the finger that is the pointer, while one is down
};

}  // namespace engine

/*
 * Opens an SDL window with a renderer, turns SDL's events into pointer calls, state flags and back
 * requests, and presents what was drawn. Each pump drains the event queue through handle, which
 * changes the shared flags that pump, resting and take_back_requests report. Positions reach the
 * pointer in the renderer's output pixels: mouse ones through to_drawable, finger ones as
 * fractions multiplied by the drawable size. The video start made in the constructor is paired
 * with one quit, either on a failing path there or in the destructor.
 */
#include "engine/backends/sdl2/sdl_window.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/render/ui_pointer.h"

namespace engine {

bool SdlWindow::start_video() {
    // SDL reads this hint when a texture is created, so it has to be set before a renderer makes
    // its textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches are handled as touches; the mouse events SDL would make from them would be a second pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// A constructor that throws gets no destructor call, so each failure after the video start undoes
// by hand what was built so far before it throws.
SdlWindow::SdlWindow(const Options& options) {
    if (!start_video())
        throw std::runtime_error(std::string("SDL cannot start its video: ") + SDL_GetError());
    // Without a display SDL falls back on drivers that show nothing: the game
    // would run unseen until killed. Only an explicit SDL_VIDEODRIVER may ask for them.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The driver passes only if the variable names that same one: "dummy" found with the variable
    // unset throws, "dummy" found with "dummy" asked for goes on, and "dummy" found with
    // "offscreen" asked for throws.
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display to open a window on (SDL found only its " + driver +
                                 " video driver)");
    }
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        // The message is copied before the clean-up, because SDL keeps a single current error text
        // that later SDL calls may replace.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SDL cannot open a window: " + why);
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Where no accelerated renderer can be made, drawing falls back on the software one. This
    // request leaves out vsync, so present may return without waiting for the display.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SDL cannot draw in the window: " + why);
    }
}

// The renderer goes before the window it draws in, and the quit last, giving back the one start
// the constructor made.
SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::drawable_size() const {
    int w = 0, h = 0;
    // If the renderer cannot tell its output size, the window's size in screen points stands in,
    // which equals the pixel size on screens of ordinary density.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales each axis by drawable pixels per screen point: a window 540 points wide with 1080
// drawable pixels gives sx = 2, so x = 100 becomes 200. A window side of zero uses the factor 1,
// which avoids dividing by zero.
Vec2 SdlWindow::to_drawable(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 drawable = drawable_size();
    const float sx = w > 0 ? drawable.x / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? drawable.y / static_cast<float>(h) : 1.0f;
    return {x * sx, y * sy};
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The pointer gets the current size before any event, so presses are judged against this frame's
// window. Once open_ is false nothing sets it back, so later calls keep returning false.
bool SdlWindow::pump(UiPointer& pointer) {
    pointer.set_window_size(drawable_size());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event, pointer);
    return open_;
}

void SdlWindow::handle(const SDL_Event& event, UiPointer& pointer) {
    // Read anew for each event, so a finger event that follows a resize in the same queue is
    // scaled by the new size.
    const Vec2 drawable = drawable_size();
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    open_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                default:
                    break;
            }
            // Reached after every window event, including those the inner switch ignores, which is
            // how a resize in the middle of the queue gets to the pointer.
            pointer.set_window_size(drawable);
            break;
        case SDL_KEYDOWN:
            // Only the first press of a held key counts. With repeats let through, holding Esc
            // would leave fullscreen and then also ask to go back, and holding F11 would flicker.
            if (event.key.repeat != 0) break;
            switch (event.key.keysym.sym) {
                case SDLK_F11:
                    toggle_fullscreen();
                    break;
                case SDLK_ESCAPE:
                    // Esc first leaves fullscreen, as everywhere on the desktop.
                    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                        toggle_fullscreen();
                    } else {
                        ++back_requests_;
                    }
                    break;
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    ++back_requests_;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derived from touches are skipped here as well, since the
            // finger cases below already deliver those touches.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointer.press(
                    to_drawable(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                pointer.move(
                    to_drawable(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointer.release(
                    to_drawable(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        // Fingers come in fractions of the window.
        case SDL_FINGERDOWN:
            // The value -1 means no finger is the pointer. While one is, further fingers are
            // ignored: their motion and lifting do not match finger_, and they stay ignored until
            // they are put down again with finger_ free.
            if (finger_ < 0) {
                finger_ = static_cast<long long>(event.tfinger.fingerId);
                pointer.press({event.tfinger.x * drawable.x, event.tfinger.y * drawable.y});
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(event.tfinger.fingerId) == finger_)
                pointer.move({event.tfinger.x * drawable.x, event.tfinger.y * drawable.y});
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(event.tfinger.fingerId) == finger_) {
                finger_ = -1;
                pointer.release({event.tfinger.x * drawable.x, event.tfinger.y * drawable.y});
            }
            break;
        default:
            break;
    }
}

// Reading also resets the count, so each request is handed out once.
int SdlWindow::take_back_requests() {
    const int taken = back_requests_;
    back_requests_ = 0;
    return taken;
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace engine

/*
 * Joins the page to the engine's platform interface: input queued between frames is replayed by
 * pump, after the canvas has been measured and the pointer told its size and insets. It also makes
 * the browser's audio device and preference store.
 */
#include "engine/backends/web/web_platform.h"

#include "engine/backends/web/local_storage_preference_store.h"
#include "engine/backends/web/web_audio_device.h"
#include "engine/render/ui_pointer.h"

namespace engine {

bool WebPlatform::pump(UiPointer& pointer) {
    SafeInsets insets;
    drawable_ = painter_.prepare_canvas(insets);
    pointer.set_window_size(drawable_);
    pointer.set_safe_insets(insets);
    // Nothing is shown yet to touch before the canvas has a size.
    if (drawable_.x > 0.0f) {
        for (const Event& e : queued_) {
            switch (e.kind) {
                case PointerKind::press:
                    pointer.press(e.at);
                    break;
                case PointerKind::move:
                    pointer.move(e.at);
                    break;
                case PointerKind::release:
                    pointer.release(e.at);
                    break;
            }
        }
    }
    // Emptied even when the canvas had no size, so early touches are dropped rather than replayed
    // later.
    queued_.clear();
    return true;  // a page is closed with its tab, not by the game
}

Platform::AppRequests WebPlatform::take_app_requests() {
    const AppRequests taken = requests_;
    // Only the back count is used up by reading; resting is a state that holds until set_resting
    // changes it.
    requests_.back = 0;
    return taken;
}

std::unique_ptr<AudioDevice> WebPlatform::make_audio() {
    return std::make_unique<WebAudioDevice>();
}

std::unique_ptr<PreferenceStore> WebPlatform::make_preferences() {
    return std::make_unique<LocalStoragePreferenceStore>();
}

}  // namespace engine

/*
 * Feeds queued input to the pointer and tallies draw items where a real platform would paint them.
 * Events wait in queued_ until pump hands them on in order; back, rest and wake go into requests_
 * instead, so take_app_requests sees them only after a pump. Requests that cannot be met go
 * through cannot_serve, which remembers what it has already said.
 */
#include "engine/backends/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_device.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_pointer.h"

namespace engine {

// Events queued before close() are still delivered, since open_ is only returned at the end. If
// both rest and wake are queued, the later one decides.
bool HeadlessPlatform::pump(UiPointer& pointer) {
    pointer.set_window_size(options_.size);
    for (const Event& e : queued_) {
        switch (e.kind) {
            case Event::Kind::press:
                pointer.press(e.at);
                break;
            case Event::Kind::move:
                pointer.move(e.at);
                break;
            case Event::Kind::release:
                pointer.release(e.at);
                break;
            case Event::Kind::back:
                ++requests_.back;
                break;
            case Event::Kind::rest:
                requests_.resting = true;
                break;
            case Event::Kind::wake:
                requests_.resting = false;
                break;
        }
    }
    queued_.clear();
    return open_;
}

// Only the back count is used up; resting is a state that lasts until a wake. After two backs and
// a rest, the first call gives 2 and resting, the next 0 and still resting.
Platform::AppRequests HeadlessPlatform::take_app_requests() {
    const AppRequests taken = requests_;
    requests_.back = 0;
    return taken;
}

// An item counts twice, by kind and by layer: a ui sprite adds to both sprites and ui_items.
// Totals run on across frames.
void HeadlessPlatform::present(const DrawList& list) {
    ++painted_.frames;
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawKind::sprite:
                ++painted_.sprites;
                break;
            case DrawKind::rectangle:
                ++painted_.rectangles;
                break;
            case DrawKind::text:
                ++painted_.texts;
                break;
        }
        switch (item.layer) {
            case DrawLayer::world:
                ++painted_.world_items;
                break;
            case DrawLayer::ui:
                ++painted_.ui_items;
                break;
            case DrawLayer::advert:
                ++painted_.advert_items;
                break;
        }
    }
}

std::unique_ptr<AudioDevice> HeadlessPlatform::make_audio() {
    return std::make_unique<HeadlessAudioDevice>();
}

std::unique_ptr<PreferenceStore> HeadlessPlatform::make_preferences() {
    if (!options_.preference_folder) return std::make_unique<MemoryPreferenceStore>();
    FilePreferenceStore::Options prefs;
    prefs.folder = *options_.preference_folder;
    prefs.log = log_;
    return std::make_unique<FilePreferenceStore>(prefs);
}

void HeadlessPlatform::save_picture(const std::filesystem::path& file) {
    cannot_serve("a picture of the frame (" + file.string() +
                 "): no painter here; the desktop app's --screenshot draws one");
}

void HeadlessPlatform::cannot_serve(const std::string& what) {
    // The whole text is compared, so pictures for two different files give two lines and a repeat
    // gives none.
    if (std::find(refused_.begin(), refused_.end(), what) != refused_.end()) return;
    refused_.push_back(what);
    const std::string line = std::string("headless platform: cannot serve ") + what;
    if (log_ != nullptr) {
        log_->warning(line);
    } else {
        // C stdio: a stream here would bring the iostreams into every
        // program built on the engine, the web page among them.
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine

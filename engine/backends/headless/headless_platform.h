#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {

// What the frames presented so far would have painted.
struct PaintCounts {
    long long frames = 0;
    long long sprites = 0;
    long long rectangles = 0;
    long long texts = 0;
    long long world_items = 0;
    long long ui_items = 0;
    long long advert_items = 0;
    friend bool operator==(const PaintCounts&, const PaintCounts&) = default;
};

// The platform with no display and no speaker, for the headless runner, the
// tests and machines without a desktop: a surface of a fixed size, a painter
// that counts what it would have painted, the recording sound device, a
// preference store in a folder or in memory, and input that scripts queue.
// What it cannot serve (a picture of the frame) it logs once and goes on.
class HeadlessPlatform : public Platform {
  public:
    struct Options {
        Vec2 size{1080.0f, 1920.0f};
        std::optional<std::filesystem::path> preference_folder;  // none: in memory
    };
    explicit HeadlessPlatform(Options options, Log* log = nullptr)
        : options_(std::move(options)), log_(log) {}

    const char* name() const override { return "headless"; }
    Vec2 drawable_size() const override { return options_.size; }
    bool pump(UiPointer& pointer) override;
    void present(const DrawList& list) override;
    std::unique_ptr<AudioDevice> make_audio() override;
    std::unique_ptr<PreferenceStore> make_preferences() override;
    AppRequests take_app_requests() override;

    // Input for the next pump, in drawable pixels.
    void queue_press(Vec2 at) { queued_.push_back({Event::Kind::press, at}); }
    void queue_move(Vec2 at) { queued_.push_back({Event::Kind::move, at}); }
    void queue_release(Vec2 at) { queued_.push_back({Event::Kind::release, at}); }
    // A back key or gesture, for the next pump.
    void queue_back() { queued_.push_back({Event::Kind::back, {}}); }
    // The app goes out of sight or focus (true) or comes back (false) at the next pump.
    void queue_resting(bool resting) {
        queued_.push_back({resting ? Event::Kind::rest : Event::Kind::wake, {}});
    }
    // The player closes the app: the next pump says so.
    void close() { open_ = false; }

    const PaintCounts& painted() const { return painted_; }
    // A picture of what was presented: there is none here.
    void save_picture(const std::filesystem::path& file);

  private:
    struct Event {
        enum class Kind { press, move, release, back, rest, wake };
        Kind kind;
        Vec2 at;
    };
    void cannot_serve(const std::string& what);

    Options options_;
    Log* log_;
    std::vector<Event> queued_;
    bool open_ = true;
    AppRequests requests_;
    PaintCounts painted_;
    std::vector<std::string> refused_;  // said once each
};

}  // namespace engine

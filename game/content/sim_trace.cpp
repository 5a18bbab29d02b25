#include "game/content/sim_trace.h"

#include <cmath>
#include <ostream>
#include <typeinfo>

#include "engine/audio/audio_device.h"
#include "engine/render/text_label.h"
#include "engine/ui/text.h"
#include "game/screens/game_ui_controller.h"

namespace Quillon {

using engine::json::Json;

void TraceWriter::write(double t, const Json& line) {
    Json out{{"t", std::round(t * 1000.0) / 1000.0}};
    for (const auto& [key, value] : line.items()) out[key] = value;
    out_ << out.dump() << '\n';
    // The log, the advertising record and analytics events are nothing a
    // player sees or hears; an advert on the screen is watched for apart.
    const std::string type = line.value("type", std::string());
    if (type != "log" && type != "ad" && type != "analytics") ++play_lines_;
}

std::string object_path(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::SceneObject* o = object.transform().parent(); o != nullptr;
         o = o->transform().parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

void WorldWatcher::observe(engine::World& world, TraceWriter& trace) {
    const double t = world.clock().time();
    if (world.scene_loads() != scene_loads_) {
        scene_loads_ = world.scene_loads();
        trace.write(t, Json{{"type", "scene"}, {"name", world.scene_name()}, {"index", world.scene_index()}});
        // A new scene starts with no screen up and texts of its own.
        texts_.clear();
        for (auto& [name, shown] : screens_) shown = false;
    }
    sounds(world, trace, t);
    texts(world, trace, t);
    screens(trace, t);
}

void WorldWatcher::sounds(engine::World& world, TraceWriter& trace, double t) {
    auto* device = dynamic_cast<engine::HeadlessAudioDevice*>(&world.audio());
    if (device == nullptr) return;
    for (const engine::AudioRequest& r : device->requests()) {
        switch (r.kind) {
            case engine::AudioRequest::Kind::one_shot:
                trace.write(t, Json{{"type", "sound"}, {"name", r.clip}});
                break;
            case engine::AudioRequest::Kind::music:
                trace.write(t, Json{{"type", "sound"}, {"name", r.clip}, {"music", true}, {"loop", r.loop}});
                break;
            case engine::AudioRequest::Kind::stop_music:
                trace.write(t, Json{{"type", "sound"}, {"stop_music", true}});
                break;
        }
    }
    device->clear_requests();
}

void WorldWatcher::texts(engine::World& world, TraceWriter& trace, double t) {
    auto key = [](const engine::Component& c) {
        return (std::uint64_t{c.id().generation} << 32) | c.id().index;
    };
    auto look = [&](const engine::Component& c, const std::string& text) {
        auto [it, added] = texts_.try_emplace(key(c), text);
        if ((added && text.empty()) || (!added && it->second == text)) return;
        it->second = text;
        trace.write(t, Json{{"type", "text"}, {"path", object_path(c.object())}, {"text", text}});
    };
    // This runs every frame over every component, so it compares exact types
    // (nothing derives from the two text components) instead of casting.
    world.visit_objects([&](const engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            const std::type_info& type = typeid(*c);
            if (type == typeid(engine::TextLabel)) {
                const auto& label = static_cast<const engine::TextLabel&>(*c);
                look(label, label.text);
            } else if (type == typeid(engine::Text)) {
                const auto& text = static_cast<const engine::Text&>(*c);
                look(text, text.text);
            }
        }
        return true;
    });
}

namespace {
// A screen is up while its object is shown and, if it has a "panel", that too.
bool screen_up(const engine::ObjectRef& screen) {
    const engine::SceneObject* o = screen.get();
    if (o == nullptr || !o->active_in_hierarchy()) return false;
    const engine::SceneObject* panel = o->transform().find("panel");
    return panel == nullptr || panel->active_in_hierarchy();
}
}  // namespace

void WorldWatcher::screens(TraceWriter& trace, double t) {
    const GameUIController* hud = GameUIController::instance.get();
    if (hud == nullptr) return;
    screen("success", screen_up(hud->success), trace, t);
    screen("failed", screen_up(hud->failed), trace, t);
    screen("no_way", screen_up(hud->no_way), trace, t);
}

void WorldWatcher::screen(const char* name, bool shown, TraceWriter& trace, double t) {
    auto [it, added] = screens_.try_emplace(name, false);
    if (it->second == shown) return;
    it->second = shown;
    trace.write(t, Json{{"type", "screen"}, {"name", name}, {"shown", shown}});
}

}  // namespace Quillon

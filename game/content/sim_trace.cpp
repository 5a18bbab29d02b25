#include "game/content/sim_trace.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/line_controller.h"
#include "game/screens/game_ui_controller.h"

namespace Quillon {

using engine::json::Json;

TraceWriter::TraceWriter(std::ostream& out) : sink_([&out](std::string_view line) { out << line << '\n'; }) {}

void TraceWriter::write(double t, const Json& line) {
    Json out{{"t", std::round(t * 1000.0) / 1000.0}};
    for (const auto& [key, value] : line.items()) out[key] = value;
    // A log line may quote the bytes of a broken file, which need not be
    // UTF-8: those are written as U+FFFD rather than ending the run.
    sink_(out.dump(-1, ' ', false, Json::error_handler_t::replace));
    // The log, the advertising record, analytics events and the traced
    // animations and random picks are nothing a player sees or hears (a
    // figure standing idle turns at random every second); an advert on the
    // screen is watched for apart. A snapshot tells what already stood there.
    const std::string type = line.value("type", std::string());
    if (type != "log" && type != "ad" && type != "analytics" && type != "animation" && type != "random" &&
        type != "snapshot")
        ++play_lines_;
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
        ropes_.clear();
        for (LineController* rope : world.find_components<LineController>(true)) ropes_.emplace_back(rope);
        rope_ends_.assign(ropes_.size(), {});
    }
    sounds(world, trace, t);
    texts(world, trace, t);
    screens(trace, t);
    ropes(trace, t);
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

namespace {

// Where an object stands in scene order (roots in order, depth first): its
// index among its siblings at every level, from its root down.
std::vector<std::size_t> scene_position(const engine::World& world, const engine::SceneObject& object) {
    std::vector<std::size_t> position;
    auto index_in = [](const std::vector<engine::ObjectRef>& siblings, const engine::SceneObject& o) {
        return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &o) - siblings.begin());
    };
    const engine::SceneObject* o = &object;
    for (const engine::SceneObject* parent = o->transform().parent(); parent != nullptr;
         o = parent, parent = o->transform().parent()) {
        position.push_back(index_in(parent->transform().children(), *o));
    }
    position.push_back(index_in(world.roots(), *o));
    std::reverse(position.begin(), position.end());
    return position;
}

struct TextChange {
    const engine::Component* component;
    const std::string* text;
};

// Texts that changed in one frame go out in scene order, as a walk of the
// scene would have met them.
void sort_in_scene_order(const engine::World& world, std::vector<TextChange>& changes) {
    if (changes.size() < 2) return;
    using Key = std::pair<std::vector<std::size_t>, std::size_t>;
    std::vector<std::pair<Key, TextChange>> keyed;
    keyed.reserve(changes.size());
    for (const TextChange& change : changes) {
        const engine::SceneObject& o = change.component->object();
        const auto& components = o.components();
        const auto at = std::find_if(components.begin(), components.end(),
                                     [&](const auto& c) { return c.get() == change.component; });
        keyed.push_back(
            {{scene_position(world, o), static_cast<std::size_t>(at - components.begin())}, change});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) changes[i] = keyed[i].second;
}

}  // namespace

void WorldWatcher::texts(engine::World& world, TraceWriter& trace, double t) {
    // The text components list themselves, so this costs a look at each
    // text rather than a walk over every component of the scene.
    std::vector<TextChange> changes;
    for (const engine::TextComponents::Entry& entry : world.service<engine::TextComponents>().live()) {
        const engine::Component& c = *entry.component;
        const std::string& text = entry.text(c);
        const std::uint64_t key = (std::uint64_t{c.id().generation} << 32) | c.id().index;
        auto [it, added] = texts_.try_emplace(key, text);
        if ((added && text.empty()) || (!added && it->second == text)) continue;
        if (!added) it->second = text;
        changes.push_back({&c, &text});
    }
    sort_in_scene_order(world, changes);
    for (const TextChange& change : changes) {
        trace.write(t, Json{{"type", "text"},
                            {"path", object_path(change.component->object())},
                            {"text", *change.text}});
    }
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

void WorldWatcher::ropes(TraceWriter& trace, double t) {
    for (std::size_t i = 0; i < ropes_.size(); ++i) {
        const LineController* rope = ropes_[i].get();
        if (rope == nullptr) continue;
        std::array<std::string, 2> ends;
        for (std::size_t e = 0; e < 2; ++e) {
            const IndicatorLightController* light = rope->touch_collider[e].get();
            if (light == nullptr) break;
            ends[e] = light->object().name();
        }
        // A rope that has not learnt both its ends yet has nowhere to be told of.
        if (ends[1].empty() || ends == rope_ends_[i]) continue;
        rope_ends_[i] = ends;
        trace.write(t, Json{{"type", "rope"}, {"name", rope->object().name()}, {"ends", ends}});
    }
}

void WorldWatcher::screen(const char* name, bool shown, TraceWriter& trace, double t) {
    auto [it, added] = screens_.try_emplace(name, false);
    if (it->second == shown) return;
    it->second = shown;
    trace.write(t, Json{{"type", "screen"}, {"name", name}, {"shown", shown}});
}

}  // namespace Quillon

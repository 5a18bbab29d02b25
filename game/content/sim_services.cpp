/*
 * Sets up the advertising and analytics services for a repeatable run and copies what they record
 * into the trace. configure_run_services belongs before the run, as the clock and folder it sets
 * apply from then on; ServiceRecordWatcher::observe is then called repeatedly and writes only the
 * entries added since its previous call. The preference store wrapper stands apart and reports
 * through its listener.
 */
#include "game/content/sim_services.h"

#include "engine/ads/ad_mediation.h"
#include "engine/analytics/analytics.h"

namespace Quillon {

using engine::json::Json;

// The wrapped store is written first, so a write that throws is not reported. An empty listener is
// allowed and skipped.
void RecordingPreferenceStore::set_string(std::string_view key, std::string_view value) {
    inner_->set_string(key, value);
    if (listener_) listener_(key, value);
}

void configure_run_services(engine::World& world, std::string_view ad_mode,
                            const std::optional<std::filesystem::path>& analytics_folder) {
    auto& mediation = world.service<engine::AdMediation>();
    // This lookup finds nothing, whatever name it is asked for.
    mediation.configure([](const char*) { return std::optional<std::string>(); });
    if (!ad_mode.empty()) mediation.use_mode(ad_mode);

    auto& analytics = world.service<engine::Analytics>();
    analytics.write_to_folder(analytics_folder.value_or(std::filesystem::path()));
    // The clock is read at each call: 2.5 real seconds into the run it gives kRunWallClockStart +
    // 2.5. The world is captured by reference, so the function must not be called after the world
    // is gone.
    analytics.set_wall_clock([&world] { return kRunWallClockStart + world.clock().real_time(); });
}

namespace {

Json advert_line(const engine::AdRecordEntry& entry) {
    Json line{{"type", "ad"},
              {"format", engine::ad_format_name(entry.format)},
              {"what", engine::ad_happening_name(entry.what)}};
    if (!entry.placement.empty()) line["placement"] = entry.placement;
    if (entry.what == engine::AdHappening::Closed) line["rewarded"] = entry.rewarded;
    if (!entry.detail.empty()) line["detail"] = entry.detail;
    return line;
}

Json analytics_line(const Json& event, engine::Analytics& analytics) {
    Json args = Json::object();
    for (const auto& [key, value] : event.items()) {
        // "type" and "started" become members of the line itself, while "seq" and "at" are
        // dropped.
        if (key == "seq" || key == "at" || key == "started" || key == "type") continue;
        args[key] = value;
    }
    const std::string type = event.value("type", std::string());
    if (type == "profile" && args.value("account_id", std::string()) == analytics.device_id())
        args["account_id"] = "<device id>";
    return Json{
        {"type", "analytics"}, {"call", type}, {"args", args}, {"started", event.value("started", false)}};
}

}  // namespace

void ServiceRecordWatcher::observe(engine::World& world, TraceWriter& trace) {
    const double t = world.clock().time();
    const auto& record = world.service<engine::AdMediation>().record();
    // The counters only move forward, so the records must grow at the end and a watcher must stay
    // with one world. Entries carry the time of this look.
    for (; adverts_seen_ < record.size(); ++adverts_seen_) trace.write(t, advert_line(record[adverts_seen_]));
    engine::Analytics& analytics = world.service<engine::Analytics>();
    const auto& events = analytics.events();
    for (; events_seen_ < events.size(); ++events_seen_)
        trace.write(t, analytics_line(events[events_seen_], analytics));
}

}  // namespace Quillon

/*
 * Records game events as JSON objects, in memory and, when a folder is set, as lines of a file.
 * The public event methods wrap their arguments in a member list and pass it to send(), which adds
 * the common members, appends the line and keeps the object. The folder also decides where the
 * device id is stored, so changing it affects both.
 */
#include "engine/analytics/analytics.h"

#include <chrono>

#include "engine/prefs/file_preference_store.h"

namespace engine {

namespace {
double system_unix_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Analytics::Analytics(World& world) : world_(world), wall_clock_(system_unix_seconds), file_(world.log()) {
    // Events go where the preferences are kept; a world that keeps them in
    // memory (tests) keeps its events in memory too.
    if (const auto* store = dynamic_cast<const FilePreferenceStore*>(&world.preferences())) {
        // The event file and the device id end up beside the preference file.
        write_to_folder(store->file_path().parent_path());
    }
}

void Analytics::write_to_folder(const std::filesystem::path& folder) {
    folder_ = folder;
    file_.open(folder.empty() ? std::filesystem::path() : folder / kEventFileName);
    device_id_.clear();  // read again from the new folder when asked
}

std::optional<std::filesystem::path> Analytics::event_file() const {
    return file_.path();
}

double Analytics::unix_seconds() const {
    // set_wall_clock() accepts an empty function, and calling one would throw, so the system clock
    // stands in.
    return wall_clock_ ? wall_clock_() : system_unix_seconds();
}

void Analytics::start(const std::string& app_id, const std::string& channel) {
    // Set before sending, so that the start event itself is marked "started": true.
    started_ = true;
    send("start", {{"app_id", app_id}, {"channel", channel}});
}

const std::string& Analytics::device_id() {
    // Loaded on first use and then cached; write_to_folder() empties the cache to force another
    // load.
    if (device_id_.empty()) {
        std::optional<std::filesystem::path> file;
        // Without a folder `file` stays empty, and the id made is not stored anywhere.
        if (!folder_.empty()) file = folder_ / kDeviceIdFileName;
        device_id_ = load_or_make_device_id(file, world_.log());
    }
    return device_id_;
}

void Analytics::register_profile(const std::string& account_id) {
    send("profile", {{"account_id", account_id}});
}

void Analytics::set_account_type(int account_type) {
    send("account_type", {{"account_type", account_type}});
}

void Analytics::mission_begin(const std::string& mission) {
    send("mission_begin", {{"mission", mission}});
}

void Analytics::mission_completed(const std::string& mission) {
    send("mission_complete", {{"mission", mission}});
}

void Analytics::mission_failed(const std::string& mission, const std::string& cause) {
    send("mission_fail", {{"mission", mission}, {"cause", cause}});
}

void Analytics::custom_event(const std::string& event_id, const nlohmann::ordered_json& parameters) {
    // The caller's parameters sit under a key of their own, so a parameter called "seq" or "type"
    // cannot replace the event's member.
    send("custom", {{"id", event_id},
                    {"parameters", parameters.is_object() ? parameters : nlohmann::ordered_json::object()}});
}

void Analytics::payment_request(const PaymentRequest& request) {
    send("payment_request", {{"order_id", request.order_id},
                             {"item_id", request.item_id},
                             {"amount", request.amount},
                             {"currency", request.currency},
                             {"virtual_amount", request.virtual_amount},
                             {"payment_type", request.payment_type}});
}

void Analytics::payment_success(const std::string& order_id) {
    send("payment_success", {{"order_id", order_id}});
}

std::vector<nlohmann::ordered_json> Analytics::events_of(const std::string& type) const {
    std::vector<nlohmann::ordered_json> out;
    for (const nlohmann::ordered_json& event : events_) {
        if (event.value("type", "") == type) out.push_back(event);
    }
    return out;
}

void Analytics::send(const std::string& type, nlohmann::ordered_json members) {
    // The number is taken here, so events count 1, 2, 3 in the order sent, across folder changes
    // too. The ordered JSON type keeps these four members at the front of the line.
    nlohmann::ordered_json event = {
        {"seq", next_seq_++}, {"at", unix_seconds()}, {"started", started_}, {"type", type}};
    // update() overwrites members of the same name, so a new event type must not reuse the four
    // names above.
    event.update(members);
    // Text that is not UTF-8 is written with replacement characters rather
    // than losing the event.
    file_.append(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Moved only after the line has been dumped from it, and kept whether or not the file took the
    // line.
    events_.push_back(std::move(event));
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/analytics_event_file.h"
#include "engine/world/world.h"

namespace engine {

struct PaymentRequest {
    std::string order_id;
    std::string item_id;
    double amount = 0.0;
    std::string currency;
    double virtual_amount = 0.0;
    std::string payment_type;
};

// The analytics service: start-up, level begin / complete / fail, custom
// events, virtual-currency payment records, a device id and a player
// profile. Every event becomes one JSON object, kept in memory (events())
// and, when the world keeps its preferences in a folder, appended as one
// line to "analytics_events.jsonl" in that folder. Events sent before
// start() are kept and written like the others, marked "started": false.
//
// Event members: "seq" (from 1 in a launch), "at" (seconds since 1970 UTC),
// "started", "type" and the members of the type:
//   start            app_id, channel
//   profile          account_id
//   account_type     account_type
//   mission_begin    mission
//   mission_complete mission
//   mission_fail     mission, cause
//   custom           id, parameters (object)
//   payment_request  order_id, item_id, amount, currency, virtual_amount, payment_type
//   payment_success  order_id
class Analytics : public WorldService {
  public:
    static constexpr const char* kEventFileName = "analytics_events.jsonl";
    static constexpr const char* kDeviceIdFileName = "analytics_device_id";

    explicit Analytics(World& world);

    // Where event lines go: a file in `folder`; an empty path keeps events in
    // memory only.
    void write_to_folder(const std::filesystem::path& folder);
    std::optional<std::filesystem::path> event_file() const;

    // The wall clock as seconds since 1970 UTC; tests may set their own.
    void set_wall_clock(std::function<double()> clock) { wall_clock_ = std::move(clock); }
    double unix_seconds() const;

    void start(const std::string& app_id, const std::string& channel);
    bool started() const { return started_; }
    // Stable across launches when events go to a folder (kept there), else
    // fresh for each world: 32 lower-case hexadecimal digits.
    const std::string& device_id();
    void register_profile(const std::string& account_id);
    void set_account_type(int account_type);

    void mission_begin(const std::string& mission);
    void mission_completed(const std::string& mission);
    void mission_failed(const std::string& mission, const std::string& cause);
    // `parameters` is a JSON object; anything else is sent as an empty one.
    void custom_event(const std::string& event_id, const nlohmann::ordered_json& parameters);
    void payment_request(const PaymentRequest& request);
    void payment_success(const std::string& order_id);

    const std::vector<nlohmann::ordered_json>& events() const { return events_; }
    // The events of one type, in order.
    std::vector<nlohmann::ordered_json> events_of(const std::string& type) const;

  private:
    void send(const std::string& type, nlohmann::ordered_json members);

    World& world_;
    std::function<double()> wall_clock_;
    AnalyticsEventFile file_;
    std::filesystem::path folder_;
    bool started_ = false;
    std::string device_id_;
    std::uint64_t next_seq_ = 1;
    std::vector<nlohmann::ordered_json> events_;
};

}  // namespace engine

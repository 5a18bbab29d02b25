#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class World;
}

namespace Quillon {

// The game's one door to the analytics service: level begin / complete /
// fail, custom events with one key and value, and every advert shown
// recorded as a small payment: one request, then three reports of success
// about 3 s apart, sent from the physics steps.
class AnalyticsEvents : public engine::ComponentOf<AnalyticsEvents> {
  public:
    static constexpr const char* kObjectName = "AnalyticsEvents";
    static constexpr int LV_BEGIN = 0;
    static constexpr int LV_COMPLET = 1;
    static constexpr int LV_FAILED = 2;
    // Reports of success still to send for a new payment record.
    static constexpr int kSuccessReports = 3;
    static constexpr float kReportSeconds = 3.0f;

    static engine::Ref<AnalyticsEvents> instance;
    static AnalyticsEvents& Instance(engine::World& world);

    // Pending payment records: order id -> reports of success still to send.
    std::map<std::string, int> ChargeDic;
    float _lastTime = 0.0f;

    void init();
    static void event_lv(engine::World& world, int state, const std::string& missionId,
                         const std::string& cause);
    static void event_custom(engine::World& world, const std::string& _eventId, const std::string& _key,
                             const std::string& _value);
    // Sends the parameters unchanged; `parameters` is a JSON object.
    static void event_dic(engine::World& world, const std::string& _eventId,
                          const nlohmann::ordered_json& parameters);
    void ShowCharge(const std::string& _iapId);
    // The order id of an advert shown now: whole seconds since 1970 UTC, rounded.
    std::int64_t GetTimeStamp() const;

    static void reset_for_tests();

  private:
    void awake() override;
    void on_destroy() override;
    void fixed_update() override;
    std::string next_order_id();

    std::int64_t last_order_id_ = 0;
};

}  // namespace Quillon

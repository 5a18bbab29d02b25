/*
 * Sends level results, custom events and advert payment records to the analytics service. The
 * event functions are static and need only a world, while payment records need the component,
 * because their pending reports live in ChargeDic. ShowCharge adds a record and sends its request;
 * fixed_update then sends the success reports in rounds until the count runs out and the record is
 * erased.
 */
#include "game/services/analytics_events.h"

#include <cmath>

#include "engine/analytics/analytics.h"
#include "engine/world/world.h"
#include "game/services/ad_service_instance.h"
#include "game/services/const_app.h"

namespace Quillon {

engine::Ref<AnalyticsEvents> AnalyticsEvents::instance;

namespace {
engine::Analytics& analytics(engine::World& world) {
    return world.service<engine::Analytics>();
}
}  // namespace

AnalyticsEvents& AnalyticsEvents::Instance(engine::World& world) {
    return service_instance(world, instance, kObjectName);
}

void AnalyticsEvents::awake() {
    publish_service_instance(instance, *this);
}

void AnalyticsEvents::on_destroy() {
    forget_service_instance(instance, this);
}

void AnalyticsEvents::init() {
    engine::World& w = world();
    w.log().info("Developer analytics init start");
    ConstApp::use(w.resources(), w.log());
    engine::Analytics& sdk = analytics(w);
    sdk.start(ConstApp::Stats_appId, ConstApp::Stats_channelId);
    w.log().info("Developer analytics init done");
    // The device id doubles as the profile id, and it is requested only after start has been
    // called.
    const std::string device_id = sdk.device_id();
    sdk.register_profile(device_id);
    sdk.set_account_type(0);
}

void AnalyticsEvents::event_lv(engine::World& world, int state, const std::string& missionId,
                               const std::string& cause) {
    engine::Analytics& sdk = analytics(world);
    switch (state) {
        case LV_BEGIN:
            sdk.mission_begin(missionId);
            world.log().info("Developer event_lv begin: " + missionId);
            break;
        case LV_COMPLET:
            sdk.mission_completed(missionId);
            world.log().info("Developer event_lv complete: " + missionId);
            break;
        case LV_FAILED:
            sdk.mission_failed(missionId, cause);
            world.log().info("Developer event_lv failed: " + missionId + " cause: " + cause);
            break;
        // An unknown state sends nothing and logs nothing. The cause is used for a failed level
        // only.
        default:
            break;
    }
}

void AnalyticsEvents::event_custom(engine::World& world, const std::string& _eventId, const std::string& _key,
                                   const std::string& _value) {
    world.log().info("Developer event_custom: " + _eventId + " " + _key + " " + _value);
    analytics(world).custom_event(_eventId, {{_key, _value}});
}

void AnalyticsEvents::event_dic(engine::World& world, const std::string& _eventId,
                                const nlohmann::ordered_json& parameters) {
    world.log().info("Developer event_dic: " + _eventId);
    analytics(world).custom_event(_eventId, parameters);
}

std::int64_t AnalyticsEvents::GetTimeStamp() const {
    // Rounds to the nearest second instead of cutting off: 1000.6 becomes 1001.
    return std::llround(analytics(world()).unix_seconds());
}

// Two adverts within one second would share an order id and so one record;
// the later one takes the next free second instead, so every advert keeps
// its own request and its three reports.
std::string AnalyticsEvents::next_order_id() {
    std::int64_t order = GetTimeStamp();
    // If the last id was 1000 and the clock still gives 1000, this advert gets 1001 and a third in
    // the same second gets 1002. The test also covers a clock that has moved back, so ids from one
    // component keep rising.
    if (order <= last_order_id_) order = last_order_id_ + 1;
    last_order_id_ = order;
    return std::to_string(order);
}

void AnalyticsEvents::ShowCharge(const std::string& _iapId) {
    const std::string order_id = next_order_id();
    ChargeDic[order_id] = kSuccessReports;
    analytics(world()).payment_request({order_id, _iapId, 1.0, "CNY", 1.0, "AD"});
}

void AnalyticsEvents::fixed_update() {
    // One timer serves all records and runs even when none is pending, so the first report of a
    // new record can follow its request by much less than 3 s. The later ones are a full round
    // apart.
    if (_lastTime > kReportSeconds) {
        // The loop walks a copy because it erases finished records from ChargeDic on the way.
        const std::map<std::string, int> snapshot = ChargeDic;
        engine::Analytics& sdk = analytics(world());
        for (const auto& [order_id, reports_left] : snapshot) {
            sdk.payment_success(order_id);
            // A new record starts at 3: the first round leaves 2, the second leaves 1, and the
            // third sends the last report and erases it.
            if (reports_left - 1 > 0) {
                ChargeDic[order_id] = reports_left - 1;
            } else {
                ChargeDic.erase(order_id);
            }
        }
        _lastTime = 0.0f;
    }
    _lastTime += world().clock().delta();
}

void AnalyticsEvents::reset_for_tests() {
    instance = nullptr;
}

}  // namespace Quillon

/*
 * Answers purchases after a delay, using behaviour built from settings and modes. A purchase adds
 * a lasting record entry and a pending entry that points to it; a clock component calls advance
 * each frame, which moves the due entries out, marks their records and calls their handlers.
 * Changing the behaviour affects later purchases only, since each pending entry carries its own
 * outcome and due time.
 */
#include "engine/store/simulated_store.h"

#include <algorithm>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Advances the store once per frame on the world's real-time clock.
class SimulatedStoreClock : public ComponentOf<SimulatedStoreClock> {
  private:
    void update() override { world().service<SimulatedStore>().advance(); }
};

}  // namespace

SimulatedStore::SimulatedStore(World& world) : world_(world) {
    configure(read_process_environment);
}

SimulatedStore::~SimulatedStore() = default;

void SimulatedStore::configure(const EnvironmentLookup& environment) {
    settings_ = read_store_settings(world_.resources(), environment, world_.log());
    // The base is put in place before the mode is tried, so an unknown mode leaves usable
    // behaviour.
    behaviour_ = settings_.base;
    mode_ = "default";
    if (!use_mode(settings_.mode)) {
        world_.log().warning("store settings: unknown mode \"" + settings_.mode +
                             "\"; the store uses its base "
                             "behaviour (modes: " +
                             store_mode_list() + ")");
    }
}

bool SimulatedStore::use_mode(std::string_view mode) {
    // Each call starts from the base, so modes do not pile up across calls: "failure" followed by
    // "slow" gives 5 s with the base outcome, while "slow+failure" gives both.
    StoreBehaviour behaviour = settings_.base;
    if (!apply_store_mode(mode, behaviour)) return false;
    behaviour_ = behaviour;
    mode_ = std::string(mode);
    return true;
}

void SimulatedStore::use_behaviour(const StoreBehaviour& behaviour) {
    behaviour_ = behaviour;
    mode_ = "custom";
}

bool SimulatedStore::pending(std::string_view product_id) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return record_[p.record_index].product_id == product_id; });
}

bool SimulatedStore::purchase(std::string product_id, PurchaseDone done) {
    if (pending(product_id)) {
        world_.log().info("store: a purchase of \"" + product_id + "\" is already in progress");
        return false;
    }
    ensure_clock_object();
    const double now = world_.clock().real_time();
    // The pending entry keeps an index because record_ may reallocate as it grows; entries are
    // never removed, so the index stays valid. Asked at 10.0 with a latency of 0.8, the answer
    // falls due at 10.8.
    record_.push_back(PurchaseRecordEntry{product_id, behaviour_.outcome, now, now, false});
    pending_.push_back(
        Pending{record_.size() - 1, now + behaviour_.latency_seconds, behaviour_.outcome, std::move(done)});
    world_.log().info("store: purchase of \"" + product_id + "\" asked for");
    return true;
}

void SimulatedStore::advance() {
    const double now = world_.clock().real_time();
    // Answers fall due in the order they were asked for; what their handlers
    // ask for waits for a later frame.
    std::vector<Pending> due;
    // Entries still waiting move to the front and both groups keep their order. The due ones leave
    // pending_ before any handler runs, because a handler may call purchase, which appends to
    // pending_ and may ask for the same product again.
    auto not_due = std::stable_partition(pending_.begin(), pending_.end(),
                                         [now](const Pending& p) { return p.due > now; });
    std::move(not_due, pending_.end(), std::back_inserter(due));
    pending_.erase(not_due, pending_.end());
    for (Pending& answer : due) {
        PurchaseRecordEntry& entry = record_[answer.record_index];
        entry.answered = true;
        entry.answered_at = now;
        world_.log().info("store: purchase of \"" + entry.product_id +
                          "\": " + std::string(purchase_outcome_name(answer.outcome)));
        if (answer.done) answer.done(answer.outcome);
    }
}

void SimulatedStore::ensure_clock_object() {
    if (clock_object_) return;
    SceneObject& object = world_.create_object(kClockObjectName);
    object.add_component<SimulatedStoreClock>();
    world_.keep_across_scene_loads(object);
    clock_object_ = object.ref();
}

bool configure_store_for_run(World& world, std::string_view mode) {
    SimulatedStore& store = world.service<SimulatedStore>();
    if (!mode.empty()) {
        // The mode is tried on a throwaway behaviour first, so a bad name returns before configure
        // replaces the store's settings.
        StoreBehaviour probe;
        if (!apply_store_mode(mode, probe)) return false;
    }
    store.configure(EnvironmentLookup{});
    return mode.empty() || store.use_mode(mode);
}

}  // namespace engine

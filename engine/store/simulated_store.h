#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/store/store_behaviour.h"
#include "engine/world/world.h"

namespace engine {

// One purchase as the store saw it.
struct PurchaseRecordEntry {
    std::string product_id;
    PurchaseOutcome outcome = PurchaseOutcome::success;
    double asked_at = 0.0;     // real seconds
    double answered_at = 0.0;  // real seconds; equal to asked_at while pending
    bool answered = false;
};

// A simulated in-app store: a purchase of a product id is answered with
// success, failure or cancellation after a short latency on the world's
// real-time clock. Nothing is charged and nothing is drawn; callers show the
// purchase as simulated. A scene object of its own, made on first use and
// kept across scene loads, advances it every frame, so an answer still comes
// after the scene that asked is gone.
class SimulatedStore : public WorldService {
  public:
    static constexpr const char* kClockObjectName = "SimulatedStoreClock";
    using PurchaseDone = std::function<void(PurchaseOutcome)>;

    explicit SimulatedStore(World& world);
    SimulatedStore(const SimulatedStore&) = delete;
    SimulatedStore& operator=(const SimulatedStore&) = delete;
    ~SimulatedStore() override;

    // ---- Behaviour ----------------------------------------------------------
    // Reads the settings file and the environment again (the constructor
    // does this with the process environment).
    void configure(const EnvironmentLookup& environment);
    // A runner option: the named mode over the settings' base behaviour.
    // False for an unknown mode, which changes nothing.
    bool use_mode(std::string_view mode);
    void use_behaviour(const StoreBehaviour& behaviour);
    const StoreBehaviour& behaviour() const { return behaviour_; }
    const std::string& mode() const { return mode_; }

    // ---- Purchases ------------------------------------------------------------
    // Asks for `product_id`; `done` hears the outcome once, in a later frame.
    // A second request for a product whose purchase is still pending is
    // refused (false, `done` never called): one tap, one payment.
    bool purchase(std::string product_id, PurchaseDone done);
    bool pending(std::string_view product_id) const;
    const std::vector<PurchaseRecordEntry>& record() const { return record_; }

    // Answers what is due; the clock object calls it every frame.
    void advance();

  private:
    struct Pending {
        std::size_t record_index;
        double due;
        PurchaseOutcome outcome;
        PurchaseDone done;
    };
    void ensure_clock_object();

    World& world_;
    StoreSettings settings_;
    StoreBehaviour behaviour_;
    std::string mode_ = "default";
    std::vector<Pending> pending_;
    std::vector<PurchaseRecordEntry> record_;
    ObjectRef clock_object_;
};

// The runner's --store option: the store takes its behaviour from the
// content's settings and `mode` (when not empty), never from the process
// environment, so that runs repeat. False (nothing changed) for a mode that
// is not made of store mode names.
bool configure_store_for_run(World& world, std::string_view mode);

}  // namespace engine

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"

namespace engine {
class World;
}

namespace Quillon {

// What an operation that a record does not offer throws.
class not_implemented_error : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// The base of the game's data records: saving to and loading from the
// preference store, one JSON text per record type under the type's name.
//
// A record reaches the store and the log through the world it is given with
// use_world(); saving an unbound record is a programming error and throws
// std::logic_error.
class DataModel {
  public:
    virtual ~DataModel() = default;

    // Writes the record's JSON under its type name; the store decides when it
    // reaches the disk.
    virtual void save();
    // First-run values, then save.
    virtual void clean();
    virtual void init_with_first_time() = 0;
    virtual void init_with_fire_base() = 0;
    // Loads the stored record, or sets the first-run values and saves them
    // when there is none (no key, or an empty value). A stored value that
    // does not load (not JSON, wrong types) is kept aside under
    // "<type name>.broken" (".broken.2" and on when that is taken: a later
    // launch never overwrites it), logged, and treated like a missing record.
    virtual void load_from_pref();
    virtual void check_date_matching_degree() = 0;
    // After a stored record loaded: brings impossible values to sound ones
    // and says what it changed, one line a repair. load_from_pref keeps the
    // stored text aside, logs the repairs and saves when there are any.
    virtual std::vector<std::string> repair_after_load() { return {}; }

    // Overwrite the fields from a JSON object text, then save. A text that
    // does not load throws engine::json::RecordError and leaves the record
    // as it was; a missing key throws std::out_of_range.
    void load_from_json(std::string_view json_data);
    // From the member `key` of the text.
    void load_from_json(std::string_view json_data, std::string_view key);
    // From the member reached by following `keys` in order.
    void load_from_json(std::string_view json_data, const std::vector<std::string>& keys);

    void use_world(engine::World& world) { world_ = &world; }
    engine::World* world() const { return world_; }

    // The key of the stored record: the record's type name.
    virtual std::string_view record_name() const = 0;
    // Compact JSON, members in field order.
    virtual std::string to_json_text() const = 0;
    // All or nothing: on failure the record is unchanged.
    virtual engine::json::ReadResult read_json_text(std::string_view text) = 0;

  protected:
    DataModel() = default;
    DataModel(const DataModel&) = default;
    DataModel& operator=(const DataModel&) = default;

    engine::World& bound_world() const;
    [[noreturn]] void not_implemented(std::string_view operation) const;

  private:
    engine::World* world_ = nullptr;
};

// Gives a record listed by visit_fields its JSON form.
template <class Derived>
class DataModelOf : public DataModel {
  public:
    std::string to_json_text() const override {
        return engine::json::write_text(static_cast<const Derived&>(*this));
    }
    engine::json::ReadResult read_json_text(std::string_view text) override {
        return engine::json::read_text(static_cast<Derived&>(*this), text);
    }
};

}  // namespace Quillon

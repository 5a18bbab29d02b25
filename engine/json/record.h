#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/field_codec.h"

// JSON records: a record type lists its fields once,
//
//     struct chapter_msg {
//         bool passed = false;
//         bool locked = true;
//         template <class V> void visit_fields(V& v) { v("passed", passed); v("locked", locked); }
//     };
//
// and gets a JSON object with the members in that order (write / write_text),
// and loading that overwrites only the members present and ignores the others
// (read / read_text).
//
// Field kinds: int (32-bit), enumerations (as their number), bool, float,
// double, std::string, std::optional<T> (JSON null is none), nested records,
// std::vector<T> of any of these, and std::shared_ptr<std::vector<T>> (a list
// object shared with another owner; a null pointer is written as []).
//
// Loading is all or nothing: the whole text is checked against the field
// kinds before the first field is touched, so a wrong type anywhere (a string
// where an int is, an integer beyond 32 bits, a fraction for an int) or a text
// that is not JSON leaves the record exactly as it was and returns an error
// naming the member. Lists are replaced as a whole: each element of a loaded
// list starts from its type's defaults. A loaded shared list is a new list
// object; the list the record shared before is never written into.
namespace engine::json {

using Json = nlohmann::ordered_json;

// Whether loading worked; on failure, what and where ("coin: expected an
// integer, found string").
class [[nodiscard]] ReadResult {
  public:
    static ReadResult success() { return ReadResult(); }
    static ReadResult failure(std::string message) { return ReadResult(std::move(message)); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    ReadResult() = default;
    explicit ReadResult(std::string message) : error_(std::move(message)) {}
    std::string error_;
};

// Thrown by read_text_or_throw.
class RecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <Record R>
Json write(const R& record) {
    return detail::write_value(record);
}

// Compact text: no spaces or line breaks, UTF-8 kept as it is.
template <Record R>
std::string write_text(const R& record) {
    return write(record).dump();
}

template <Record R>
ReadResult read(R& record, const Json& json) {
    if (!json.is_object()) return ReadResult::failure("expected an object, found " + detail::kind_of(json));
    detail::Reader check(detail::Reader::Mode::check);
    check.record(json, record);
    if (!check.ok()) return ReadResult::failure(check.error());
    detail::Reader apply(detail::Reader::Mode::apply);
    apply.record(json, record);
    return ReadResult::success();
}

template <Record R>
ReadResult read_text(R& record, std::string_view text) {
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return ReadResult::failure("not valid JSON text");
    return read(record, json);
}

template <Record R>
void read_text_or_throw(R& record, std::string_view text) {
    if (ReadResult result = read_text(record, text); !result) throw RecordError(result.error());
}

}  // namespace engine::json

/*
 * Walks a JSON document step by step while keeping the file name and the path of the value
 * reached, so that a refusal can say where it arose. Building a place checks nothing: the kind of
 * a value is tested when a member, an element or a number is asked for, and a mismatch throws a
 * ReadError. Each step down yields a new place that points into the same document, shares the file
 * name and extends the path.
 */
#include "engine/json/place.h"

#include <algorithm>
#include <cstdio>

namespace engine::json {

std::string number_text(double value) {
    // The longest %g text, such as -1.23457e-308, takes 13 characters, so 32 bytes leave room to
    // spare.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

namespace {

bool is_listed(std::string_view name, std::span<const std::string_view> known) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

std::string known_list(std::span<const std::string_view> known) {
    if (known.empty()) return "it takes none";
    std::string list = "known: ";
    for (std::size_t i = 0; i < known.size(); ++i) list += (i == 0 ? "" : ", ") + std::string(known[i]);
    return list;
}

}  // namespace

Place::Place(const Json& value, std::string file, Path path)
    : Place(value, std::make_shared<const std::string>(std::move(file)), std::move(path)) {}

// Steps down come through here: they copy the shared pointer, not the file name, and keep the
// value's address, so no JSON is copied.
Place::Place(const Json& value, std::shared_ptr<const std::string> file, Path path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

std::string Place::where() const {
    return problem("").what();
}

ReadError Place::problem(std::string_view what) const {
    return ReadError(*file_, path_, what);
}

void Place::fail(std::string_view what) const {
    throw problem(what);
}

void Place::expect_object() const {
    if (!value_->is_object()) fail("expected an object, found " + detail::kind_of(*value_));
}

void Place::expect_array() const {
    if (!value_->is_array()) fail("expected an array, found " + detail::kind_of(*value_));
}

bool Place::has(std::string_view name) const {
    expect_object();
    // A member holding null counts as present, here and in find().
    return value_->contains(name);
}

std::optional<Place> Place::find(std::string_view name) const {
    expect_object();
    const auto it = value_->find(name);
    if (it == value_->end()) return std::nullopt;
    return Place(*it, file_, path_.member(name));
}

Place Place::member(std::string_view name) const {
    std::optional<Place> found = find(name);
    // The path is that of the absent member; fail() would name the object instead.
    if (!found) throw ReadError(*file_, path_.member(name), "missing");
    return *found;
}

std::vector<std::pair<std::string, Place>> Place::members() const {
    expect_object();
    std::vector<std::pair<std::string, Place>> out;
    for (const auto& [name, value] : value_->items())
        out.emplace_back(name, Place(value, file_, path_.member(name)));
    return out;
}

void Place::refuse_unknown_members(std::span<const std::string_view> known) const {
    // Throwing out of the callback ends the walk, so the first unknown member in document order is
    // the one refused.
    report_unknown_members(known, [](const ReadError& problem) { throw problem; });
}

void Place::refuse_unknown_members(std::initializer_list<std::string_view> known) const {
    refuse_unknown_members(std::span(known.begin(), known.size()));
}

void Place::report_unknown_members(std::span<const std::string_view> known,
                                   const std::function<void(const ReadError&)>& report) const {
    expect_object();
    for (const auto& [name, value] : value_->items()) {
        // When `report` returns, the walk goes on, so one call can report several members.
        if (!is_listed(name, known)) {
            report(ReadError(*file_, path_.member(name), "unknown member (" + known_list(known) + ")"));
        }
    }
}

void Place::report_unknown_members(std::initializer_list<std::string_view> known,
                                   const std::function<void(const ReadError&)>& report) const {
    report_unknown_members(std::span(known.begin(), known.size()), report);
}

std::size_t Place::size() const {
    expect_array();
    return value_->size();
}

Place Place::operator[](std::size_t index) const {
    expect_array();
    // The JSON library leaves a const read past the end undefined, so the range is tested first:
    // with 3 elements, index 3 is refused at the path ending in [3].
    if (index >= value_->size()) throw ReadError(*file_, path_[index], "missing");
    return Place((*value_)[index], file_, path_[index]);
}

std::vector<Place> Place::elements() const {
    expect_array();
    std::vector<Place> out;
    out.reserve(value_->size());
    // The place is built here because the vector could not reach the private constructor from
    // emplace_back.
    for (std::size_t i = 0; i < value_->size(); ++i) out.push_back(Place((*value_)[i], file_, path_[i]));
    return out;
}

double Place::number_within(double min, double max) const {
    const double value = get<double>();
    // Both ends are allowed. The test is negated so that NaN, which fails every comparison, is
    // refused too.
    if (!(value >= min && value <= max)) {
        fail(number_text(value) + " is outside " + number_text(min) + " to " + number_text(max));
    }
    return value;
}

std::int64_t Place::integer_within(std::int64_t min, std::int64_t max) const {
    const auto value = get<std::int64_t>();
    if (value < min || value > max) {
        // std::to_string writes all digits; number_text would round a large integer to six.
        fail(std::to_string(value) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

std::vector<float> Place::floats(std::size_t min, std::size_t max) const {
    const std::string wanted = min == max ? std::to_string(min) + " numbers"
                                          : std::to_string(min) + " to " + std::to_string(max) + " numbers";
    // The kind comes first because size() also answers for other values: it is 1 for a plain
    // number. With 2 to 3 wanted, four elements give "expected an array of 2 to 3 numbers, found
    // an array of 4".
    if (!value_->is_array() || value_->size() < min || value_->size() > max) {
        fail("expected an array of " + wanted + ", found " +
             (value_->is_array() ? "an array of " + std::to_string(value_->size())
                                 : detail::kind_of(*value_)));
    }
    std::vector<float> out;
    // Each element is its own place, so a wrong one is refused with its index in the path.
    for (const Place& element : elements()) out.push_back(element.get<float>());
    return out;
}

}  // namespace engine::json

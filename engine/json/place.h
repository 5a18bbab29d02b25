#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/path.h"
#include "engine/json/record.h"

namespace engine::json {

// A number as messages write it: six significant digits, as printf's %g.
std::string number_text(double value);

// A cursor over one value of a JSON document that knows where it stands:
// the document's file and the path from its root. Every getter that meets
// a value it cannot take throws a ReadError that says where and what,
// "levels/a.json: checkpoints[2].enemy.power: expected an integer, found a
// string"; readers that note a problem and go on catch it (see attempt).
//
// A place refers to its value; the document must outlive it.
class Place {
  public:
    Place(const Json& value, std::string file, Path path = {});

    const Json& json() const { return *value_; }
    const Path& path() const { return path_; }
    const std::string& file() const { return *file_; }
    // "FILE: PATH", for messages made elsewhere.
    std::string where() const;

    // The refusal of this value, "FILE: PATH: PROBLEM"; fail() throws it.
    ReadError problem(std::string_view what) const;
    [[noreturn]] void fail(std::string_view what) const;

    // Members. Asking a value that is not an object for one fails
    // ("expected an object, found an array").
    bool has(std::string_view name) const;
    std::optional<Place> find(std::string_view name) const;
    // A member that must be there ("PATH.name: missing").
    Place member(std::string_view name) const;
    // Every member, in the document's order.
    std::vector<std::pair<std::string, Place>> members() const;
    // Fails at the first member not among `known`: "PATH.name: unknown
    // member (known: a, b)", so that a misspelt member cannot pass for an
    // absent one.
    void refuse_unknown_members(std::span<const std::string_view> known) const;
    void refuse_unknown_members(std::initializer_list<std::string_view> known) const;
    // Hands every member not among `known` to `report` instead.
    void report_unknown_members(std::span<const std::string_view> known,
                                const std::function<void(const ReadError&)>& report) const;
    void report_unknown_members(std::initializer_list<std::string_view> known,
                                const std::function<void(const ReadError&)>& report) const;

    // Elements. Asking a value that is not an array for them fails.
    std::size_t size() const;
    Place operator[](std::size_t index) const;
    std::vector<Place> elements() const;

    // The value as T: bool, an integer (within T's range), an enumeration
    // (its number), float (within float's range), double or std::string.
    template <detail::Scalar T>
    T get() const {
        T out{};
        if (std::string problem = detail::decode_scalar(*value_, out); !problem.empty()) fail(problem);
        return out;
    }
    // The member as T when it is there, `fallback` otherwise.
    template <detail::Scalar T>
    T get_or(std::string_view name, T fallback) const {
        std::optional<Place> found = find(name);
        return found ? found->get<T>() : std::move(fallback);
    }
    // Sets `target` from the member when it is there; whether it was.
    template <detail::Scalar T>
    bool read(std::string_view name, T& target) const {
        std::optional<Place> found = find(name);
        if (found) target = found->get<T>();
        return found.has_value();
    }

    // A number from `min` to `max` ("2 is outside 0 to 1").
    double number_within(double min, double max) const;
    std::int64_t integer_within(std::int64_t min, std::int64_t max) const;
    // An array of `min` to `max` numbers, each within float's range ([x, y]
    // or [x, y, z]).
    std::vector<float> floats(std::size_t min, std::size_t max) const;

  private:
    Place(const Json& value, std::shared_ptr<const std::string> file, Path path);
    void expect_object() const;
    void expect_array() const;

    const Json* value_;
    std::shared_ptr<const std::string> file_;
    Path path_;
};

// For readers that note every problem and go on: runs `read` and hands a
// ReadError it throws to `report`. Whether `read` went through.
template <class Read>
bool attempt(const std::function<void(const ReadError&)>& report, Read&& read) {
    try {
        read();
        return true;
    } catch (const ReadError& problem) {
        report(problem);
        return false;
    }
}

}  // namespace engine::json

#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// The machinery behind engine/json/record.h; include that header instead.
namespace engine::json {

namespace detail {
// Accepts any field, so that `Record` can ask whether visit_fields exists.
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};
}  // namespace detail

// A type that lists its fields through `template <class V> void visit_fields(V&)`.
template <class R>
concept Record = std::is_class_v<R> && requires(R& record, detail::FieldProbe& probe) {
    record.visit_fields(probe);
};

namespace detail {

using Json = nlohmann::ordered_json;

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_shared_list : std::false_type {};
template <class T>
struct is_shared_list<std::shared_ptr<std::vector<T>>> : std::true_type {};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

std::string kind_of(const Json& json);
// The shortest decimal text that reads back as the same float, so that 0.1f
// is stored as 0.1 rather than as the double nearest to it.
Json float_to_json(float value);

template <class T>
Json write_value(const T& value);

struct FieldWriter {
    Json* object;
    template <class T>
    void operator()(std::string_view name, T& field) {
        (*object)[std::string(name)] = write_value(field);
    }
};

template <class T>
Json write_value(const T& value) {
    if constexpr (Record<T>) {
        Json object = Json::object();
        FieldWriter writer{&object};
        // The writer only reads the fields; visit_fields is non-const because
        // the same listing serves loading.
        const_cast<T&>(value).visit_fields(writer);  // NOLINT
        return object;
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::same_as<T, float>) {
        return float_to_json(value);
    } else if constexpr (std::same_as<T, bool> || Integer<T> || std::same_as<T, double> ||
                         std::same_as<T, std::string>) {
        return Json(value);
    } else if constexpr (is_optional<T>::value) {
        return value.has_value() ? write_value(*value) : Json(nullptr);
    } else if constexpr (is_vector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(write_value(element));
        return array;
    } else if constexpr (is_shared_list<T>::value) {
        return value ? write_value(*value) : Json::array();
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form");
    }
}

// The plain kinds of value: true or false, integers, enumerations (as
// their number), float, double and strings.
template <class T>
concept Scalar = std::same_as<T, bool> || Integer<T> || std::is_enum_v<T> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, std::string>;

template <Integer T>
std::string decode_integer(const Json& json, T& out) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return "integer out of range";
        out = static_cast<T>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (!std::in_range<T>(value)) return "integer out of range";
        out = static_cast<T>(value);
    } else if (json.is_number_float() && std::trunc(json.get<double>()) == json.get<double>() &&
               (json.get<double>() < static_cast<double>(std::numeric_limits<T>::min()) ||
                json.get<double>() > static_cast<double>(std::numeric_limits<T>::max()))) {
        // 1e30 is a whole number, only too large: say so rather than call it a fraction.
        return "integer out of range";
    } else {
        return "expected an integer, found " + kind_of(json);
    }
    return {};
}

// Reads a plain value into `out`; what is wrong with it otherwise
// ("expected an integer, found a string"), `out` left as it was. Empty when
// it read.
template <Scalar T>
std::string decode_scalar(const Json& json, T& out) {
    if constexpr (std::same_as<T, bool>) {
        if (!json.is_boolean()) return "expected true or false, found " + kind_of(json);
        out = json.get<bool>();
    } else if constexpr (Integer<T>) {
        return decode_integer(json, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (std::string problem = decode_integer(json, number); !problem.empty()) return problem;
        out = static_cast<T>(number);
    } else if constexpr (std::same_as<T, float>) {
        if (!json.is_number()) return "expected a number, found " + kind_of(json);
        const double d = json.get<double>();
        // Converting a double beyond float's range is undefined behaviour.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return "number out of range for a float";
        }
        out = static_cast<float>(d);
    } else if constexpr (std::same_as<T, double>) {
        if (!json.is_number()) return "expected a number, found " + kind_of(json);
        out = json.get<double>();
    } else {
        if (!json.is_string()) return "expected a string, found " + kind_of(json);
        out = json.get<std::string>();
    }
    return {};
}

// Walks a JSON value against a field. In check mode nothing outside the
// reader's own temporaries is written; in apply mode the fields are
// overwritten. read() runs check, then apply only if check found no error, so
// a failed load never leaves a record half overwritten.
class Reader {
  public:
    enum class Mode { check, apply };
    explicit Reader(Mode mode) : mode_(mode) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Overwrites the members of `record` that `object` holds.
    template <Record R>
    void record(const Json& object, R& target) {
        if (!object.is_object()) return fail("expected an object, found " + kind_of(object));
        FieldReader<R> reader{this, &object};
        target.visit_fields(reader);
    }

    template <class T>
    void field(const Json& json, T& target) {
        if constexpr (Record<T>) {
            record(json, target);  // nested records keep the members the text lacks
        } else {
            T value{};
            decode(json, value);
            if (ok() && mode_ == Mode::apply) target = std::move(value);
        }
    }

  private:
    template <class R>
    struct FieldReader {
        Reader* reader;
        const Json* object;
        template <class T>
        void operator()(std::string_view name, T& target) {
            if (!reader->ok()) return;
            auto it = object->find(name);
            if (it == object->end()) return;
            const std::size_t mark = reader->path_.size();
            reader->path_ += reader->path_.empty() ? std::string(name) : "." + std::string(name);
            reader->field(*it, target);
            if (reader->ok()) reader->path_.resize(mark);
        }
    };

    void fail(std::string what) {
        if (!ok()) return;
        error_ = path_.empty() ? std::move(what) : path_ + ": " + what;
    }

    // Builds a fresh value from `json`; records inside start from their defaults.
    template <class T>
    void decode(const Json& json, T& out) {
        if constexpr (Record<T>) {
            record(json, out);
        } else if constexpr (Scalar<T>) {
            if (std::string problem = decode_scalar(json, out); !problem.empty()) fail(std::move(problem));
        } else if constexpr (is_optional<T>::value) {
            if (json.is_null()) {
                out.reset();
            } else {
                typename T::value_type value{};
                decode(json, value);
                out = std::move(value);
            }
        } else if constexpr (is_vector<T>::value) {
            decode_list(json, out);
        } else if constexpr (is_shared_list<T>::value) {
            auto list = std::make_shared<typename T::element_type>();
            decode_list(json, *list);
            out = std::move(list);
        } else {
            static_assert(sizeof(T) == 0, "this field type has no JSON form");
        }
    }

    template <class T>
    void decode_list(const Json& json, std::vector<T>& out) {
        if (!json.is_array()) return fail("expected an array, found " + kind_of(json));
        out.clear();
        out.reserve(json.size());
        for (std::size_t i = 0; i < json.size() && ok(); ++i) {
            const std::size_t mark = path_.size();
            path_ += "[" + std::to_string(i) + "]";
            T element{};
            decode(json[i], element);
            if (!ok()) return;
            out.push_back(std::move(element));
            path_.resize(mark);
        }
    }

    Mode mode_;
    std::string path_;
    std::string error_;
};

}  // namespace detail
}  // namespace engine::json

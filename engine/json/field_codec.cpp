/*
 * Names the kind of a JSON value for messages such as "expected an integer, found a string", and
 * turns floats into JSON numbers.
 */
#include "engine/json/field_codec.h"

namespace engine::json::detail {

std::string kind_of(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float: {
            // 2.0 is whole although written as a float, so calling it a fraction would mislead;
            // 2.5 is one.
            const double value = json.get<double>();
            return std::trunc(value) == value ? "a number with a point or an exponent" : "a fraction";
        }
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
    }
    return "something else";
}

Json float_to_json(float value) {
    if (!std::isfinite(value)) return Json(nullptr);  // JSON has no form for these
    // The shortest form of a float needs fewer than 20 characters, so it fits and the conversion
    // cannot run out of room.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = 0.0;
    std::from_chars(text, written.ptr, widened);
    return Json(widened);
}

}  // namespace engine::json::detail
